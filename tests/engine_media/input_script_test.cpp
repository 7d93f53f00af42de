/*
 * Checks input scripts in two halves. The parser tests hand script text to ParseInputScript and
 * look at the sorted commands or at the error and its line. The player tests build a small UI
 * world and pass a script to Play, which alternates feeding input and running frames. Button
 * listeners, the recorder component and the screenshot callback all append to the one log_, each
 * with the frame count, so a test can compare both the order and the frame of what happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/input_field.h"
#include "engine/input_script.h"
#include "engine/input_script_player.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "ui_screen_fixture.h"

namespace engine {
namespace {

// The commands come out sorted by frame, and commands of one frame keep their written order: "12
// up" stands first in the text but ends at index 8, while the two lines for frame 3 stay down,
// then tap.
TEST(InputScript, ReadsEveryCommandInFrameOrder) {
    ParsedInputScript parsed = ParseInputScript(
        "# a comment\n"
        "\n"
        "  12 up  Left Shift \r\n"
        "3 down space\n"
        "3 tap 640 360.5\n"
        "4 click I agree\n"
        "5 type  two  spaces #kept\n"
        "6 pad-down dpup\n"
        "6 pad-axis leftx -0.5\n"
        "7 screenshot shots/a b.png\n"
        "9 quit\n");
    ASSERT_TRUE(parsed.Ok()) << parsed.error->message;
    const std::vector<ScriptCommand>& c = parsed.commands;
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].frame, 3);
    EXPECT_EQ(c[0].action, ScriptAction::KeyDown);
    EXPECT_EQ(c[0].key, Key::Space);
    EXPECT_EQ(c[1].action, ScriptAction::Tap);
    EXPECT_EQ(c[1].point, (Vec2{640, 360.5f}));
    EXPECT_EQ(c[2].text, "I agree");
    // A single space after the word "type" is the separator. The second space belongs to the text,
    // and a # inside a line does not start a comment.
    EXPECT_EQ(c[3].text, " two  spaces #kept");
    EXPECT_EQ(c[4].button, GamepadButton::DpadUp);
    EXPECT_EQ(c[5].axis, GamepadAxis::LeftX);
    EXPECT_FLOAT_EQ(c[5].value, -0.5f);
    EXPECT_EQ(c[6].text, "shots/a b.png");
    EXPECT_EQ(c[7].action, ScriptAction::Quit);
    EXPECT_EQ(c[8].frame, 12);
    EXPECT_EQ(c[8].action, ScriptAction::KeyUp);
    EXPECT_EQ(c[8].key, Key::LeftShift);
    EXPECT_EQ(c[8].line, 3);
}

TEST(InputScript, ABadLineIsReportedWithItsNumber) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"down A", "a whole number from 1"},
        {"0 down A", "a whole number from 1"},
        {"-3 down A", "a whole number from 1"},
        {"2.5 down A", "a whole number from 1"},
        {"99999999999999999999 quit", "a whole number from 1"},
        {"5 press A", "unknown command \"press\""},
        {"5 down", "unknown key \"\""},
        {"5 down NotAKey", "unknown key \"NotAKey\""},
        {"5 down F13", "unknown key"},  // SDL knows it, the game reads no such key
        {"5 tap 10", "two pixel positions"},
        {"5 tap 10 20 30", "two pixel positions"},
        {"5 tap -1 20", "two pixel positions"},
        {"5 tap 10 nan", "two pixel positions"},
        {"5 click", "needs a button name"},
        {"5 wait", "wait needs a button name"},
        {"5 type", "needs a text"},
        {"5 screenshot", "needs a file"},
        {"5 quit now", "nothing after it"},
        {"5 pad-down z", "unknown gamepad button"},
        {"5 pad-axis leftx 2", "from -1 to 1"},
        {"5 pad-axis sideways 0", "unknown gamepad axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedInputScript parsed = ParseInputScript(std::string("1 quit\n# fine\n") + c.line);
        ASSERT_FALSE(parsed.Ok());
        EXPECT_EQ(parsed.error->line, 3);
        EXPECT_NE(parsed.error->message.find(c.message), std::string::npos)
            << parsed.error->message;
        EXPECT_TRUE(parsed.commands.empty());
    }
    EXPECT_EQ(ReadInputScript("/nonexistent/script.txt").error->line, 0);
}

class InputScriptPlayerTest : public testing::UiScreenTest {
protected:
    // True when every command was played.
    bool Play(const std::string& script, int frames) {
        ParsedInputScript parsed = ParseInputScript(script);
        EXPECT_TRUE(parsed.Ok()) << parsed.error->message;
        InputScriptPlayer player(
            world_, parsed.commands, [this](const std::filesystem::path& f, int frame) {
                log_.push_back("screenshot " + f.string() + " at " + std::to_string(frame));
            });
        // As the application runs it: the feed between frames, and a quit ends the loop.
        for (int i = 0; i < frames; ++i) {
            // The order matters: the input has to be in place before the frame that reads it, and
            // a quit found by the feed must stop the loop before another frame is counted.
            player.FeedNextFrame();
            if (world_.QuitRequested()) break;
            world_.Frame(1.0f / 60);
        }
        return player.Finished();
    }
    // Builds a button that a script can find in two ways, by the name of its object or by the text
    // on its child label. The listener keeps its own copy of the name, because the reference
    // passed in may be gone by the time of the click.
    Button& MakeButton(const std::string& name, Rect screen, const std::string& label) {
        GameObject& o = Widget(name, screen);
        o.AddComponent<UiImage>();
        GameObject& text = world_.CreateObject("Label", &o.GetTransform());
        text.AddComponent<Text>().SetText(label);
        auto& b = o.AddComponent<Button>();
        b.onClick.AddListener([this, name] {
            log_.push_back("click " + name + " at " + std::to_string(world_.Time().FrameCount()));
        });
        return b;
    }

    std::vector<std::string> log_;
};

// A component that writes down the keys, pad buttons and text of each frame.
class InputRecorder : public Component {
public:
    // Must be set before the first frame runs, since Update uses it without a check.
    std::vector<std::string>* log = nullptr;

protected:
    // The checks run in a fixed order, so events of one frame are logged as key, pad button,
    // trigger, text, whatever their order in the script. Keys and the start button are logged only
    // on the frame they change, but the trigger on each frame its value is above 0.
    void Update() override {
        const Input& in = GetWorld().GetInput();
        std::string frame = " at " + std::to_string(GetWorld().Time().FrameCount());
        if (in.GetKeyDown(Key::D)) log->push_back("D down" + frame);
        if (in.GetKeyUp(Key::D)) log->push_back("D up" + frame);
        if (in.GetButtonDown(GamepadButton::Start)) log->push_back("start down" + frame);
        if (in.GetAxis(GamepadAxis::RightTrigger) > 0) log->push_back("trigger" + frame);
        if (!in.TextThisFrame().empty()) log->push_back("text " + in.TextThisFrame() + frame);
    }
};

// The trigger is set to 1 in frame 5 and back to 0 in frame 6, which leaves exactly one entry.
// Start is never released, yet it is logged once, because only the press counts.
TEST_F(InputScriptPlayerTest, CommandsReachTheInputInTheirFrames) {
    world_.CreateObject("Recorder").AddComponent<InputRecorder>().log = &log_;
    EXPECT_TRUE(
        Play("2 down D\n"
             "4 up D\n"
             "4 pad-down start\n"
             "5 pad-axis righttrigger 1\n"
             "6 pad-axis righttrigger 0\n"
             "6 type héllo\n"
             "7 screenshot shot.png\n",
             10));
    EXPECT_EQ(log_, (std::vector<std::string>{"D down at 2", "D up at 4", "start down at 4",
                                              "trigger at 5", "text héllo at 6",
                                              "screenshot shot.png at 7"}));
}

// The label is matched without its colour tags, so "Fine" finds the first button. The tap at (150,
// 150) lies inside that button; the one at (650, 150) lies inside "Under" but also inside "Cover",
// which takes it.
TEST_F(InputScriptPlayerTest, ClicksFindButtonsByNameOrLabelAndTapsPressThem) {
    MakeButton("Ok Button", {100, 100, 200, 100}, "<color=#FF0000>Fine</color>");
    MakeButton("Under", {600, 100, 200, 100}, "Covered");
    Widget("Cover", {550, 50, 300, 200}).AddComponent<UiImage>();
    EXPECT_FALSE(
        Play("2 click Ok Button\n"
             "3 click Fine\n"
             "4 click Covered\n"  // a player could not press it: logged, not pressed
             "5 click Missing\n"  // logged, and the run goes on
             "6 tap 150 150\n"
             "7 tap 650 150\n"
             "8 quit\n"
             "9 click Ok Button\n",  // after the quit: never played
             20));
    EXPECT_EQ(log_, (std::vector<std::string>{"click Ok Button at 2", "click Ok Button at 3",
                                              "click Ok Button at 6"}));
    EXPECT_TRUE(world_.QuitRequested());
    // Frame 8 was still run and frame 9 was not, so the last click stays unplayed and Play returns
    // false.
    EXPECT_EQ(world_.Time().FrameCount(), 8);
}

// Shows its object once a given frame has begun.
class ShowAtFrame : public Component {
public:
    GameObject* target = nullptr;
    int64_t frame = 0;

protected:
    void Update() override {
        if (GetWorld().Time().FrameCount() >= frame) target->SetActive(true);
    }
};

TEST_F(InputScriptPlayerTest, AWaitHoldsTheLinesAfterItUntilTheButtonCanBePressed) {
    Button& later = MakeButton("Later", {100, 100, 200, 100}, "Later");
    later.GetGameObject().SetActive(false);
    auto& show = world_.CreateObject("Timer").AddComponent<ShowAtFrame>();
    show.target = &later.GetGameObject();
    show.frame = 10;
    // The frame count has to cover both waits, the second of which runs for the full kWaitSeconds.
    // A longer limit there needs more frames here, or the last click is never played.
    EXPECT_TRUE(
        Play("2 wait Later\n"
             "2 click Later\n"
             "4 click Later\n"
             "5 wait Never\n"
             "6 click Later\n",
             1900));
    // Shown in frame 10, pressable from frame 11: the later lines keep their spacing from there.
    ASSERT_EQ(log_.size(), 3u);
    // The wait written for frame 2 ends at 11, a delay of 9 frames. The click for frame 2
    // therefore plays at 11 and the click for frame 4 at 13.
    EXPECT_EQ(log_[0], "click Later at 11");
    EXPECT_EQ(log_[1], "click Later at 13");
    // A button that never comes: the script goes on after the longest wait.
    const int64_t gaveUp = 14 + static_cast<int64_t>(kWaitSeconds * 60);
    // With the same delay, the wait of frame 5 starts at 14. The click follows one frame after it
    // gives up, with two frames of tolerance. The number is cut from the log entry after its last
    // space.
    EXPECT_NEAR(std::stoll(log_[2].substr(log_[2].rfind(' ') + 1)), gaveUp + 1, 2) << log_[2];
}

// The click has to come first: it makes the field the one that receives the text typed a frame
// later.
TEST_F(InputScriptPlayerTest, AClickedFieldTakesTheTypedText) {
    GameObject& o = Widget("Name Field", {100, 100, 400, 60});
    o.AddComponent<UiImage>();
    auto& field = o.AddComponent<InputField>();
    EXPECT_TRUE(Play("2 click Name Field\n3 type Rena\n", 5));
    EXPECT_EQ(field.GetText(), "Rena");
}

}  // namespace
}  // namespace engine
