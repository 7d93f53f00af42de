// The start screen's and the sign-in scene's settings (signin.json).
#pragma once

#include <cstdint>

struct SignInSettings {
    std::int32_t currentVersion = 0;  // this build's number in the start-up information
    float waitingSeconds = 0.2f;      // a frame of the start screen's waiting animation
    float checkingNoticeSeconds =
        0.3f;                        // a version answer later than this is waited for in a notice
    float firstRetrySeconds = 1;     // the pause after a first failed download, doubling
    float longestRetrySeconds = 30;  // up to this
    int nicknameMinLetters = 3;
    int nicknameMaxLetters = 16;
};
