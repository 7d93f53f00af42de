// The sign-in scene against a real skyfray-web: the version check, the online account's
// registration and sign-in, a taken name, the offline way with the service down, and what a
// second sign-in on the same device asks.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "client/scenes/cadastro_scene.h"
#include "client/web/login_manager.h"
#include "log_capture.h"
#include "signin_fixture.h"

namespace {

using ::testing::HasSubstr;

// Adds the scene under test to the sign-in fixture, with a Game scene of a single object, which is
// enough to see that the sign-in has moved on. A test loads the scene, waits for a notice by its
// title, then clicks or types. The waiting is needed because the answers come from a running
// service.
class CadastroSceneTest : public testsupport::SignInFixture {
protected:
    CadastroSceneTest() {
        // The builder reads game_ and settings_ at each load, so a test can change them and call
        // Load again to start a sign-in under the new values.
        ui_.world.RegisterScene("Cadastro", 4, [this](engine::World& w) {
            scenes::BuildCadastroScene(w, game_, settings_);
        });
        ui_.world.RegisterScene("Game", 5, [](engine::World& w) { w.CreateObject("Game"); });
    }
    void Load() { ui_.world.LoadSceneNow(4); }
    bool InTheMainMenu() {
        return RunUntil([&] { return ui_.world.ActiveScene().name == "Game"; });
    }
    std::string StoredAccount() { return app_.storage_.Encrypted().GetString("onlineAccount"); }
    // What the service holds for that account.
    nlohmann::json ProfileOf(const std::string& account) {
        // With exceptions turned off, a reply that is not JSON parses to a discarded value instead
        // of throwing. Each call is a new sign-in at the service, so the result is what the
        // service holds now.
        return nlohmann::json::parse(Post("/signin", {{"userId", account}, {"gameId", "1"}}),
                                     nullptr, false);
    }
};

TEST_F(CadastroSceneTest, ANewOnlineAccountRegistersItsNicknameAndSignsIn) {
    LogCapture log;
    // At trace level even the finest messages reach the capture, so the check for the account id
    // below covers them too.
    spdlog::set_level(spdlog::level::trace);
    Load();
    ASSERT_TRUE(NoticeShows("Online account"));
    EXPECT_EQ(NoticeText(), "Do you want connect with online account?");
    EXPECT_EQ(Caption("Notice Close Button"), "Offline");
    EXPECT_EQ(Caption("Notice Confirm Button"), "Online account");
    ui_.Click("Notice Confirm Button");

    ASSERT_TRUE(NoticeShows("Register"));
    EXPECT_EQ(NoticeText(), "Choose online account nickname");
    EXPECT_FALSE(Usable("Notice Confirm Button")) << "an empty nickname cannot be sent";
    TypeNickname("Ka");
    EXPECT_FALSE(Usable("Notice Confirm Button")) << "shorter than the shortest";
    // Typing adds to the two letters already there, so the field now holds Kaio. The confirm
    // button follows the text as it changes.
    ui_.Type("io");
    EXPECT_TRUE(Usable("Notice Confirm Button"));
    ui_.Click("Notice Confirm Button");

    ASSERT_TRUE(NoticeShows("Sucess", "Lets play Kaio!"));
    const std::string account = StoredAccount();
    EXPECT_EQ(account.size(), 32u) << "128 bits in hex";
    // Finding no character outside the set gives npos, so this holds only for lower-case hex
    // digits.
    EXPECT_EQ(account.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(ProfileOf(account)["userName"], "Kaio") << "registered under the account";
    EXPECT_EQ(social_->Name(), "Kaio");
    // An assert, since the next check reads the value inside the optional.
    ASSERT_TRUE(social_->UserId().has_value());
    EXPECT_EQ(*social_->UserId(), account);
    ASSERT_NE(social_->Info(), nullptr);
    EXPECT_EQ(social_->Info()->userP, ProfileOf(account)["userP"].get<int>())
        << "the profile is the one the second sign-in returned";
    EXPECT_FALSE(app_.storage_.Plain().HasKey(LoginManager::kUserNameKey))
        << "an online player keeps no offline nickname";
    // This also shows that the capture works: on an empty log the check for the absent account id
    // would pass without proving anything.
    EXPECT_TRUE(log.Contains("online account: authenticated true"));
    EXPECT_FALSE(log.Contains(account)) << "the account id is a secret";
    ui_.Click("Notice Confirm Button");
    EXPECT_TRUE(InTheMainMenu());
}

TEST_F(CadastroSceneTest, ATakenNameIsRefusedUntilAFreeOneIsChosen) {
    // Another account takes the name directly at the service before the scene loads. The reply is
    // asserted because, had this failed, Kaio would be free and the refusals below would not come.
    ASSERT_THAT(Post("/register", {{"userName", "Kaio"},
                                   {"userId", "00000000000000000000000000000001"},
                                   {"gameId", "1"}}),
                HasSubstr("\"type\":2"));
    Load();
    ASSERT_TRUE(NoticeShows("Online account"));
    ui_.Click("Notice Confirm Button");
    // The second name differs only in case, so names have to be compared without regard to it.
    // Confirming the error leads back to the prompt, which is why each pass starts by waiting for
    // Register.
    for (const char* taken : {"Kaio", "kaio"}) {
        ASSERT_TRUE(NoticeShows("Register"));
        TypeNickname(taken);
        ui_.Click("Notice Confirm Button");
        ASSERT_TRUE(NoticeShows("Error")) << taken;
        EXPECT_EQ(NoticeText(), "Name in use, try another");
        EXPECT_FALSE(ui_.Shown("Notice Close Button"));
        ui_.Click("Notice Confirm Button");
    }
    ASSERT_TRUE(NoticeShows("Register"));
    TypeNickname("Vee");
    ui_.Click("Notice Confirm Button");
    ASSERT_TRUE(NoticeShows("Sucess", "Lets play Vee!"));
}

TEST_F(CadastroSceneTest, AKnownAccountSignsInWithoutAPrompt) {
    const std::string account = "0123456789abcdef0123456789abcdef";
    ASSERT_THAT(Post("/register", {{"userName", "Rena"}, {"userId", account}, {"gameId", "1"}}),
                HasSubstr("\"type\":2"));
    // Stored before the load, under the key that StoredAccount reads, and already registered at
    // the service. The first question is still asked; only the nickname prompt is left out.
    app_.storage_.Encrypted().SetString("onlineAccount", account);
    Load();
    ASSERT_TRUE(NoticeShows("Online account"));
    ui_.Click("Notice Confirm Button");
    ASSERT_TRUE(NoticeShows("Sucess", "Lets play Rena!"));
    EXPECT_EQ(StoredAccount(), account) << "the account is kept, not drawn again";
}

TEST_F(CadastroSceneTest, WithTheServiceDownTheOfflineWayKeepsANicknameOnTheDevice) {
    Load();
    ASSERT_TRUE(NoticeShows("Online account"));
    ui_.Click("Notice Confirm Button");  // the version check passed; the service goes now
    service_->Stop();
    ASSERT_TRUE(RunUntil([&] { return NoticeTitle() == "Fail"; }));
    ui_.Run(0.5f);
    EXPECT_EQ(NoticeText(), "Fail on connect to online account");
    EXPECT_FALSE(ui_.Shown("Notice Confirm Button"));
    EXPECT_EQ(Caption("Notice Close Button"), "Offline");
    EXPECT_FALSE(account_->IsAuthenticated());
    // On this notice the close button is the way into offline play, not a way out of the sign-in.
    ui_.Click("Notice Close Button");

    ASSERT_TRUE(NoticeShows("Register"));
    EXPECT_EQ(NoticeText(), "Choose a new nickname");
    TypeNickname("Ana");
    ui_.Click("Notice Confirm Button");
    ASSERT_TRUE(NoticeShows("Sucess", "Lets play Ana!"));
    // A first offline nickname goes to the plain store; the end of this test follows it into the
    // encrypted one.
    EXPECT_EQ(app_.storage_.Plain().GetString(LoginManager::kUserNameKey), "Ana");
    EXPECT_EQ(social_->Name(), "Ana");
    EXPECT_FALSE(social_->UserId().has_value()) << "an offline player has no account id";
    ui_.Click("Notice Confirm Button");
    ASSERT_TRUE(InTheMainMenu());

    // The next sign-in (the version check needs the service) asks nothing more offline, and
    // the nickname moves into the encrypted store on that read.
    service_ = std::make_unique<web_test::ServiceProcess>(folder_.Path() / "web.sqlite",
                                                          web_test::TestConfig());
    // The restarted service may listen at another address, so the client has to be pointed at it
    // before the scene asks for the version.
    PointAt(service_->BaseUrl());
    Load();
    ASSERT_TRUE(NoticeShows("Online account"));
    ui_.Click("Notice Close Button");
    ASSERT_TRUE(NoticeShows("Sucess", "Lets play Ana!"));
    // Both stores are checked, since a copy that left the old entry behind would still pass the
    // second check.
    EXPECT_FALSE(app_.storage_.Plain().HasKey(LoginManager::kUserNameKey));
    EXPECT_EQ(app_.storage_.Encrypted().GetString(LoginManager::kUserNameKey), "Ana");
}

TEST_F(CadastroSceneTest, AServiceDownFromTheStartStillLeadsToTheOfflineWay) {
    // Here the version check itself already fails. It lets the player through, and the failure is
    // shown only once the online account is chosen.
    service_->Stop();
    Load();
    ASSERT_TRUE(NoticeShows("Online account")) << "a version that cannot be asked is no update";
    ui_.Click("Notice Confirm Button");
    ASSERT_TRUE(NoticeShows("Fail"));
    ui_.Click("Notice Close Button");
    ASSERT_TRUE(NoticeShows("Register", "Choose a new nickname"));
    TypeNickname("Ana");
    ui_.Click("Notice Confirm Button");
    ASSERT_TRUE(NoticeShows("Sucess", "Lets play Ana!"));
}

TEST_F(CadastroSceneTest, ClosingTheOfflinePromptAsksTheFirstQuestionAgain) {
    Load();
    ASSERT_TRUE(NoticeShows("Online account"));
    ui_.Click("Notice Close Button");
    ASSERT_TRUE(NoticeShows("Register"));
    // Closing the prompt without a name must not leave the player with no notice to answer.
    ui_.Click("Notice Close Button");
    ASSERT_TRUE(NoticeShows("Online account"));
    // The nickname prompt shares this button and can lock it, so the first question has to unlock
    // it again.
    EXPECT_TRUE(Usable("Notice Confirm Button")) << "the online account can still be chosen";
}

TEST_F(CadastroSceneTest, TheVersionCheckSaysSoOnlyWhileItKeepsThePlayerWaiting) {
    // A version service that answers once its notice has been seen (or after ten seconds).
    std::atomic<bool> seen = false;
    httplib::Server slow;
    // The handler runs on a thread of the server and reads seen while the test's thread writes it,
    // hence the atomic.
    slow.Get("/version", [&seen](const httplib::Request&, httplib::Response& response) {
        for (int wait = 0; wait < 1000 && !seen; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // This has to be a version the game accepts. With another one the scene would show its
        // Error notice, and the loop below would wait in vain for the online account.
        response.set_content("0.1.0", "text/plain");
    });
    // Declared after the server and the flag, so it is destroyed before them, while both still
    // exist.
    testsupport::ServingThread serving(slow);
    settings_.checkingNoticeSeconds = 2;  // 120 frames: room for a loaded machine's answer
    struct Case {
        const char* name;
        std::string versionUrl;
        std::vector<std::string> titles;  // the notices shown, in order
    };
    // Built before the loop changes game_.gameURLInfo, so the first case keeps the address of the
    // real service.
    const std::vector<Case> cases{
        {"a quick answer", game_.gameURLInfo, {"Online account"}},
        {"a slow answer", serving.Url("/version"), {"Checking info", "Online account"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_.gameURLInfo = c.versionUrl;
        Load();
        std::vector<std::string> titles;
        ASSERT_TRUE(RunUntil([&] {
            const std::string title = NoticeTitle();
            // This runs again and again while a notice is up, so a title is added only when it
            // differs from the last one. Moments without a title are skipped, and a notice seen
            // thirty times is listed once.
            if (!title.empty() && (titles.empty() || titles.back() != title))
                titles.push_back(title);
            // Once set it stays set, even after the title has moved on. Setting it lets the slow
            // answer go, so the notice is sure to have been seen first.
            seen = title == "Checking info" || seen;
            return title == "Online account";
        }));
        EXPECT_EQ(titles, c.titles);
    }
    // Frees a handler that may still be waiting, so that ending the server does not have to sit
    // out the rest of the ten seconds.
    seen = true;
}

TEST_F(CadastroSceneTest, AnOutdatedGameIsSentToItsDownloadPage) {
    struct Case {
        const char* name;
        std::string version;
    };
    // An empty answer counts as an outdated game, unlike a service that cannot be reached, which
    // lets the player go on.
    for (const Case& c : {Case{"another version", "0.2.0"}, Case{"no version", ""}}) {
        SCOPED_TRACE(c.name);
        ServiceTexts(c.version, "7");
        Load();
        ASSERT_TRUE(NoticeShows("Error"));
        EXPECT_EQ(NoticeText(),
                  "The game has been updated, a new version should be available in the app "
                  "store soon.");
        // Without a close button there is no way past this notice into the game.
        EXPECT_FALSE(ui_.Shown("Notice Close Button"));
        const std::string opened = OpenedByTheButton("Notice Confirm Button");
        // The app's id follows the configured page directly, with nothing put between them, so
        // downloadPage has to end in a form that the id can be joined to.
        EXPECT_EQ(opened, game_.webAddresses.downloadPage + "org.skyfray.game");
        EXPECT_EQ(NoticeTitle(), "Error") << "the notice stays open";
    }
}

TEST_F(CadastroSceneTest, WithoutABrowserTheDownloadPageIsShown) {
    ServiceTexts("0.2.0", "7");
    Load();
    ASSERT_TRUE(NoticeShows("Error"));
    // The click has to happen inside the call, which is the span in which no browser is available.
    // The address then has to appear in the notice itself.
    WithoutABrowser([&] { ui_.Click("Notice Confirm Button"); });
    EXPECT_THAT(NoticeText(), HasSubstr(game_.webAddresses.downloadPage + "org.skyfray.game"));
}

}  // namespace
