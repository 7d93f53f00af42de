/*
 * Runs the pause notice of a match, with one choice to resume and one to leave. DesPauseGame
 * closes the notice and then runs a stored close event, while LeaveRoom saves the score when it
 * can before abandoning the match. The pause flag stays set from opening until the close has
 * finished.
 */
#include "client/arena/pause_arena.h"

#include <utility>

#include "client/arena/spawn_controller.h"
#include "client/frame/static_components.h"
#include "client/stores/user_data.h"
#include "client/ui/notice_motor.h"
#include "client/web/global_ranking_insert.h"
#include "client/web/social_manager.h"
#include "engine/world.h"

namespace {

bool SignedIn() {
    StaticComponents* hub = StaticComponents::instance.Get();
    const SocialManager* account = hub ? hub->socialManager.Get() : nullptr;
    return account && account->UserId() && !account->UserId()->empty();
}

}  // namespace

void PauseArena::PauseGame() {
    NoticeMotor* notice = _notice.Get();
    // A second pause while the notice is up, or still closing, is ignored.
    if (pause || !notice) return;
    pause = true;
    engine::World& world = GetWorld();
    notice->ConfigureTittle(texts.Get(world, "pauseTitle"));
    // The callbacks can run later than this component lives, hence the handle.
    const auto self = engine::HandleOf(*this);
    notice->Configure(
        texts.Get(world, "pauseMessage"),
        [self] {
            if (self) self->DesPauseGame();
        },
        [self] {
            if (self) self->LeaveRoom();
        });
    notice->ConfigureButtonTexts(texts.Get(world, "pauseResume"), texts.Get(world, "pauseLeave"));
    notice->Open();
}

void PauseArena::DesPauseGame() {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    notice->Close([self = engine::HandleOf(*this)] {
        if (!self) return;
        self->pause = false;
        // The event is taken out before it runs, so it runs once, and a new event set by it is
        // kept for the next close.
        if (auto event = std::exchange(self->closeEvent, nullptr)) event();
    });
}

void PauseArena::LeaveRoom() {
    // Stops a second press while the score is being saved.
    if (NoticeMotor* notice = _notice.Get()) notice->EnableButtons(false);
    StaticComponents* hub = StaticComponents::instance.Get();
    const UserData* profile = hub ? hub->UserData.Get() : nullptr;
    GlobalRankingInsert* ranking = rankingInsert.Get();
    // With an account, ranking and selected character, the match is left only when SaveScore calls
    // back; otherwise it is left at once.
    if (SignedIn() && ranking && profile && profile->SelectedCharacter()) {
        ranking->SaveScore(*profile->SelectedCharacter(), [self = engine::HandleOf(*this)] {
            if (self) AbandonMatch(self->GetWorld());
        });
        return;
    }
    AbandonMatch(GetWorld());
}

void PauseArena::ForceClose(std::function<void()> action) {
    closeEvent = std::move(action);
    DesPauseGame();
}

void PauseArena::ConfigureCloseEvent(std::function<void()> action) {
    closeEvent = std::move(action);
}
