/*
 * Drives the consent scene with simulated pointer, keyboard and gamepad input, then checks the
 * stored answer, the panel on show, the focused control and the scene that follows. The fixture
 * wipes its data folder, provides storage to a World, loads the GDPR scene and runs one frame, so
 * a test starts with the question on screen. Click and Press advance the world themselves, which
 * lets a test read the outcome straight after them. The last test hands the same world to a
 * headless Application and measures pixels in the saved picture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "client/scenes/gdpr_scene.h"
#include "engine/application.h"
#include "engine/button.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/render_system.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/ui_system.h"
#include "engine/world.h"

namespace {

constexpr const char* kPrivacyUrl = "https://example.com/privacy";

class GdprSceneTest : public ::testing::Test {
protected:
    // The comma expression in storage_ removes what an earlier run with the same process id left
    // behind, before Storage gets the path. The process id in the name keeps test programs that
    // run at the same time apart.
    GdprSceneTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("skyfray-gdpr-" + std::to_string(::getpid()))),
          storage_((std::filesystem::remove_all(folder_), folder_ / "data")) {
        // Asset roots, storage, screen size and both scenes are set up before LoadSceneNow builds
        // the GDPR scene.
        engine::Resources::SetRoots({SKYFRAY_SOURCE_ASSETS_DIR});
        world_.Provide(storage_);
        world_.SetScreenSize({1920, 1080});
        // One object is enough here, as the tests read just the name of the active scene.
        world_.RegisterScene("Start", 1, [](engine::World& w) { w.CreateObject("Start"); });
        world_.RegisterScene("GDPR", 3,
                             [](engine::World& w) { scenes::BuildGdprScene(w, kPrivacyUrl); });
        world_.LoadSceneNow(3);
        world_.Frame(0.02f);
    }
    ~GdprSceneTest() override { std::filesystem::remove_all(folder_); }

    // Finds a button by its object name and clicks the middle of its rectangle, so whatever covers
    // that point gets the press instead. A failed ASSERT_TRUE leaves this helper but not the
    // calling test.
    void Click(const char* buttonName) {
        engine::GameObject* button = world_.Find(buttonName);
        ASSERT_TRUE(button) << buttonName;
        world_.Frame(0.02f);  // laid out, as it would be once drawn
        engine::Rect r = button->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // Down in one frame and up in the next, so the UI sees both halves of the click.
        world_.GetInput().SetPointer(0, centre, true);
        world_.Frame(0.02f);
        world_.GetInput().SetPointer(0, centre, false);
        world_.Frame(0.02f);
    }
    void Press(engine::Key key) {
        world_.GetInput().SetKey(key, true);
        world_.Frame(0.02f);
        world_.GetInput().SetKey(key, false);
        world_.Frame(0.02f);
    }
    void Press(engine::GamepadButton button) {
        world_.GetInput().SetGamepadButton(0, button, true);
        world_.Frame(0.02f);
        world_.GetInput().SetGamepadButton(0, button, false);
        world_.Frame(0.02f);
    }
    // Gives "none" when nothing has the focus, so a comparison fails with a readable name instead
    // of following a null pointer.
    std::string Focused() {
        engine::Selectable* s = engine::UiSystem::Of(world_).Navigation().Focused();
        return s ? s->GetGameObject().Name() : "none";
    }
    // Runs with a PATH on which no program opens addresses.
    void WithoutABrowser(const std::function<void()>& steps) {
        std::filesystem::create_directories(folder_ / "empty");
        // A missing PATH is read as empty, because a std::string must not be built from a null
        // pointer. The environment belongs to the whole process, so the old value is put back
        // after the steps for the tests that follow.
        std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (folder_ / "empty").c_str(), 1);
        steps();
        ::setenv("PATH", path.c_str(), 1);
    }
    // The tests take a panel as hidden when Find does not return it.
    bool Active(const char* name) const { return world_.Find(name) != nullptr; }
    engine::PlainPreferences& Plain() { return storage_.Plain(); }

    // The order matters: storage_ is built from folder_, and world_, which is given storage_, is
    // destroyed before it.
    std::filesystem::path folder_;
    engine::Storage storage_;
    engine::World world_;
};

TEST_F(GdprSceneTest, ConsentIsStoredAndConfirmedThenCloseGoesToTheStartScene) {
    ASSERT_TRUE(Active("Main Panel"));
    EXPECT_FALSE(Active("Consent Panel"));
    Click("Consent Button");
    // Both answers set result_gdpr to 1; result_gdpr_sdk tells them apart, with 1 for consent and
    // 0 for refusal.
    EXPECT_EQ(Plain().GetInt("result_gdpr"), 1);
    EXPECT_EQ(Plain().GetInt("result_gdpr_sdk", -1), 1);
    EXPECT_FALSE(Active("Main Panel"));
    EXPECT_TRUE(Active("Consent Panel"));
    EXPECT_FALSE(Active("Refuse Panel"));
    Click("Close Button");
    EXPECT_EQ(world_.ActiveScene().name, "Start");
}

TEST_F(GdprSceneTest, RefusalIsStoredAndConfirmed) {
    Click("Refuse Button");
    EXPECT_EQ(Plain().GetInt("result_gdpr"), 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Plain().GetInt("result_gdpr_sdk", -1), 0);
    EXPECT_TRUE(Active("Refuse Panel"));
    EXPECT_FALSE(Active("Consent Panel"));
}

// Puts a script named xdg-open at the front of PATH. It writes its first argument to a file, so
// the test can read which address would have been opened.
TEST_F(GdprSceneTest, ThePrivacyButtonOpensTheAddress) {
    auto log = folder_ / "opened.txt";
    auto script = folder_ / "xdg-open";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable and run.
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << log.string() << "'\n";
    ::chmod(script.c_str(), 0755);
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder_.string() + ":" + path).c_str(), 1);
    Click("Privacy Button");
    std::string opened;
    // The script may still be running when Click returns, so the file is polled for up to 200
    // times 10 ms, about 2 seconds. Until the file has text, the read leaves the string empty and
    // the loop goes on.
    for (int i = 0; i < 200 && opened.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(log) >> opened;
    }
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(opened, kPrivacyUrl);
    EXPECT_TRUE(Active("Main Panel"));
}

TEST_F(GdprSceneTest, TheKeyboardAnswersAndGoesOn) {
    Press(engine::Key::Down);  // the first key shows the focus
    EXPECT_EQ(Focused(), "Privacy Button");
    Press(engine::Key::Down);
    EXPECT_EQ(Focused(), "Refuse Button");
    Press(engine::Key::Right);
    EXPECT_EQ(Focused(), "Consent Button");
    Press(engine::Key::Return);
    EXPECT_EQ(Plain().GetInt("result_gdpr_sdk", -1), 1);
    ASSERT_TRUE(Active("Consent Panel"));
    EXPECT_EQ(Focused(), "Close Button");  // the focus follows into the confirmation
    Press(engine::Key::Return);
    EXPECT_EQ(world_.ActiveScene().name, "Start");
}

TEST_F(GdprSceneTest, ThePadRefusesAndBGoesOnFromTheConfirmation) {
    // This press just brings up the focus, as the first Down does in the keyboard test, so one
    // step down then reaches the Refuse Button.
    Press(engine::GamepadButton::A);
    Press(engine::GamepadButton::DpadDown);
    EXPECT_EQ(Focused(), "Refuse Button");
    Press(engine::GamepadButton::A);
    EXPECT_EQ(Plain().GetInt("result_gdpr_sdk", -1), 0);
    ASSERT_TRUE(Active("Refuse Panel"));
    // On the confirmation B does the same as the Close Button.
    Press(engine::GamepadButton::B);
    EXPECT_EQ(world_.ActiveScene().name, "Start");
}

TEST_F(GdprSceneTest, EscapeOnTheQuestionLeavesWithoutAnAnswer) {
    Press(engine::Key::Escape);
    EXPECT_TRUE(world_.QuitRequested());
    // Nothing is stored, so leaving this way does not count as a refusal.
    EXPECT_EQ(Plain().GetInt("result_gdpr", -1), -1);
}

TEST_F(GdprSceneTest, WithoutABrowserThePolicyAddressShowsInANoticeThatCoversTheQuestion) {
    ASSERT_FALSE(Active("Privacy Notice"));
    WithoutABrowser([&] { Click("Privacy Button"); });
    ASSERT_TRUE(Active("Privacy Notice"));
    auto* address = world_.Find("Address")->GetComponent<engine::InputField>();
    EXPECT_EQ(address->GetText(), kPrivacyUrl);
    // The address cannot be edited but still takes the focus, as the Tab round below shows.
    EXPECT_TRUE(address->readOnly);
    Click("Consent Button");  // under the notice: the press lands on its shade
    EXPECT_EQ(Plain().GetInt("result_gdpr", -1), -1);

    // The keys reach the notice only: its address, then its two buttons.
    std::vector<std::string> visited;
    // Four presses for three stops: the fourth shows that the round starts again at the address
    // and does not slip to the buttons underneath.
    for (int i = 0; i < 4; ++i) {
        Press(engine::Key::Tab);
        visited.push_back(Focused());
    }
    EXPECT_EQ(visited,
              (std::vector<std::string>{"Address", "Copy Button", "Back Button", "Address"}));
    // With the notice open Escape closes just the notice; on the bare question the same key asks
    // to quit.
    Press(engine::Key::Escape);
    EXPECT_FALSE(Active("Privacy Notice"));
    EXPECT_TRUE(Active("Main Panel"));
    EXPECT_FALSE(world_.QuitRequested());

    // Opened a second time to check the other way out, the Back Button.
    WithoutABrowser([&] { Click("Privacy Button"); });
    Click("Back Button");
    EXPECT_FALSE(Active("Privacy Notice"));
}

TEST_F(GdprSceneTest, AHeadlessPictureShowsTheTextAndBothAnswers) {
    engine::ApplicationOptions options;
    options.mode = engine::WindowMode::Headless;
    options.width = 1280;
    options.height = 720;
    // The picture is scheduled for frame 2, so the run has to last beyond that frame.
    options.frameLimit = 3;
    options.fixedFrameSeconds = 1.0f / 60;
    engine::Application app(world_, options);
    engine::PresentWorld(app, world_);
    app.ScheduleScreenshot(folder_ / "gdpr.png", 2);
    app.Run();
    auto shot = engine::LoadImageFile(folder_ / "gdpr.png");
    ASSERT_TRUE(shot);
    // Reads the pixel at a fraction of the object's rectangle. With x 400 and width 200, an fx of
    // 0.03 gives column 406. The rectangle is looked up after Run, so it fits the 1280x720 picture
    // and not the 1920x1080 the fixture began with.
    auto inside = [&](const char* name, float fx, float fy) {
        engine::Rect r = world_.Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
        return shot->At(static_cast<int>(r.x + r.width * fx),
                        static_cast<int>(r.y + r.height * fy));
    };
    // Counts nearly white pixels inside the rectangle, a measure of whether its text was drawn
    // that does not depend on exact glyph shapes.
    auto bright = [&](const char* name) {
        engine::Rect r = world_.Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
        int count = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                engine::Color32 p = shot->At(x, y);
                if (p.r > 200 && p.g > 200 && p.b > 200) ++count;
            }
        }
        return count;
    };
    // Close to the left edge at half height, the sample shows the button's own colour and not its
    // label.
    engine::Color32 consent = inside("Consent Button", 0.03f, 0.5f);
    engine::Color32 refuse = inside("Refuse Button", 0.03f, 0.5f);
    EXPECT_GT(consent.g, consent.r + 60);  // green
    EXPECT_NEAR(refuse.r, refuse.b, 40);   // grey
    EXPECT_GT(bright("Message"), 2000);    // several lines of white text
    EXPECT_GT(bright("Consent Button"), 100);
    EXPECT_GT(bright("Refuse Button"), 100);
}

}  // namespace
