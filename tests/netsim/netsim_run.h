// skyfray-netsim started by a test on a free loopback port in front of a server port, and the
// counters it prints when it stops.
#pragma once

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "program_process.h"
#include "relay.h"

namespace netsim_test {

class NetsimRun {
public:
    NetsimRun(std::uint16_t serverPort, const std::vector<std::string>& options);
    ~NetsimRun();
    NetsimRun(const NetsimRun&) = delete;
    NetsimRun& operator=(const NetsimRun&) = delete;

    // 0 when the relay did not come up.
    std::uint16_t Port() const { return port_; }
    std::string Log() const { return process_.Log(); }
    // Stops the relay with the signal; the counters it printed, or why there were none (an
    // exit that was not clean included).
    base::Result<netsim::RelayCounts> Stop(int signal = SIGTERM);

private:
    std::filesystem::path logFile_;
    test_support::ProgramProcess process_;
    std::uint16_t port_ = 0;
};

// The relay's exit for these arguments alone, with no server behind it: status and output.
struct Finished {
    int status = -1;
    std::string output;
};
Finished RunToExit(const std::vector<std::string>& arguments);

}  // namespace netsim_test
