/*
 * Drives the UI's focus with simulated keys, gamepad and pointer, and checks which widget has the
 * focus, whether its highlight shows and which actions run. Tests place widgets on a 1920 by 1080
 * screen, feed the world's input and run frames, because input takes effect only as frames pass.
 * Buttons record their clicks in a shared log, so a test can also prove that a press went nowhere.
 * Several tests settle who gets Return and Escape when a focused widget, an edited field, an open
 * touch keyboard and a back action could all want them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/slider.h"
#include "engine/toggle.h"
#include "engine/touch_keyboard.h"
#include "engine/ui_image.h"
#include "engine/ui_system.h"
#include "engine/world.h"
#include "ui_screen_fixture.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;
// Buttons and stick share this id, so all pad input comes from a single gamepad.
constexpr int kPad = 7;

// Rectangles are x, y, width and height, with y growing downwards.
class FocusTest : public testing::UiScreenTest {
protected:
    // A widget with an image, which takes pointers.
    GameObject& Shown(const std::string& name, Rect screen, GameObject* parent = nullptr) {
        GameObject& o = Widget(name, screen, parent);
        o.AddComponent<UiImage>();
        return o;
    }

    Button& MakeButton(const std::string& name, Rect screen, GameObject* parent = nullptr) {
        auto& b = Shown(name, screen, parent).AddComponent<Button>();
        // The name is captured by value because the listener outlives this call.
        b.onClick.AddListener([this, name] { log_.push_back("click " + name); });
        return b;
    }

    // A key or pad button pressed for one frame, then released for one.
    void Press(Key key) {
        // The released frame matters as much as the pressed one: without it, a second Press of the
        // same key would look like one long hold.
        world_.GetInput().SetKey(key, true);
        world_.Frame(kFrame);
        world_.GetInput().SetKey(key, false);
        world_.Frame(kFrame);
    }
    void Press(GamepadButton button) {
        world_.GetInput().SetGamepadButton(kPad, button, true);
        world_.Frame(kFrame);
        world_.GetInput().SetGamepadButton(kPad, button, false);
        world_.Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world_.Frame(kFrame);
        }
    }

    FocusNavigator& Navigation() { return UiSystem::Of(world_).Navigation(); }
    std::string FocusedName() {
        Selectable* s = Navigation().Focused();
        return s ? s->GetGameObject().Name() : "none";
    }

    std::vector<std::string> log_;
};

// Reading order goes by rows, then left to right. C spans y 520 to 620 and D 500 to 600, so they
// share a row and C comes first for its smaller x, although D starts higher.
TEST_F(FocusTest, TabVisitsWhatAPointerCouldReachInReadingOrder) {
    // Made out of order; C sits a little lower than D but on the same row.
    MakeButton("D", {800, 500, 200, 100});
    MakeButton("B", {800, 100, 200, 100});
    MakeButton("C", {100, 520, 200, 100});
    MakeButton("A", {100, 100, 200, 100});
    // From here on each button is out of reach for a different reason, and none of them may turn
    // up in the visited list.
    MakeButton("Disabled", {100, 800, 200, 100}).interactable = false;
    MakeButton("Covered", {800, 800, 200, 100});
    // The cover spans x 750 to 1050 and y 750 to 950, which hides the whole button, and its image
    // takes the pointer.
    Shown("Cover", {750, 750, 300, 200});
    MakeButton("Hidden", {1400, 100, 200, 100}).GetGameObject().SetActive(false);
    GameObject& group = Widget("Group", {0, 0, 1920, 1080});
    // The group's setting reaches the button inside it. The group has no image added, so it does
    // not cover A to D despite filling the screen.
    group.AddComponent<CanvasGroup>().interactable = false;
    MakeButton("InGroup", {1450, 450, 200, 100}, &group);
    GameObject& hud = world_.CreateObject("Hud");
    hud.AddComponent<Canvas>().focusNavigation = FocusNavigation::Off;
    MakeButton("OnHud", {1400, 900, 200, 100}, &hud);
    Frames(1);

    std::vector<std::string> visited;
    // Five presses for four reachable buttons, so that the last one shows the wrap from D back to
    // A.
    for (int i = 0; i < 5; ++i) {
        Press(Key::Tab);
        visited.push_back(FocusedName());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "B", "C", "D", "A"}));
    EXPECT_TRUE(Navigation().HighlightShown());
    // Shift stays down through both presses, so Tab walks backwards, first wrapping from A to D.
    world_.GetInput().SetKey(Key::LeftShift, true);
    Press(Key::Tab);
    EXPECT_EQ(FocusedName(), "D");
    Press(Key::Tab);
    EXPECT_EQ(FocusedName(), "C");
}

TEST_F(FocusTest, ArrowsAndTheDpadMoveToTheNearestWidgetThatWay) {
    // The consent screen's shape: a link above two answers; in a corner, two buttons
    // staggered so that neither lies wholly beside the other.
    MakeButton("Link", {760, 400, 400, 80});
    MakeButton("Left", {360, 700, 400, 120});
    MakeButton("Right", {1160, 700, 400, 120});
    MakeButton("Far", {1700, 100, 200, 100});
    MakeButton("Stair", {1550, 230, 200, 100});
    Frames(1);
    struct Case {
        const char* from;
        Key key;
        GamepadButton button;
        const char* expected;
    };
    // A widget lying wholly on the wanted side wins over one that only partly does. Far starts at
    // x 1700 and Stair ends at 1750, so Left from Far skips Stair and takes Link. Right from Stair
    // finds nothing wholly beyond 1750 and falls back on centres, where Far's 1800 lies past
    // Stair's 1650.
    const Case cases[] = {
        {"Link", Key::Down, GamepadButton::DpadDown, "Left"},
        {"Left", Key::Right, GamepadButton::DpadRight, "Right"},
        {"Right", Key::Left, GamepadButton::DpadLeft, "Left"},
        {"Right", Key::Up, GamepadButton::DpadUp, "Link"},
        {"Left", Key::Left, GamepadButton::DpadLeft, "Left"},     // nothing that way: it stays
        {"Link", Key::Right, GamepadButton::DpadRight, "Right"},  // nearer than Far
        {"Far", Key::Left, GamepadButton::DpadLeft, "Link"},
        {"Far", Key::Down, GamepadButton::DpadDown, "Stair"},
        {"Stair", Key::Right, GamepadButton::DpadRight, "Far"},  // only its centre lies that way
        {"Right", Key::Up, GamepadButton::DpadUp, "Link"},
    };
    for (const Case& c : cases) {
        for (bool pad : {false, true}) {
            SCOPED_TRACE(std::string(c.from) + (pad ? " by pad" : " by key"));
            auto* from = world_.Find(c.from)->GetComponent<Selectable>();
            // Setting the focus each time keeps a case independent of where the previous one
            // ended.
            Navigation().Focus(*from, FocusHighlight::Shown);
            if (pad) {
                Press(c.button);
            } else {
                Press(c.key);
            }
            EXPECT_EQ(FocusedName(), c.expected);
        }
    }
}

TEST_F(FocusTest, ReturnAndPadASubmitOnlyOnceTheFocusIsShown) {
    MakeButton("Ok", {100, 100, 200, 100});
    auto& toggle = Shown("Toggle", {100, 400, 200, 100}).AddComponent<Toggle>();
    Frames(1);
    Press(Key::Return);  // nothing had the focus: this shows it
    EXPECT_EQ(FocusedName(), "Ok");
    EXPECT_TRUE(log_.empty());
    Press(Key::Return);
    Press(GamepadButton::A);
    EXPECT_EQ(log_, (std::vector<std::string>{"click Ok", "click Ok"}));
    // Down moves from Ok to the toggle below it. Pad A then switches it on and Return switches it
    // off, so both act on the same focused widget.
    Press(Key::Down);
    Press(GamepadButton::A);
    EXPECT_TRUE(toggle.IsOn());
    Press(Key::Return);
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(FocusTest, EscapeAndPadBRunTheBackActionEnabledLast) {
    std::vector<std::string> backs;
    auto& scene = world_.CreateObject("Scene").AddComponent<BackAction>();
    scene.onBack.AddListener([&] { backs.push_back("scene"); });
    GameObject& window = Shown("Window", {400, 200, 800, 600});
    auto& group = window.AddComponent<CanvasGroup>();
    window.AddComponent<BackAction>().onBack.AddListener([&] { backs.push_back("window"); });
    // With the window inactive, the scene's action is the only one enabled for the first Escape.
    window.SetActive(false);
    Frames(1);

    Press(Key::Escape);
    // Activating the window enables its action after the scene's, so it takes the next press
    // although both are enabled.
    window.SetActive(true);
    Press(GamepadButton::B);
    group.interactable = false;  // a window in its transition takes nothing
    // The press is swallowed: it does not fall through to the scene either, which is why four
    // presses leave three entries.
    Press(Key::Escape);
    group.interactable = true;
    window.SetActive(false);
    Press(Key::Escape);
    EXPECT_EQ(backs, (std::vector<std::string>{"scene", "window", "scene"}));
}

TEST_F(FocusTest, AFocusCoveredByAWindowMovesIntoItForKeysAndGoesForPointers) {
    MakeButton("Under", {100, 100, 200, 100});
    // The shade fills the screen and takes pointers, so once active it covers Under, while its
    // child InWindow stays reachable.
    GameObject& modal = Shown("Shade", {0, 0, 1920, 1080});
    MakeButton("InWindow", {860, 500, 200, 100}, &modal);
    modal.SetActive(false);
    Frames(1);
    Press(Key::Tab);
    ASSERT_EQ(FocusedName(), "Under");
    modal.SetActive(true);
    Frames(2);
    EXPECT_EQ(FocusedName(), "InWindow");
    EXPECT_TRUE(Navigation().HighlightShown());

    // Closing the window gives the focus back to the widget that had it before.
    modal.SetActive(false);
    Frames(2);
    EXPECT_EQ(FocusedName(), "Under");
    // A hidden highlight means the player is not steering by keys. The same covering then drops
    // the focus instead of moving it into the window.
    Navigation().HideHighlight();
    modal.SetActive(true);
    Frames(2);
    EXPECT_EQ(FocusedName(), "none");
}

TEST_F(FocusTest, APointerPressMovesTheFocusAndHidesItsHighlight) {
    MakeButton("Top", {100, 100, 200, 100});
    MakeButton("Bottom", {100, 600, 200, 100});
    Frames(1);
    Press(Key::Tab);
    ASSERT_TRUE(Navigation().HighlightShown());
    // The point lies inside Bottom, which spans x 100 to 300 and y 600 to 700. Press and release
    // fall in separate frames and together make one click.
    world_.GetInput().SetPointer(0, {150, 650}, true);
    Frames(1);
    world_.GetInput().SetPointer(0, {150, 650}, false);
    Frames(1);
    EXPECT_EQ(FocusedName(), "Bottom");
    EXPECT_FALSE(Navigation().HighlightShown());
    EXPECT_EQ(log_, std::vector<std::string>{"click Bottom"});
    Press(Key::Up);  // the keys go on from where the pointer left the focus
    EXPECT_EQ(FocusedName(), "Top");
    EXPECT_TRUE(Navigation().HighlightShown());
}

TEST_F(FocusTest, AnEditedTextFieldKeepsReturnAndEscape) {
    auto& field = Shown("Field", {100, 100, 400, 60}).AddComponent<InputField>();
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    int backs = 0;
    world_.CreateObject("Scene").AddComponent<BackAction>().onBack.AddListener([&] { ++backs; });
    Frames(1);
    Press(Key::Tab);
    Press(Key::Return);  // starts the edit, and does not end it in the same frame
    ASSERT_TRUE(field.IsFocused());
    world_.GetInput().AppendText("abc");
    Frames(1);
    Press(Key::Return);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"abc"});
    // Ending the edit left the focus on the field, so Return opens it again without another Tab.
    Press(Key::Return);
    ASSERT_TRUE(field.IsFocused());
    Press(Key::Escape);  // ends the edit instead of going back
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(backs, 0);
    Press(Key::Escape);
    EXPECT_EQ(backs, 1);

    // A read-only field ignores both the typed x and the Backspace, so the text from the first
    // edit remains.
    field.readOnly = true;
    Press(Key::Return);
    world_.GetInput().AppendText("x");
    world_.GetInput().SetKey(Key::Backspace, true);
    Frames(1);
    world_.GetInput().SetKey(Key::Backspace, false);
    EXPECT_EQ(field.GetText(), "abc");
}

TEST_F(FocusTest, TheTouchKeyboardKeepsReturnAndEscapeWhileOpen) {
    MakeButton("Ok", {100, 100, 200, 100});
    int backs = 0;
    world_.CreateObject("Scene").AddComponent<BackAction>().onBack.AddListener([&] { ++backs; });
    Frames(1);
    // Ok gets a visible focus first, so a Return that leaked past the keyboard would click it and
    // show up in the log.
    Press(Key::Tab);
    TouchKeyboard& keyboard = TouchKeyboard::Of(world_);
    keyboard.Open("");
    Press(Key::Return);  // closes the keyboard only
    EXPECT_TRUE(keyboard.Done());
    keyboard.Open("");
    Press(Key::Escape);
    EXPECT_FALSE(keyboard.Visible());
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(backs, 0);
    // With the keyboard closed, Return reaches the focused button again.
    Press(Key::Return);
    EXPECT_EQ(log_, std::vector<std::string>{"click Ok"});
}

TEST_F(FocusTest, ASliderStepsWithLeftAndRightAndLetsUpAndDownMove) {
    auto& slider = Shown("Slider", {100, 100, 400, 40}).AddComponent<Slider>();
    slider.maxValue = 5;
    slider.wholeNumbers = true;
    MakeButton("Below", {100, 400, 400, 100});
    Frames(1);
    Press(Key::Tab);
    ASSERT_EQ(FocusedName(), "Slider");
    // With whole numbers each press is a step of one: 0, 1, 2, then back to 1. The focus must not
    // move meanwhile.
    Press(Key::Right);
    Press(Key::Right);
    Press(Key::Left);
    EXPECT_EQ(slider.Value(), 1);
    EXPECT_EQ(FocusedName(), "Slider");
    Press(Key::Down);
    EXPECT_EQ(FocusedName(), "Below");
}

TEST_F(FocusTest, AHeldStickMovesOnceThenRepeatsAfterADelay) {
    // The buttons form one row, 200 apart, so the index of the focused one counts the moves made.
    for (int i = 0; i < 8; ++i) {
        MakeButton("B" + std::to_string(i), {100.0f + 200 * i, 100, 150, 100});
    }
    Frames(1);
    Press(Key::Tab);
    ASSERT_EQ(FocusedName(), "B0");
    Input& input = world_.GetInput();
    input.SetGamepadAxis(kPad, GamepadAxis::LeftX, 0.3f);  // inside the dead zone
    Frames(30);
    EXPECT_EQ(FocusedName(), "B0");
    input.SetGamepadAxis(kPad, GamepadAxis::LeftX, 0.9f);
    Frames(1);
    EXPECT_EQ(FocusedName(), "B1");
    Frames(20);  // 0.35 s: not yet repeating
    EXPECT_EQ(FocusedName(), "B1");
    // That makes 37 frames, about 0.62 s. The repeats are 0.12 s apart, so the next would come at
    // 0.64 s and B3 is still right.
    Frames(16);  // 0.6 s held: moved again at 0.4 s and at 0.52 s
    EXPECT_EQ(FocusedName(), "B3");
    // Centring the stick for a frame ends the hold, so the push to the left moves at once instead
    // of waiting out a delay.
    input.SetGamepadAxis(kPad, GamepadAxis::LeftX, 0);
    Frames(1);
    input.SetGamepadAxis(kPad, GamepadAxis::LeftX, -1);
    Frames(1);
    EXPECT_EQ(FocusedName(), "B2");
}

TEST_F(FocusTest, TheHighlightFramesTheFocusedWidgetWhileShown) {
    MakeButton("Ok", {100, 100, 200, 100});
    Frames(1);
    // Draws the UI into a fresh list and picks out the highlight by its colour. This works only
    // while nothing else is drawn in that colour, which the first check, made before anything has
    // the focus, confirms.
    auto highlightVertices = [&] {
        DrawList list;
        UiSystem::Of(world_).Draw(list, {1920, 1080});
        std::vector<Vec2> found;
        const Color32 c = ToColor32(Navigation().highlightColor);
        for (const Vertex& v : list.Vertices()) {
            if (v.color == c) found.push_back(v.position);
        }
        return found;
    };
    EXPECT_TRUE(highlightVertices().empty());
    Press(Key::Tab);
    std::vector<Vec2> frame = highlightVertices();
    ASSERT_FALSE(frame.empty());
    // The button covers x 100 to 300 and y 100 to 200. Each vertex must lie on its edge or outside
    // it, but at most 10 away, so a corner at 95, 95 would pass and one at 150, 150 would not.
    for (Vec2 p : frame) {
        // Around the button, never over its middle.
        EXPECT_TRUE(p.x <= 100 || p.x >= 300 || p.y <= 100 || p.y >= 200) << p.x << "," << p.y;
        EXPECT_TRUE(p.x >= 90 && p.x <= 310 && p.y >= 90 && p.y <= 210) << p.x << "," << p.y;
    }
    Navigation().HideHighlight();
    EXPECT_TRUE(highlightVertices().empty());
}

}  // namespace
}  // namespace engine
