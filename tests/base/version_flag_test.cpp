// Every program answers --version with the same line: "NAME VERSION (COMMIT)".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/build_info.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace {

struct Program {
    // Goes into base::VersionLine to build the expected line, so it must be the name the program
    // prints for itself.
    const char* name;
    const char* path;
};

TEST(VersionFlagTest, EveryProgramPrintsNameVersionAndCommit) {
    const Program programs[] = {
        {"skyfray", SKYFRAY_CLIENT_BINARY},
        {"skyfray-content", SKYFRAY_CONTENT_BINARY},
        {"artgen", SKYFRAY_ARTGEN_BINARY},
        {"skyfray-server", SKYFRAY_SERVER_BINARY},
        {"skyfray-web", SKYFRAY_WEB_BINARY},
        {"skyfray-netcli", SKYFRAY_NETCLI_BINARY},
        {"skyfray-netflood", SKYFRAY_NETFLOOD_BINARY},
        {"skyfray-netsim", SKYFRAY_NETSIM_BINARY},
    };
    // A program that wrongly starts up must not reach the user's folders.
    const testsupport::TempFolder folder;
    const std::filesystem::path& home = folder.Path();
    // The shell applies assignments written before a command to that command alone, so the test's
    // own environment stays as it was. The space at the end parts the last value from the
    // program's path.
    const std::string env = "XDG_DATA_HOME=" + (home / "data").string() +
                            " XDG_STATE_HOME=" + (home / "state").string() +
                            " XDG_CONFIG_HOME=" + (home / "config").string() + " ";
    for (const Program& program : programs) {
        // Starting at -1 keeps a run that reports no status from passing as 0.
        int exitCode = -1;
        const std::string output =
            testsupport::RunCommand(env + program.path + " --version", exitCode);
        EXPECT_EQ(exitCode, 0) << program.name;
        // The output is compared whole, newline included, so a stray log line fails the test as
        // well.
        EXPECT_EQ(output, base::VersionLine(program.name) + "\n") << program.name;
    }
}

}  // namespace
