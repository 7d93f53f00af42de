/*
 * Lays out a temporary folder for the server's settings and log, launches the server with them and
 * learns its port from the log. The later calls are forwarded to the child process, which is
 * absent when the folder could not be made; they then answer with an empty log, false or -1.
 */
#include "server_process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace server_test {

ServerProcess::ServerProcess(const std::string& configJson, std::vector<std::string> extraArgs,
                             std::string dataDir) {
    char pattern[] = "/tmp/skyfray-server-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return;
    }
    dir_ = pattern;
    const std::string config = dir_ + "/config.json";
    std::ofstream(config) << configJson;

    if (dataDir.empty()) dataDir = SKYFRAY_FIXTURE_DIR;
    // With port 0 the system picks a free port, so servers running side by side do not collide;
    // the real number comes back through the log.
    std::vector<std::string> command = {SKYFRAY_SERVER_EXE, "--port", "0", "--config", config,
                                        "--data-dir",       dataDir};
    command.insert(command.end(), extraArgs.begin(), extraArgs.end());
    process_.emplace(command, dir_ + "/server.log");
    port_ = process_->WaitForListeningPort(std::chrono::seconds(5));
}

ServerProcess::~ServerProcess() {
    // The process goes first, because its log file lies in the folder removed next.
    process_.reset();
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::string ServerProcess::Log() const {
    return process_ ? process_->Log() : std::string();
}

bool ServerProcess::WaitForLog(std::string_view text, std::chrono::milliseconds timeout) {
    return process_ && process_->WaitForLog(text, timeout);
}

int ServerProcess::Stop() {
    return process_ ? process_->Stop() : -1;
}

}  // namespace server_test
