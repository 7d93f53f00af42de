// The road from launch to a match as a newcomer takes it, by the skyfray program driven with
// input scripts that press buttons by their labels, against a real skyfray-web and a real
// skyfray-server on free loopback ports: consent, the start screen's version check, the sign-in
// with a new online account and a chosen nickname, the main menu, the server window, the room
// creation wizard and the arena entered; then the same data folder again, which signs straight in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <httplib.h>

#include "engine/image.h"
#include "engine/storage.h"
#include "support/run_command.h"
#include "support/server_process.h"
#include "web_test_support/service_process.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// {shots} is the folder of the pictures.
constexpr const char* kNewcomer =
    R"(# consent, start screen, a new online account with a new nickname
2 wait I agree
2 screenshot {shots}/consent.png
2 click I agree
3 wait Continue
3 click Continue
4 wait Online account
4 screenshot {shots}/ask.png
5 click Online account
6 wait Notice Field
6 click Notice Field
7 type {name}
8 wait Notice Confirm Button
8 screenshot {shots}/nickname.png
8 click Notice Confirm Button
9 wait Notice Confirm Button
9 screenshot {shots}/welcome.png
10 click Notice Confirm Button
)";

// From the main menu on, after kNewcomer.
constexpr const char* kIntoTheArena =
    R"(# the main menu, the server window, the wizard's three steps; each picture once its window is
# in, a frame before the click that closes it
11 wait Play
41 screenshot {shots}/menu.png
42 click Play
43 wait Server Slot 1
73 screenshot {shots}/server.png
74 click Server Slot 1
75 wait Create a room
105 screenshot {shots}/play-options.png
106 click Create a room
107 wait Room Form Field 1
107 click Room Form Field 1
108 type Kaio's room
138 screenshot {shots}/room-info.png
139 click Room Form Apply Button
140 wait Room Choice Apply Button
170 screenshot {shots}/room-config.png
171 click Room Choice Apply Button
172 wait Room Choice Slot 1
202 screenshot {shots}/map.png
203 click Room Choice Slot 1
204 wait Room Form Apply Button
234 screenshot {shots}/room-options.png
235 click Room Form Apply Button
# the arena: its scene loads, enters the room's group and offers the fight
236 wait Spawn Button
266 screenshot {shots}/arena.png
267 quit
)";

// The numbers of kNewcomer end at 10 and those of kIntoTheArena begin at 11, so the joined text
// keeps rising. A step added to the first part must stay within that limit, and kServerDown relies
// on it too.
const std::string kFirstRun = std::string(kNewcomer) + kIntoTheArena;

// With nobody answering on the game server's port: a notice in the server window, and the
// menu's other buttons still work.
constexpr const char* kServerDown = R"(# after kNewcomer
11 wait Play
11 click Play
12 wait Server Slot 1
12 click Server Slot 1
# pressable again once the attempt has failed
13 wait Server Slot 1
43 screenshot {shots}/server-down.png
44 click Server Close Button
45 wait Settings
45 click Settings
46 wait Settings Close Button
76 screenshot {shots}/settings.png
77 click Settings Close Button
78 wait Quit
78 quit
)";

// Every picture of the first run.
constexpr const char* kFirstRunShots[] = {"consent.png",      "ask.png",          "nickname.png",
                                          "welcome.png",      "menu.png",         "server.png",
                                          "play-options.png", "room-info.png",    "room-config.png",
                                          "map.png",          "room-options.png", "arena.png"};

// Works only on a data folder that the first run has filled, since it waits for the sign-in choice
// straight away. The 60 frames before quit leave time for the Game scene, which the test looks for
// in the output.
constexpr const char* kSecondRun = R"(# the same device: no consent, no nickname prompt
2 wait Online account
2 click Online account
3 wait Notice Confirm Button
3 screenshot {shots}/welcome-again.png
4 click Notice Confirm Button
64 quit
)";

// Chooses Online account although the service is down, so that the failure notice and its Offline
// button are covered as well. The name typed here is the one the test later finds in the
// preferences.
constexpr const char* kOfflineRun = R"(# no web service: on offline, a nickname kept on the device
2 wait I agree
2 click I agree
3 wait Continue
3 click Continue
4 wait Play offline
4 screenshot {shots}/unreachable.png
5 click Play offline
6 wait Online account
6 click Online account
7 wait Offline
7 screenshot {shots}/fail.png
8 click Offline
9 wait Notice Field
9 click Notice Field
10 type Ana
11 wait Notice Confirm Button
11 click Notice Confirm Button
12 wait Notice Confirm Button
12 click Notice Confirm Button
72 quit
)";

// Each test gets its own web service, game server and folder. The client runs as a separate
// program, so the tests judge it by its exit code, its output, the server's log, the stored data
// and the pictures.
class MenusRoadTest : public ::testing::Test {
protected:
    MenusRoadTest() {
        // Stores the info text for version 0.1.0 before a client can ask for it.
        const auto texts = service_.Admin({"text", "set", "--version", "0.1.0", "--info", "1"});
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_EQ(texts.exitCode, 0) << texts.output;
        fs::create_directories(shots_);
    }

