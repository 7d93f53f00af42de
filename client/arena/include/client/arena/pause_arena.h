// The arena's pause notice: asks whether to leave the match. The match goes on behind it.
#pragma once

#include <functional>

#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

class GlobalRankingInsert;
class NoticeMotor;

class PauseArena : public engine::Component {
public:
    bool Pause() const { return pause; }

    // Opens the notice once; a call while it is open changes nothing.
    void PauseGame();
    // Closes the notice; once it has closed the pause ends and the stored close event runs,
    // once.
    void DesPauseGame();
    // Submits the ranking score of a signed-in player and, once the service has answered,
    // leaves the match.
    void LeaveRoom();
    void ForceClose(std::function<void()> action);
    void ConfigureCloseEvent(std::function<void()> action);

    engine::Handle<NoticeMotor> _notice;
    std::function<void()> closeEvent;
    bool pause = false;
    // The arena's score for the online ranking.
    engine::Handle<GlobalRankingInsert> rankingInsert;
    // "pauseTitle", "pauseMessage", "pauseResume", "pauseLeave".
    TextTable texts;
};
