// Starting skyfray-server where it cannot run says why and exits non-zero.
#include <gtest/gtest.h>
#include <string>

#include "support/run_command.h"
#include "support/server_process.h"

namespace server_test {
namespace {

// Runs the server in the foreground; returns its exit code and everything it printed.
int RunServer(const std::string& arguments, std::string& output) {
    int exitCode = -1;
    output += testsupport::RunCommand(
        std::string(SKYFRAY_SERVER_EXE) + " --data-dir " + SKYFRAY_FIXTURE_DIR + " " + arguments,
        exitCode);
    return exitCode;
}

TEST(Startup, APortInUseIsRefusedWithTheReason) {
    ServerProcess first;
    ASSERT_NE(first.Port(), 0) << first.Log();
    std::string output;
    const std::string port = std::to_string(first.Port());
    EXPECT_EQ(RunServer("--port " + port, output), 1);
    EXPECT_NE(output.find("cannot listen on 127.0.0.1:" + port + ": address in use"),
              std::string::npos)
        << output;
    EXPECT_EQ(first.Stop(), 0) << "the first server is untouched";
}

}  // namespace
}  // namespace server_test
