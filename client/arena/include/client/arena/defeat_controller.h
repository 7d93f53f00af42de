// What the player who fell goes through once the game server has counted the defeat: the pause
// notice closed first, the spawn window back with its buttons hidden, a short wait, the
// advertising step, then the buttons again. Everything it waits on ends with the arena scene.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routines.h"

class IRoomRequests;
class NoticeMotor;
class PauseArena;
class SpawnController;

class DefeatController : public engine::Component {
public:
    // Seconds of game time between the spawn window's opening and the advertising step.
    static constexpr float kWaitSeconds = 1;

    void OnPlayerDefeated();
    // The defeat notice's buttons.
    void Respaw();
    void LeaveRoom();

    engine::Handle<NoticeMotor> _notice;
    std::function<void()> onFinishAdvertising;
    engine::Handle<SpawnController> spawnController;
    engine::Handle<PauseArena> pauseArena;
    std::function<IRoomRequests*()> room;
    // Whether the arena chat's touch keyboard is open: no advert then.
    std::function<bool()> isChatOpened;

private:
    void OpenSpawnWindow();
    engine::Routine AfterTheWait();
};
