/*
 * Sets and clears the block flag with its animation; on release a held direction takes over again,
 * and failing that only a grounded fighter goes to "I".
 */
#include "client/fighter/controller_block.h"

#include "client/fighter/controller_movement.h"
#include "client/fighter/player_instance.h"
#include "fighter_presentation.h"

void ControllerBlock::OnBlock() {
    _instance->OnBlock = true;
    fighter::PlayAnimation(*_instance, "B");
}

void ControllerBlock::OnStopBlock() {
    PlayerInstance& f = *_instance;
    f.OnBlock = false;
    if (!f.ControllerMovement()->ResumeHeldDirection() && f.Grounded) {
        fighter::PlayAnimation(f, "I");
    }
}
