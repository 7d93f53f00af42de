// The start screen against a real skyfray-web (or none): the version number that goes on, the
// package that leads elsewhere, another version, and a service that is down or has nothing to
// say, which is asked again after a growing pause while the screen says why.
#include <gmock/gmock.h>

#include <atomic>

#include "client/scenes/start_scene.h"
#include "client/web/download_infos.h"
#include "engine/ui_tween.h"
#include "signin_fixture.h"

namespace {

using ::testing::HasSubstr;

// Registers the real start scene and an empty "Cadastro" to follow it, so that moving on can be
// told from the scene's name alone. Nothing is loaded in the constructor: a test first sets the
// service's texts, the addresses and the pauses, then calls Load().
class StartSceneTest : public testsupport::SignInFixture {
protected:
    StartSceneTest() {
        ui_.world.RegisterScene(
            "Start", 1, [this](engine::World& w) { scenes::BuildStartScene(w, game_, settings_); });
        ui_.world.RegisterScene("Cadastro", 4,
                                [](engine::World& w) { w.CreateObject("Cadastro"); });
    }
    void Load() { ui_.world.LoadSceneNow(1); }
    std::string Scene() { return ui_.world.ActiveScene().name; }
    std::string Label() { return Text("Download Info"); }
    std::string Text(const std::string& box) {
        engine::GameObject* object = ui_.world.Find(box);
        engine::Text* text = object ? object->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // Neither the canvas nor the component is checked for null, so call it only while the start
    // scene is active.
    DownloadInfos& Start() {
        return *ui_.world.Find("Start Canvas")->GetComponent<DownloadInfos>();
    }
    bool PanelShown() { return ui_.Shown("Information Panel"); }
};

// The fixture sets the build's version to 7 and the service's information to "7"; this match lets
// the scene go on.
TEST_F(StartSceneTest, ThisBuildsVersionGoesOnToTheSignInScene) {
    Load();
    EXPECT_FALSE(PanelShown());
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Cadastro"; }));
}

TEST_F(StartSceneTest, APackageNameShowsThePanelToThatGamesDownloadPage) {
    // The information is a name here instead of a number. Its space is what tests the escaping, as
    // it must arrive as %20.
    ServiceTexts("0.1.0", "com.example.next game");
    Load();
    ASSERT_TRUE(RunUntil([&] { return PanelShown(); }));
    // Gives the panel time to finish opening before its button is clicked.
    ui_.Run(0.5f);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Text("Information Text"), "This game has a successor: download it to keep playing.");
    EXPECT_EQ(OpenedByTheButton("Download Button"),
              game_.webAddresses.downloadPage + "com.example.next%20game")
        << "the package, from the service, is escaped";
    // Two more seconds of frames, so that a late move to the sign-in scene would be noticed.
    ui_.Run(2);
    EXPECT_EQ(Scene(), "Start");
}

TEST_F(StartSceneTest, AnotherVersionSaysSoAndOffersThisGamesDownloadPage) {
    // 8 against the build's 7: a number that differs asks for an update.
    ServiceTexts("0.1.0", "8");
    Load();
    ASSERT_TRUE(RunUntil([&] { return PanelShown(); }));
    ui_.Run(0.5f);
    EXPECT_EQ(Label(), "A new version is available");
    EXPECT_EQ(Text("Information Text"), "Download the new version to keep playing.");
    // The package is this game's own bundle, "org", ".skyfray" and ".game" joined, and not
    // something the service sent.
    EXPECT_EQ(OpenedByTheButton("Download Button"),
              game_.webAddresses.downloadPage + "org.skyfray.game");
    EXPECT_EQ(Scene(), "Start");
}

TEST_F(StartSceneTest, TheWaitingTextsFollowOneAnotherInOrder) {
    // A listener that takes the connection and never answers keeps the download waiting.
    // It waits for the test's end, however slowly a loaded machine runs the frames.
    httplib::Server silent;
    // Atomic because the server's thread reads it while the test's thread sets it. It is declared
    // before the serving thread, so it outlives the handler that refers to it.
    std::atomic<bool> done = false;
    silent.Get("/info", [&done](const httplib::Request&, httplib::Response&) {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    testsupport::ServingThread serving(silent);
    game_.webAddresses.downloadInfo = serving.Url("/info");
    settings_.waitingSeconds = 0.25f;
    Load();
    ui_.world.Frame(testsupport::UiDriver::kFrame);  // the screen starts
    std::vector<std::string> shown;
    // A text lasts 0.25 s, or 15 frames, so 85 frames hold five changes, at about 15, 30, 45, 60
    // and 75. That makes six texts: the four of the cycle and the first two again. The sixth
    // change, near frame 90, stays out of reach.
    for (int frame = 0; frame < 85; ++frame) {
        if (shown.empty() || shown.back() != Label()) shown.push_back(Label());
        ui_.world.Frame(testsupport::UiDriver::kFrame);
    }
    // Must be set before the serving thread is destroyed: the destructor joins it, and the handler
    // loops until this flag is true.
    done = true;
    EXPECT_THAT(shown,
                ::testing::ElementsAre("Connecting to the server", "Connecting to the server.",
                                       "Connecting to the server..", "Connecting to the server...",
                                       "Connecting to the server", "Connecting to the server."));
}

TEST_F(StartSceneTest, AServiceThatIsDownIsAskedAgainAfterAGrowingPause) {
    // Kept so that the service can come back later in the test.
    const std::string service = game_.webAddresses.downloadInfo;
    game_.webAddresses.downloadInfo = NobodyThere() + "/info";
    Load();
    std::vector<float> pauses;
    for (int failure = 0; failure < 4; ++failure) {
        ASSERT_TRUE(RunUntil([&] { return Label().find("Trying again") != std::string::npos; }));
        EXPECT_THAT(Label(), HasSubstr("The server cannot be reached."));
        EXPECT_TRUE(Usable("Offline Button"));
        pauses.push_back(Start().RetryPause());
        ui_.Run(pauses.back() / 2 + 0.01f);  // skips the rest of this failure's pause
        // Waits for the label to change as the next attempt begins. Otherwise the next round would
        // match the same failure again and record its pause twice.
        RunUntil([&] { return Label().find("Trying again") == std::string::npos; });
    }
    // The starting second does not appear, because the pause is already doubled to 2 when the
    // first failure shows. It then doubles to 4, where longestRetrySeconds holds it.
    EXPECT_THAT(pauses, ::testing::ElementsAre(2, 4, 4, 4)) << "from 1 s, doubling, up to 4 s";
    // Set on the running component, so the next attempt uses it without loading the scene again.
    Start().URL = service;  // the service is back
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Cadastro"; }));
}

TEST_F(StartSceneTest, WithoutTheServerThePlayerMayGoOnOffline) {
    game_.webAddresses.downloadInfo = NobodyThere() + "/info";
    Load();
    EXPECT_FALSE(ui_.Shown("Offline Button")) << "not before the server failed to answer";
    // Usable is false while the button is missing as well as while it is locked, so this waits for
    // both to end.
    ASSERT_TRUE(RunUntil([&] { return Usable("Offline Button"); }));
    EXPECT_EQ(Caption("Offline Button"), "Play offline");
    ui_.Click("Offline Button");
    EXPECT_TRUE(RunUntil([&] { return Scene() == "Cadastro"; }));
}

TEST_F(StartSceneTest, AServiceWithoutStartUpInformationIsAskedAgainToo) {
    // The service answers, but with an empty text. That leads to a retry as a failed connection
    // does, with another message and no offline button.
    ServiceTexts("0.1.0", "");
    Load();
    ASSERT_TRUE(RunUntil([&] { return Label().find("Trying again") != std::string::npos; }));
    EXPECT_THAT(Label(), HasSubstr("no start-up information"));
    EXPECT_FALSE(ui_.Shown("Offline Button")) << "the server is there, with nothing to say";
    // Changed while the screen is waiting: the next attempt must pick up the new text by itself.
    ServiceTexts("0.1.0", "7");
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Cadastro"; }));
}

}  // namespace
