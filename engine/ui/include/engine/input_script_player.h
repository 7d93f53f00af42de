// Plays an input script (engine/input_script.h) into a world. It is an input source like the
// window's events: between frames, FeedNextFrame puts in the commands of the frame about to
// run, so that the UI and every component see them in that frame.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/input_script.h"

namespace engine {

class Selectable;
class World;

class InputScriptPlayer {
public:
    // Asked for a picture of a frame (1 = the first).
    using ScreenshotRequest = std::function<void(const std::filesystem::path& file, int frame)>;
    // The gamepad id the script's pad commands use.
    static constexpr int kGamepad = -1;

    InputScriptPlayer(World& world, std::vector<ScriptCommand> commands,
                      ScreenshotRequest screenshot);

    // Between frames. A quit ends the run before the frame after its own.
    void FeedNextFrame();
    bool Finished() const { return next_ == commands_.size(); }

private:
    void Play(const ScriptCommand& command, int64_t frame);
    void Click(const ScriptCommand& command);
    void Tap(Vec2 point);
    // Whether a wait keeps the script from going on in this frame.
    bool Waiting(int64_t frame);

    // A wait under way: its command and the frame time it began.
    struct Wait {
        const ScriptCommand* command = nullptr;
        double since = 0;
    };

    World& world_;
    std::vector<ScriptCommand> commands_;  // in frame order
    ScreenshotRequest screenshot_;
    size_t next_ = 0;
    int64_t delay_ = 0;  // frames the waits so far have added
    std::optional<Wait> wait_;
    std::optional<int64_t> quitAfter_;
};

// The selectable whose object name or label text (colour markup left out) is the name,
// among those laid out now; the topmost one a pointer could press, else the topmost one.
Selectable* FindSelectable(World& world, std::string_view nameOrLabel);

}  // namespace engine
