/*
 * Checks rich text parsing and the behaviour of UI widgets in a World that is stepped by hand. The
 * rich text tests call the parser directly; the others place widgets on the fixture's canvas, set
 * pointer, key or text input, run Frame and then look at the widget or at the events it raised.
 * Each press, move and release gets a Frame of its own, because widgets respond to input as frames
 * run. Listeners append to log_, so the order of events is compared as well as their number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/rich_text.h"
#include "engine/scroll_view.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/ui_system.h"
#include "engine/ui_tween.h"
#include "engine/world.h"
#include "ui_screen_fixture.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(RichText, ParsesColourSpans) {
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    // The hex alpha 80 is 128, and the fraction is written as 128 / 255 because the runs are
    // compared for equality.
    const Color halfBlue{0, 0, 1, 128 / 255.0f};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // A tag that cannot be read stays in the text as it was typed, and so does a closing tag with
    // nothing open. Closing a nested colour returns to the outer one, and an unclosed colour runs
    // to the end. Hex digits may be in either case, but colour names and the lt escape must be
    // lower case. A bracket made by the escape is not read again as part of a tag, and empty text
    // gives no runs at all.
    const Case cases[] = {
        {"plain", {{"plain", std::nullopt}}},
        {"a <color=#FF0000>b</color> c", {{"a ", std::nullopt}, {"b", red}, {" c", std::nullopt}}},
        {"<color=#ff0000>r<color=#00FF00>g</color>r</color>",
         {{"r", red}, {"g", green}, {"r", red}}},
        {"<color=#FF0000>unclosed", {{"unclosed", red}}},
        {"<color=#0000FF80>alpha</color>", {{"alpha", halfBlue}}},
        {"<color=\"#FF0000\">quoted</color>", {{"quoted", red}}},
        {"<color=#FF00>short</color>", {{"<color=#FF00>short</color>", std::nullopt}}},
        {"<color=#GG0000>x", {{"<color=#GG0000>x", std::nullopt}}},
        {"<colour=#FF0000>x", {{"<colour=#FF0000>x", std::nullopt}}},
        {"<color=red>[T2]</color><color=black>b</color>",
         {{"[T2]", red}, {"b", Color{0, 0, 0, 1}}}},
        {"<color=Red>x", {{"<color=Red>x", std::nullopt}}},
        {"<color=reddish>x", {{"<color=reddish>x", std::nullopt}}},
        {"a </color> b", {{"a </color> b", std::nullopt}}},
        {"<color=#FF0000 never closed", {{"<color=#FF0000 never closed", std::nullopt}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", std::nullopt}}},
        {"a<lt>b", {{"a<b", std::nullopt}}},
        {"<color=#FF0000><lt>/color>r</color>", {{"</color>r", red}}},
        {"<LT>", {{"<LT>", std::nullopt}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRichText(c.text), c.runs);
    }
    EXPECT_EQ(StripRichText("<color=#FF0000>Goku</color>: hi"), "Goku: hi");
}

// Escaped text reads letter for letter and leaves the colours around it as they were.
TEST(RichText, EscapedTextShowsItsTagsAsLetters) {
    const Color red{1, 0, 0, 1};
    // Beside whole tags the list holds a tag cut short and the escape itself, which has to come
    // back as four letters and not as a single bracket.
    const char* texts[] = {
        "<color=#00FF00>green</color>",
        "</color>out",
        "<color=red",
        "<lt>",
        "<<color=blue>>",
        "a < b > c",
        "no tags",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string escaped = EscapeRichText(text);
        EXPECT_EQ(ParseRichText(escaped), (std::vector<TextRun>{{text, std::nullopt}}));
        EXPECT_EQ(StripRichText(escaped), text);
        // Inside a red span, a closing tag that slipped through the escaping would end the red
        // early and split the text into more runs.
        EXPECT_EQ(ParseRichText("<color=#FF0000>" + escaped + "</color>after"),
                  (std::vector<TextRun>{{text, red}, {"after", std::nullopt}}));
    }
    // Tested apart from the loop, which expects exactly one run, while parsing empty text yields
    // none.
    EXPECT_EQ(EscapeRichText(""), "");
}

class UiTest : public testing::UiScreenTest {
protected:
    Button& MakeButton(GameObject& o) {
        o.AddComponent<UiImage>();
        auto& b = o.AddComponent<Button>();
        b.onPress.AddListener([this] { log_.push_back("press"); });
        b.onRelease.AddListener([this] { log_.push_back("release"); });
        b.onClick.AddListener([this] { log_.push_back("click"); });
        return b;
    }

    // Presses, moves while still held, then lifts at the same place. The middle frame lets a
    // button see the pointer leave before the release, which is how a release outside is played.
    void Tap(Vec2 down, Vec2 up) {
        world_.GetInput().SetPointer(0, down, true);
        world_.Frame(kFrame);
        world_.GetInput().SetPointer(0, up, true);
        world_.Frame(kFrame);
        world_.GetInput().SetPointer(0, up, false);
        world_.Frame(kFrame);
    }

    std::vector<std::string> log_;
};

using Events = std::vector<std::string>;

TEST_F(UiTest, ButtonEventsFollowInteractableFlagsGroupsAndCovers) {
    struct Case {
        const char* name;
        bool interactable = true;
        bool groupInteractable = true;
        bool groupBlocks = true;
        bool releaseOutside = false;
        bool cover = false;
        bool coverPassesThrough = false;
        Events expected;
    };
    const Case cases[] = {
        {"a plain tap", true, true, true, false, false, false, {"press", "release", "click"}},
        {"released outside", true, true, true, true, false, false, {"press", "release"}},
        {"not interactable", false, true, true, false, false, false, {}},
        {"in a group that is not interactable", true, false, true, false, false, false, {}},
        {"in a group that lets pointers through", true, true, false, false, false, false, {}},
        {"under another image", true, true, true, false, true, false, {}},
        {"under an image that lets pointers through",
         true,
         true,
         true,
         false,
         true,
         true,
         {"press", "release", "click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        GameObject& panel = Widget("Panel", {0, 0, 1920, 1080});
        auto& group = panel.AddComponent<CanvasGroup>();
        group.interactable = c.groupInteractable;
        group.blocksRaycasts = c.groupBlocks;
        Button& button = MakeButton(Widget("Button", {100, 100, 200, 100}, &panel));
        button.interactable = c.interactable;
        if (c.cover) {
            // The cover is a child of the canvas and not of the panel, so the panel's group does
            // not affect it. It spans x 150 to 250 and y 120 to 180, so both the press at (200,
            // 150) and the release at (210, 140) fall on it.
            GameObject& cover = Widget("Cover", {150, 120, 100, 60});
            cover.AddComponent<UiImage>();
            if (c.coverPassesThrough) cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
        }
        // The button spans x 100 to 300 and y 100 to 200, so (600, 600) is well outside it: press
        // and release are still reported, but no click.
        Tap({200, 150}, c.releaseOutside ? Vec2{600, 600} : Vec2{210, 140});
        EXPECT_EQ(log_, c.expected);
        // Walks a copy of the child list, so destroying the objects cannot disturb the loop.
        for (auto* child : std::vector<Transform*>(canvasObject_->GetTransform().Children())) {
            world_.Destroy(child->GetGameObject());
        }
        world_.Frame(kFrame);
    }
}

TEST_F(UiTest, AHigherCanvasCoversALowerOne) {
    MakeButton(Widget("Button", {100, 100, 200, 100}));
    GameObject& top = world_.CreateObject("Top");
    top.AddComponent<Canvas>().sortingOrder = 5;
    GameObject& shade = world_.CreateObject("Shade", &top.GetTransform());
    RectOf(shade).Fill();
    shade.AddComponent<UiImage>();
    Tap({200, 150}, {200, 150});
    EXPECT_TRUE(log_.empty());
    // Nothing but the order changes, so the button now getting the same tap shows that
    // sortingOrder decides and not which canvas was created last.
    top.GetComponent<Canvas>()->sortingOrder = -5;
    Tap({200, 150}, {200, 150});
    EXPECT_EQ(log_, (Events{"press", "release", "click"}));
}

TEST_F(UiTest, AButtonHeldAcrossFramesReportsReleaseOnce) {
    MakeButton(Widget("Button", {100, 100, 200, 100}));
    world_.GetInput().SetPointer(0, {150, 150}, true);
    // The pointer is set once and stays down, so five frames of holding must still log a single
    // press.
    for (int i = 0; i < 5; ++i) {
        world_.Frame(kFrame);
    }
    EXPECT_EQ(log_, Events{"press"});
    world_.GetInput().SetPointer(0, {150, 150}, false);
    world_.Frame(kFrame);
    // A second frame after the release would reveal a release or click reported twice.
    world_.Frame(kFrame);
    EXPECT_EQ(log_, (Events{"press", "release", "click"}));
}

TEST_F(UiTest, TextFieldTakesTypingUpToItsLimit) {
    GameObject& o = Widget("Field", {100, 100, 400, 60});
    o.AddComponent<UiImage>();
    auto& field = o.AddComponent<InputField>();
    auto& label = Widget("Label", {100, 100, 400, 60}).AddComponent<Text>();
    field.textComponent = HandleOf(label);
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    // This frame offers text while no field has the focus, and the field must stay empty.
    world_.GetInput().AppendText("ignored");
    world_.Frame(kFrame);
    EXPECT_EQ(field.GetText(), "");
    Tap({150, 120}, {150, 120});
    ASSERT_TRUE(field.IsFocused());
    world_.GetInput().AppendText("Olá mundo");
    world_.Frame(kFrame);
    // The limit counts characters and not bytes: these five characters take six bytes in UTF-8,
    // and a limit in bytes would have dropped the m.
    EXPECT_EQ(field.GetText(), "Olá m");
    world_.GetInput().SetKey(Key::Backspace, true);
    world_.Frame(kFrame);
    // Lets the key go before the next frame, so the tap below runs without Backspace held.
    world_.GetInput().SetKey(Key::Backspace, false);
    EXPECT_EQ(field.GetText(), "Olá ");
    EXPECT_EQ(label.GetText(), "Olá ");
    Tap({1500, 900}, {1500, 900});  // a press elsewhere ends the edit
    EXPECT_FALSE(field.IsFocused());
    // One entry shows that the edit ended once and that the listener received the final text,
    // trailing space included.
    EXPECT_EQ(ended, std::vector<std::string>{"Olá "});
}

TEST_F(UiTest, SliderFollowsThePointerAndScrollViewStaysInBounds) {
    GameObject& bar = Widget("Slider", {100, 100, 400, 40});
    bar.AddComponent<UiImage>();
    auto& slider = bar.AddComponent<Slider>();
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    world_.Frame(kFrame);
    world_.GetInput().SetPointer(0, {200, 120}, true);
    world_.Frame(kFrame);
    // The bar runs from x 100 to 500, so x 200 is 100 / 400 = 0.25 of the range, which is 2.5 and
    // rounds up to 3.
    EXPECT_EQ(slider.Value(), 3);  // a quarter of the way, rounded
    // The pointer is now far past the right end at 500 but still held, so the slider keeps
    // following it and stops at its maximum.
    world_.GetInput().SetPointer(0, {900, 120}, true);
    world_.Frame(kFrame);
    EXPECT_EQ(slider.Value(), 10);
    // Releases the pointer so that the drags below start with a new press on the scroll view.
    world_.GetInput().SetPointer(0, {900, 120}, false);
    world_.Frame(kFrame);

    GameObject& view = Widget("View", {1000, 100, 300, 300});
    view.AddComponent<UiImage>();
    auto& scroll = view.AddComponent<ScrollView>();
    GameObject& content = world_.CreateObject("Content", &view.GetTransform());
    auto& rect = RectOf(content);
    // The content is pinned to the top edge of the view and is as wide as it, with its pivot at
    // the top. Its anchored y therefore tells how far it has scrolled up: 0 with the tops level,
    // and 900 - 300 = 600 with the bottoms level.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, 900};
    content.AddComponent<UiImage>();
    scroll.content = HandleOf(rect);
    world_.Frame(kFrame);
    // Pointer y grows downwards while anchored y grows upwards, so a negative dy raises the
    // content. Each drag goes on from where the last one ended: 200 + 1000 stops at 600, and 600 -
    // 2000 stops at 0. The pointer leaves the view on the long drags, and the content still
    // follows it.
    auto drag = [&](float dy) {
        world_.GetInput().SetPointer(0, {1100, 250}, true);
        world_.Frame(kFrame);
        world_.GetInput().SetPointer(0, {1100, 250 + dy}, true);
        world_.Frame(kFrame);
        world_.GetInput().SetPointer(0, {1100, 250 + dy}, false);
        world_.Frame(kFrame);
    };
    drag(-200);  // up: shows what lies below
    EXPECT_NEAR(rect.anchoredPosition.y, 200, 1e-3);
    drag(-1000);
    EXPECT_NEAR(rect.anchoredPosition.y, 600, 1e-3);  // the bottoms meet
    drag(2000);
    EXPECT_NEAR(rect.anchoredPosition.y, 0, 1e-3);  // the tops meet
}

TEST_F(UiTest, TextWrapsAtTheBoxWidthAndKeepsNewlines) {
    auto& label = Widget("Label", {0, 0, 300, 400}).AddComponent<Text>();
    label.fontSize = 24;
    label.SetText("one two three four five six seven eight nine ten");
    label.Layout(300, 400, 24);
    int wrapped = label.LineCount();
    // The exact number of lines depends on the width of the glyphs, so the test asks only for more
    // than one.
    EXPECT_GT(wrapped, 1);
    label.Layout(3000, 400, 24);
    EXPECT_EQ(label.LineCount(), 1);
    label.SetText("a\nb\n\nc");
    label.Layout(3000, 400, 24);
    // The empty line between the two newlines counts as a line too.
    EXPECT_EQ(label.LineCount(), 4);
    label.SetText("<color=#FF0000>red words</color> and plain");
    const auto& pieces = label.Layout(3000, 400, 24);
    // Each colour run becomes a piece of its own, even on one line. The assertion guards the
    // indexing below.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[0].color);
    EXPECT_FALSE(pieces[1].color);
    EXPECT_GT(pieces[1].offset.x, pieces[0].offset.x);
}

TEST_F(UiTest, TweenPlaysTheTransitionThatFitsAndRaisesItsEnd) {
    GameObject& window = Widget("Window", {0, 0, 800, 600});
    auto& group = window.AddComponent<CanvasGroup>();
    auto& tween = window.AddComponent<UiTween>();
    tween.introDuration = 0.5f;
    tween.exitDuration = 0.25f;
    tween.onIntroEnd.AddListener([this] { log_.push_back("intro end"); });
    tween.onExitEnd.AddListener([this] { log_.push_back("exit end"); });
    // Adding 0.5 rounds to the nearest frame, since a float product just under a whole number
    // would otherwise lose one.
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) {
            world_.Frame(0.01f);
        }
    };

    tween.Toggle();
    EXPECT_EQ(tween.State(), TweenState::Opening);
    // 0.45 s falls short of the 0.5 s intro, so no end may be raised yet; the next 0.1 s carries
    // the tween past it.
    run(0.45f);
    EXPECT_TRUE(log_.empty());
    EXPECT_GT(group.alpha, 0.5f);
    EXPECT_LT(window.GetTransform().LocalScale().x, 1);
    run(0.1f);
    EXPECT_EQ(log_, Events{"intro end"});
    EXPECT_EQ(group.alpha, 1);
    EXPECT_EQ(window.GetTransform().LocalScale(), (Vec3{1, 1, 1}));

    tween.Toggle();
    EXPECT_EQ(tween.State(), TweenState::Closing);
    run(0.3f);
    EXPECT_EQ(log_, (Events{"intro end", "exit end"}));
    EXPECT_EQ(group.alpha, 0);

    // Reversed half way: only the exit ends, sooner than a full exit would.
    log_.clear();
    // A quarter of a second opens the window half way. A full exit would take 0.25 s, so an end
    // within 0.15 s shows that closing starts from the point reached and not from fully open.
    tween.Toggle();
    run(0.25f);
    tween.Toggle();
    run(0.15f);
    EXPECT_EQ(log_, Events{"exit end"});

    // Disabled, it holds; a listener that removes every listener stops the others later.
    log_.clear();
    // Toggled while disabled, the tween makes no progress for a whole second, yet the request is
    // kept and plays once it is enabled.
    tween.SetEnabled(false);
    tween.Toggle();
    run(1);
    EXPECT_TRUE(log_.empty());
    // Added after the listener that writes to log_, so that one still runs the first time. The
    // removal happens while the event is being raised and has to leave that pass intact.
    tween.onIntroEnd.AddListener([&] { tween.onIntroEnd.RemoveAllListeners(); });
    tween.SetEnabled(true);
    run(1);
    EXPECT_EQ(log_, Events{"intro end"});
    tween.Toggle();
    run(1);
    tween.Toggle();
    run(1);
    // The last two toggles play an exit and then a second intro. Only the exit adds an entry,
    // because the intro's listeners are gone by then.
    EXPECT_EQ(log_, (Events{"intro end", "exit end"}));
}

}  // namespace
}  // namespace engine