    // The program on its own data folder against the service; `prefix` runs it (xvfb-run).
    std::string Run(const std::string& script, const std::string& flags, int& exitCode,
                    const std::string& prefix = "", const std::string& nickname = "Kaio") {
        return RunOn(service_.Port(), script, flags, exitCode, prefix, nickname);
    }
    // Takes the web port as an argument so that a test can point the client at a service it has
    // stopped. Puts the folder and nickname into the script, writes it to a file and returns the
    // client's output, with its exit code in exitCode.
    std::string RunOn(int webPort, const std::string& script, const std::string& flags,
                      int& exitCode, const std::string& prefix = "",
                      const std::string& nickname = "Kaio") {
        std::string text = script;
        // Replaces each {shots}, 7 characters long, and searches again from the start, so the
        // folder's path must not contain that mark itself. {name} is replaced once, which is
        // enough for the single place in kNewcomer.
        for (auto at = text.find("{shots}"); at != std::string::npos; at = text.find("{shots}")) {
            text.replace(at, 7, shots_.string());
        }
        if (auto at = text.find("{name}"); at != std::string::npos) text.replace(at, 6, nickname);
        const fs::path file = folder_.Path() / "script.input";
        std::ofstream(file) << text;
        // Each run gets the same data_ folder, which is how a second run is recognised as the same
        // device. The game server's port is passed even after that server has stopped, so the
        // client then meets a port where nobody answers.
        return testsupport::RunCommand(
            prefix + SKYFRAY_CLIENT_BINARY + flags + " --web 127.0.0.1:" + std::to_string(webPort) +
                " --game-server 127.0.0.1:" + std::to_string(server_.Port()) + " --data-dir " +
                data_.string() + " --input-script " + file.string(),
            exitCode);
    }
    // Opens the client's data folder afresh, so it reads what the finished run left on disk. The
    // account id is kept in the encrypted preferences, not the plain ones.
    std::string Account() {
        engine::Storage storage(data_);
        return storage.Encrypted().GetString("onlineAccount");
    }
    // Asks the service directly, past the client, what it holds for an account. With no answer it
    // gives an empty string, on which the caller's text match fails.
    std::string SignIn(const std::string& account) {
        httplib::Client client("127.0.0.1", service_.Port());
        const httplib::Params fields{{"userId", account}, {"gameId", "1"}};
        const auto answer = client.Post("/signin", fields);
        return answer ? answer->body : "";
    }
    // Checks that the picture exists, can be read and has the window's size; what it shows is not
    // compared. As in any helper, the ASSERT ends this function and not the test.
    void ExpectPicture(const std::string& name, int width, int height) {
        const auto image = engine::LoadImageFile(shots_ / name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width, width) << name;
        EXPECT_EQ(image->height, height) << name;
    }

    // folder_ comes first because the service's database, data_ and shots_ are all built from its
    // path. Members are destroyed in reverse order, so the folder is also the last to go.
    web_test::TempFolder folder_;
    web_test::ServiceProcess service_{folder_.Path() / "web.sqlite", web_test::TestConfig()};
    server_test::ServerProcess server_{"{}", {}, SKYFRAY_SOURCE_DATA_DIR};
    fs::path data_ = folder_.Path() / "data";
    fs::path shots_ = folder_.Path() / "shots";
};

TEST_F(MenusRoadTest, ANewcomerSignsInWithANewOnlineAccountAndComesBackWithoutAPrompt) {
    int exitCode = -1;
    const std::string first = Run(kFirstRun, " --headless", exitCode);
    ASSERT_EQ(exitCode, 0) << first;
    // A script goes on after a button it cannot find or press, and the program can still exit with
    // 0. These texts must therefore be checked apart from the exit code.
    EXPECT_THAT(first, Not(HasSubstr("input-script: no button")));
    EXPECT_THAT(first, Not(HasSubstr("could not be pressed")));
    EXPECT_THAT(first, HasSubstr("scene loaded: GDPR (index 3)"));
    EXPECT_THAT(first, HasSubstr("scene loaded: Start (index 1)"));
    EXPECT_THAT(first, HasSubstr("scene loaded: Cadastro (index 4)"));
    EXPECT_THAT(first, HasSubstr("scene loaded: Game (index 5)"));
    const std::string account = Account();
    // The whole string has to match, so an empty value, which would mean that no account was
    // stored, fails here as well.
    ASSERT_TRUE(std::regex_match(account, std::regex("[0-9a-f]{32}"))) << account;
    EXPECT_THAT(SignIn(account), HasSubstr("\"userName\":\"Kaio\""));
    EXPECT_THAT(first, Not(HasSubstr(account))) << "the account id is never logged";
    for (const char* shot : kFirstRunShots) {
        ExpectPicture(shot, 1280, 720);
    }

    // The room the wizard made, entered: the server saw the arena ask for the room's group and
    // the client got the server's answer.
    EXPECT_THAT(first, HasSubstr("scene loaded: Multiplayer (index 2)"));
    EXPECT_THAT(first, HasSubstr("in the group of room 1 'Kaio's room' (team scores 0 : 0)"));
    // Read once the client has ended, so the log covers its whole visit. The room is number 1
    // because each test starts its own server.
    const std::string server = server_.Log();
    EXPECT_THAT(server, HasSubstr("'Kaio' connected from 127.0.0.1"));
    EXPECT_THAT(server, HasSubstr("created room 1 'Kaio's room'"));
    EXPECT_THAT(server, HasSubstr("'Kaio' joined the group of room 1"));

    // Same data folder, nothing cleared: consent and account must come from what the first run
    // stored.
    const std::string second = Run(kSecondRun, " --headless", exitCode);
    ASSERT_EQ(exitCode, 0) << second;
    EXPECT_THAT(second, Not(HasSubstr("scene loaded: GDPR")));
    EXPECT_THAT(second, Not(HasSubstr("could not be pressed")));
    EXPECT_THAT(second, HasSubstr("scene loaded: Game (index 5)"));
    EXPECT_EQ(Account(), account) << "the same account";
    EXPECT_THAT(second, Not(HasSubstr(account)));
}

