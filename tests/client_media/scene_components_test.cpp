/*
 * Runs small scene components in a bare world and checks their effect on the object they sit on.
 * Frames are stepped by hand at 20 ms, and a change to a field or key is followed by a frame,
 * because the keyboard and input components react while the world runs.
 */
#include <gtest/gtest.h>

#include "client/ui/alpha_object.h"
#include "client/ui/android_keyboard.h"
#include "client/ui/configure_layer.h"
#include "client/ui/fps_display.h"
#include "client/ui/input_field_fix.h"
#include "client/ui/rotate.h"
#include "engine/world.h"

namespace {

TEST(SceneComponents, InputFieldFixPutsBackTextEmptiedByTheKeyboard) {
    engine::World world;
    engine::GameObject& o = world.CreateObject("Field");
    auto& field = o.AddComponent<engine::InputField>();
    auto& fix = o.AddComponent<InputFieldFix>();
    field.SetText("Kakaro");
    // This frame lets the fix see the text. Without it there would be nothing to put back when the
    // field is emptied next.
    world.Frame(0.02f);
    field.SetText("");
    world.Frame(0.02f);
    EXPECT_EQ(field.GetText(), "Kakaro");
    field.SetText("K");
    world.Frame(0.02f);
    field.SetText("");
    world.Frame(0.02f);
    EXPECT_EQ(field.GetText(), "");  // one character may be erased
    field.SetText("Vegeta");
    world.Frame(0.02f);
    // An intended emptying: the remembered text has to go with the field's, or the next frame
    // would restore "Vegeta".
    fix.ResetInput();
    world.Frame(0.02f);
    EXPECT_EQ(field.GetText(), "");
    EXPECT_EQ(fix.lastText, "");
}

TEST(SceneComponents, AndroidKeyboardHandsOverTheTextOnceDone) {
    engine::World world;
    auto& keyboard = world.CreateObject("Chat").AddComponent<AndroidKeyboard>();
    std::vector<std::string> sent;
    keyboard.OpenKeyboard([&](const std::string& text) { sent.push_back(text); });
    EXPECT_TRUE(keyboard.IsChatOpened());
    world.GetInput().AppendText("oi");
    world.Frame(0.02f);
    EXPECT_TRUE(sent.empty());
    // The key is held for one frame and released for the next, and the text is expected after
    // both.
    world.GetInput().SetKey(engine::Key::Return, true);
    world.Frame(0.02f);
    world.GetInput().SetKey(engine::Key::Return, false);
    world.Frame(0.02f);
    EXPECT_EQ(sent, std::vector<std::string>{"oi"});
    EXPECT_FALSE(keyboard.IsChatOpened());

    // The same component opens again after a finished entry, with a new action.
    keyboard.OpenKeyboard([&](const std::string& text) { sent.push_back(text); });
    world.GetInput().SetKey(engine::Key::Escape, true);
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(sent.size(), 1u);  // cancelled: nothing sent, the chat closes
    EXPECT_FALSE(keyboard.IsChatOpened());
}

TEST(SceneComponents, AlphaLayerRotateAndFrameTime) {
    engine::World world;
    world.SetScreenSize({1000, 500});
    engine::GameObject& o = world.CreateObject("Thing");
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    sprite.SetColor({0.2f, 0.4f, 0.6f, 1});
    auto& alpha = o.AddComponent<AlphaObject>();
    o.AddComponent<ConfigureLayer>();
    o.AddComponent<Rotate>();
    auto& fps = o.AddComponent<FPSDisplay>();
    // Only the alpha may change, to 0.15; the three colour parts stay as they were set.
    alpha.SetAlpha();
    EXPECT_EQ(sprite.GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.15f}));
    alpha.ResetaAlpha();
    EXPECT_EQ(sprite.GetColor().a, 1);
    // 100 frames of 0.02 s make 2 s, in which the object turns 200 degrees, so 100 degrees a
    // second. That is below 360, so the angle has not wrapped. A 0.02 s frame also gives the 20.0
    // ms and 50 fps of the label.
    for (int i = 0; i < 100; ++i) {
        world.Frame(0.02f);
    }
    EXPECT_EQ(sprite.SortingOrder(), 25);
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 200, 0.01);
    EXPECT_NEAR(fps.deltaTime, 0.02f, 1e-4);
    ASSERT_TRUE(fps.Label());
    EXPECT_EQ(fps.Label()->GetText(), "20.0 ms (50 fps)");
    EXPECT_EQ(fps.Label()->fontSize, 10);
}

}  // namespace
