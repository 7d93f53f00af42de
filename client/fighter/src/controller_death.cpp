/*
 * Takes the fighter through its defeat a single time, whatever the cause. ExternalDeath stops
 * movement and flight, makes the body kinematic and marks the fighter dead; the Dead flag turns
 * later calls away. A routine then ends the network stream, dismisses the camera and reports to
 * the room, with a delay before each stage.
 */
#include "client/fighter/controller_death.h"

#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_fly.h"
#include "client/fighter/controller_movement.h"
#include "client/fighter/controller_rigidbody.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_instance.h"
#include "client/frame/static_components.h"
#include "client/progression/ranking_character.h"
#include "engine/world.h"
#include "fighter_presentation.h"

void ControllerDeath::ExternalDeath(int opponentId) {
    PlayerInstance& f = *_instance;
    if (f.Dead) return;
    f.ControllerMovement()->ExternalStop();
    // Ending flight reconfigures the body as well, so it comes before the body is forced
    // kinematic.
    if (f.Fly) f.ControllerFly()->ExternalStop();
    f.ControllerRigidbody()->ForceKinemactic();
    OnDeath();
    GetWorld().Routines().Start(DeathOnNetwork(opponentId), this);
}

void ControllerDeath::OnDeath() {
    PlayerInstance& f = *_instance;
    f.Dead = true;
    fighter::PlayAnimation(f, "D");
    if (IArenaRules* rules = f.arena.rules.Get()) rules->ShowGameHud(false);
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && record == DefeatRecord::Ranked) {
        if (RankingCharacter* ranking = hub->ranking.Get()) ranking->IncreaseRank(Rank::Death);
    }
    fighter::PlaySound(fighter::SoundEffect::Defeat);
    GetGameObject().SetLayer(kDefeatedLayer);
    f.ControllerCharging()->OnDeath();
}

engine::Routine ControllerDeath::DeathOnNetwork(int opponentId) {
    PlayerInstance& f = *_instance;
    if (IArenaCamera* camera = f.arena.camera.Get()) camera->OnDeathEffect();
    co_await engine::WaitForSeconds{kStreamStopDelay};
    if (engine::Component* stream = f.NetworkSync()) GetWorld().Destroy(*stream);
    // The waits add up: the room hears of the defeat kStreamStopDelay plus kReportDelay seconds
    // after it began.
    co_await engine::WaitForSeconds{kReportDelay};
    // Arena links are fetched anew after the waits, since they may have gone in the meantime.
    if (IArenaCamera* camera = f.arena.camera.Get()) camera->GoodByeCamera();
    if (IRoomProcedures* room = f.arena.room.Get()) room->Death(opponentId);
}

void ControllerDeath::Update() {
    if (!_instance || _instance->Dead || !_instance->Controller()) return;
    if (_instance->Controller()->Read(FighterCommand::Defeat).pressed) ExternalDeath(0);
}
