// A script of input for tests, demos and bug reports: one command a line, each at a frame
// (1 = the first frame of the run):
//   FRAME down KEY | FRAME up KEY          a key by SDL's name (A, Space, Left, Return, Escape)
//   FRAME tap X Y                          a pointer pressed and released at a screen pixel
//   FRAME click NAME                       the button with that object name or label text
//   FRAME wait NAME                        the script pauses until that button can be pressed
//                                          (at most kWaitSeconds); later frames count on
//                                          from the frame the wait ended
//   FRAME type TEXT                        text input, the rest of the line as it is
//   FRAME pad-down BUTTON | pad-up BUTTON  a gamepad button by SDL's name (a, b, dpup, start)
//   FRAME pad-axis AXIS VALUE              a gamepad axis (leftx, lefty, lefttrigger) to -1..1
//   FRAME screenshot FILE                  a PNG of that frame's picture
//   FRAME quit                             the run ends after that frame
// Blank lines and lines starting with # are skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace engine {

enum class ScriptAction {
    KeyDown,
    KeyUp,
    Tap,
    Click,
    Wait,
    Type,
    PadDown,
    PadUp,
    PadAxis,
    Screenshot,
    Quit
};

struct ScriptCommand {
    int64_t frame = 1;
    ScriptAction action = ScriptAction::Quit;
    int line = 0;  // in the script, for messages
    Key key = Key::Unknown;
    GamepadButton button = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0;   // the axis position
    Vec2 point;        // screen pixels
    std::string text;  // typed text, button name or file
};

// The longest a wait lasts, in seconds of frame time; past it the script goes on (logged).
inline constexpr double kWaitSeconds = 30;

struct ScriptError {
    int line = 0;
    std::string message;
};

// The commands in frame order (lines of one frame in script order), or the first bad line.
struct ParsedInputScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;
    bool Ok() const { return !error; }
};

ParsedInputScript ParseInputScript(std::string_view text);
// The file's commands; a file that cannot be read is an error on line 0.
ParsedInputScript ReadInputScript(const std::filesystem::path& file);

// Names as SDL writes them, compared without regard to case; nothing for a name SDL does
// not know or the game does not read.
std::optional<Key> KeyFromName(std::string_view name);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

}  // namespace engine