TEST_F(MenusRoadTest, WithTheWebServiceDownTheGameIsPlayedOffline) {
    // Noted while the service still runs; the client is then sent to this port after the stop.
    const int port = service_.Port();
    service_.Stop();
    int exitCode = -1;
    const std::string out = RunOn(port, kOfflineRun, " --headless", exitCode);
    ASSERT_EQ(exitCode, 0) << out;
    EXPECT_THAT(out, Not(HasSubstr("could not be pressed")));
    EXPECT_THAT(out, HasSubstr("Try Again"));
    EXPECT_THAT(out, HasSubstr("scene loaded: Game (index 5)"));
    // The offline name is kept in the plain preferences on the device, as there is no service to
    // hold it.
    engine::Storage storage(data_);
    EXPECT_EQ(storage.Plain().GetString("userName"), "Ana");
}

TEST_F(MenusRoadTest, WithTheGameServerDownTheServerWindowSaysSoAndTheMenuStaysUsable) {
    // Stopped before the client starts, so its first attempt to connect already fails. The exit
    // code of 0 shows that the server shut down in good order.
    EXPECT_EQ(server_.Stop(), 0) << server_.Log();
    int exitCode = -1;
    const std::string out = Run(std::string(kNewcomer) + kServerDown, " --headless", exitCode);
    ASSERT_EQ(exitCode, 0) << out;
    EXPECT_THAT(out, Not(HasSubstr("input-script: no button")));
    EXPECT_THAT(out, Not(HasSubstr("could not be pressed")));
    EXPECT_THAT(out, HasSubstr("cannot connect to the game server 127.0.0.1:"));
    // The failed attempt must leave the player in the menu; the script then opens and closes the
    // settings there.
    EXPECT_THAT(out, Not(HasSubstr("scene loaded: Multiplayer")));
    for (const char* shot : {"server-down.png", "settings.png"}) {
        ExpectPicture(shot, 1280, 720);
    }
}

TEST_F(MenusRoadTest, TheRoadRunsInAWindowAtBothScreenSizes) {
    int found = -1;
    // The shell's "command -v" fails when the program is not found, and the test is then skipped
    // instead of failing.
    testsupport::RunCommand("command -v xvfb-run", found);
    if (found != 0) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup-deps installs it)";
    struct Size {
        int width;
        int height;
        const char* nickname;  // one service: each run registers its own
    };
    for (const Size size : {Size{1280, 720, "Rena"}, Size{1920, 1080, "Tigra"}}) {
        const std::string flags =
            " --size " + std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(flags);
        // Without this the second size would start with the first one's consent and account, and
        // kFirstRun would wait for a consent question that does not come.
        fs::remove_all(data_);
        int exitCode = -1;
        // No --headless here. The virtual screen gets the size of the window, for example "-screen
        // 0 1280x720x24", and the space at the end parts the prefix from the client's path.
        const std::string out = Run(kFirstRun, flags, exitCode,
                                    "xvfb-run -a -s '-screen 0 " + std::to_string(size.width) +
                                        "x" + std::to_string(size.height) + "x24' ",
                                    size.nickname);
        ASSERT_EQ(exitCode, 0) << out;
        EXPECT_THAT(out, HasSubstr("scene loaded: Game (index 5)"));
        // Leaves out the room's number, because both sizes play on the same game server and the
        // second room need not be number 1.
        EXPECT_THAT(out, HasSubstr("(team scores 0 : 0)"));
        for (const char* shot : kFirstRunShots) {
            ExpectPicture(shot, size.width, size.height);
        }
    }
}

}  // namespace
