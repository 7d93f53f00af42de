/*
 * Leads the player from a defeat back into the fight. An open pause notice is closed first, then
 * the spawn window opens with its buttons hidden, and after a wait and perhaps an advert the
 * stored action gives the buttons back.
 */
#include "client/arena/defeat_controller.h"

#include "client/arena/pause_arena.h"
#include "client/arena/spawn_controller.h"
#include "client/frame/static_components.h"
#include "client/network/room_links.h"
#include "client/progression/propaganda.h"
#include "client/ui/notice_motor.h"
#include "engine/world.h"

namespace {

Propaganda* Adverts() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->propaganda.Get() : nullptr;
}

}  // namespace

void DefeatController::OnPlayerDefeated() {
    PauseArena* pause = pauseArena.Get();
    if (pause && pause->Pause()) {
        pause->ForceClose([self = engine::HandleOf(*this)] {
            if (self) self->OpenSpawnWindow();
        });
        return;
    }
    OpenSpawnWindow();
}

void DefeatController::OpenSpawnWindow() {
    SpawnController* spawn = spawnController.Get();
    if (!spawn) return;
    // The callback only starts the wait, so onFinishAdvertising is already stored when
    // AfterTheWait reads it.
    onFinishAdvertising = spawn->OnPlayerDefeated([self = engine::HandleOf(*this)] {
        // Tagged with this component, so the wait ends with the scene.
        if (self) self->GetWorld().Routines().Start(self->AfterTheWait(), self.Get());
    });
}

engine::Routine DefeatController::AfterTheWait() {
    co_await engine::WaitForSeconds{kWaitSeconds};
    Propaganda* adverts = Adverts();
    if (adverts) adverts->IsShowBanner(BannerShown::Shown);
    auto finish = onFinishAdvertising;
    if (!finish) co_return;
    // With the chat open, or without adverts, the buttons come back at once and no advert covers
    // the typing.
    if (adverts && !(isChatOpened && isChatOpened())) {
        adverts->ShowInterstitial(std::move(finish));
    } else {
        finish();
    }
}

void DefeatController::Respaw() {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    notice->EnableButtons(false);
    // The request waits for the notice to close, and the room is looked up only then.
    notice->Close([self = engine::HandleOf(*this)] {
        IRoomRequests* requests = self && self->room ? self->room() : nullptr;
        if (requests) requests->Respaw();
    });
}

void DefeatController::LeaveRoom() {
    if (NoticeMotor* notice = _notice.Get()) notice->EnableButtons(false);
    AbandonMatch(GetWorld());
}
