// skyfray-bot against a real skyfray-server on a free port: bots that create and join a room,
// stay the time asked and leave; and the clear failures when the server or the room is not
// there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "program_process.h"
#include "support/server_process.h"

namespace {

using namespace std::chrono_literals;

class BotProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("skyfray-bot-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The bots' exit status and their log.
    struct Run {
        int status = -1;
        std::string log;
    };
    Run Bots(std::vector<std::string> arguments) {
        // Its temporary folder, to see what it leaves there.
        std::filesystem::create_directories(folder / "tmp");
        arguments.insert(arguments.begin(),
                         {"/usr/bin/env", "TMPDIR=" + (folder / "tmp").string(), SKYFRAY_BOT_EXE});
        test_support::ProgramProcess bots(arguments, folder / "bots.log");
        Run run;
        run.status = bots.Wait(60s);
        run.log = bots.Log();
        return run;
    }
    std::filesystem::path folder;
};

TEST_F(BotProgramTest, BotsCreateAndJoinARoomStayTheTimeAndLeave) {
    server_test::ServerProcess server("{}", {}, SKYFRAY_SOURCE_DATA_DIR);
    ASSERT_NE(server.Port(), 0) << server.Log();
    Run run = Bots({"--port", std::to_string(server.Port()), "--room", "Practice", "--create",
                    "--map", "0", "--mode", "O", "--match", "DM", "--count", "3", "--seconds", "4",
                    "--skill", "easy"});
    EXPECT_EQ(run.status, 0) << run.log;
    for (const char* bot : {"Bot1", "Bot2", "Bot3"}) {
        EXPECT_NE(run.log.find(std::string(bot) + ": in the room"), std::string::npos) << bot;
        EXPECT_TRUE(server.WaitForLog("'" + std::string(bot) + "' left", 5s)) << server.Log();
    }
    EXPECT_NE(server.Log().find("player 1 created room 1 'Practice'"), std::string::npos)
        << server.Log();
    EXPECT_EQ(server.Log().find("refused"), std::string::npos) << server.Log();
    // Their data folders were under the run's temporary folder, and went with it.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
}

TEST_F(BotProgramTest, AServerThatIsDownOrARoomThatIsNotThereEndsTheRunWithACode) {
    server_test::ServerProcess server("{}", {}, SKYFRAY_SOURCE_DATA_DIR);
    ASSERT_NE(server.Port(), 0) << server.Log();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const std::string port = std::to_string(server.Port());
    const Case cases[] = {
        {{"--port", "1", "--room", "Practice", "--count", "2"}, 3, "does not answer"},
        {{"--port", port, "--room", "Nowhere"}, 4, "no open or private room \"Nowhere\""},
        {{"--port", port, "--room", "Practice", "--skill", "expert"}, 2, "--skill expert"},
        {{"--port", port, "--room", "Practice", "--create"}, 2, "--create needs --map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Run run = Bots(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.log;
        EXPECT_NE(run.log.find(c.says), std::string::npos) << run.log;
    }
}

}  // namespace
