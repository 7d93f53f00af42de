// Starts skyfray-server on a free loopback port with a settings file, for end-to-end tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program_process.h"

namespace server_test {

class ServerProcess {
public:
    // Starts the server with these settings and the data folder (the fixture data when empty);
    // Port() is 0 when it did not come up.
    explicit ServerProcess(const std::string& configJson = "{}",
                           std::vector<std::string> extraArgs = {}, std::string dataDir = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t Port() const { return port_; }
    std::string Log() const;
    bool WaitForLog(std::string_view text, std::chrono::milliseconds timeout);
    // SIGTERM, then waits for the exit; returns the exit status, or -1 when it had to be killed.
    int Stop();

private:
    std::string dir_;
    std::optional<test_support::ProgramProcess> process_;
    std::uint16_t port_ = 0;
};

}  // namespace server_test
