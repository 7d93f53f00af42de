/*
 * Runs the melee combo as a timed walk through meleeData. The first DoCombat sets the combat flag
 * and speed, plays a step and registers for frame updates; EasyUpdate counts that step down and
 * then either moves to the next or ends the combo. A press during a step only sets sequence, which
 * is read when the countdown expires.
 */
#include "client/fighter/controller_combat.h"

#include "base/check.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/player_instance.h"
#include "engine/physics_world.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "fighter_presentation.h"

RaycastData ControllerCombat::GetHitInfo() const {
    engine::Vec2 origin = raycastObject->Position().XY();
    engine::Vec2 facing{static_cast<float>(_instance->ControllerTransform()->Direction()), 0};
    auto hit = engine::PhysicsWorld::Of(GetWorld())
                   .Raycast(origin, facing, kHitCheckLength, layer, engine::QueryTriggers::Ignore);
    if (!hit) return {};
    return {true, hit->point};
}

// The attacker's own client only shows the step; the victim's client judges the hit.
void ControllerCombat::StrikeStep() {
    hitInfo = GetHitInfo();
    if (hitInfo.OnHit()) {
        fighter::ShowCombatEffect(*_instance, hitInfo.AtPosition());
        fighter::PlaySound(fighter::SoundEffect::MeleeHit);
    } else {
        fighter::PlaySound(fighter::SoundEffect::MeleeMiss);
    }
}

void ControllerCombat::DoCombat() {
    if (meleeData.empty()) return;
    PlayerInstance& f = *_instance;
    if (f.OnCombat) {
        // Only a press in the closing part of a step counts: with a time of 0.6 and a divisor of
        // 3, that is once 0.2 or less remains. Earlier presses are dropped.
        if (comboTime <= meleeData[index].time / kQueueWindowDivisor) sequence = true;
        return;
    }
    f.OnCombat = true;
    f.Attributes()->OnCombat(true);
    comboTime = meleeData[index].time;
    fighter::PlayAnimation(f, meleeData[index].hash);
    StrikeStep();
    fighter::Register(f, *this);
}

void ControllerCombat::EasyUpdate() {
    CHECK(index < meleeData.size());
    comboTime -= GetWorld().Time().DeltaTime();
    if (comboTime > 0) return;
    // A defeated fighter strikes no further step.
    if (!sequence || _instance->Dead) {
        EndCombo();
        return;
    }
    StrikeStep();
    sequence = false;
    // Wraps round, so with three steps index 2 leads back to 0 and the combo lasts as long as
    // well-timed presses keep coming.
    index = (index + 1) % meleeData.size();
    comboTime = meleeData[index].time;
    fighter::PlayAnimation(*_instance, meleeData[index].hash);
}

void ControllerCombat::EndCombo() {
    PlayerInstance& f = *_instance;
    fighter::Deregister(f, *this);
    f.OnCombat = false;
    comboTime = meleeData[index].time;
    f.Attributes()->OnCombat(false);
    index = 0;
    // The defeat animation is already playing and must not be replaced.
    if (f.Dead) return;
    fighter::PlayAnimation(f, f.RightButtonPressed || f.LeftButtonPressed ? "R" : "I");
}
