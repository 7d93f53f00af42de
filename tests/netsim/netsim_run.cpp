/*
 * Runs the relay program as a child process and turns what it logs into values a test can check.
 * NetsimRun keeps a relay running in front of a server port until Stop signals it and parses the
 * final counters, while RunToExit waits for a run that ends by itself. Each run writes to its own
 * log file, which is removed at the end.
 */
#include "netsim_run.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace netsim_test {

namespace {

// The process id keeps parallel test programs apart and the counter keeps runs within one program
// apart.
std::filesystem::path NextLogFile() {
    static std::atomic<int> runs = 0;
    return std::filesystem::temp_directory_path() /
           ("skyfray-netsim-test-" + std::to_string(getpid()) + "-" + std::to_string(++runs) +
            ".log");
}

std::vector<std::string> Command(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {SKYFRAY_NETSIM_EXE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// Listening on port 0 lets the system pick a free port, which the constructor then learns from the
// process.
std::vector<std::string> RelayArguments(std::uint16_t serverPort,
                                        const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"--listen", "0", "--to",
                                          "127.0.0.1:" + std::to_string(serverPort)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

bool ReadDirection(const std::string& log, const std::string& direction,
                   netsim::DirectionCounts& counts) {
    // Searching for the name together with ": relayed" skips other mentions of the direction; the
    // scan then starts at the colon. counts is written only when all three numbers were read.
    const auto start = log.find(direction + ": relayed");
    unsigned long long relayed = 0, dropped = 0, unsent = 0;
    if (start == std::string::npos || std::sscanf(log.c_str() + start + direction.size(),
                                                  ": relayed %llu, dropped %llu, unsent %llu",
                                                  &relayed, &dropped, &unsent) != 3) {
        return false;
    }
    counts = {relayed, dropped, unsent};
    return true;
}

}  // namespace

// The members are initialized in declaration order, which matters here: the process needs the log
// path, and the port comes from the running process.
NetsimRun::NetsimRun(std::uint16_t serverPort, const std::vector<std::string>& options)
    : logFile_(NextLogFile()),
      process_(Command(RelayArguments(serverPort, options)), logFile_),
      port_(process_.WaitForListeningPort(std::chrono::seconds(5))) {}

NetsimRun::~NetsimRun() {
    process_.Stop(SIGKILL);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(logFile_, ignored);
}

base::Result<netsim::RelayCounts> NetsimRun::Stop(int signal) {
    const int status = process_.Stop(signal);
    const std::string log = process_.Log();
    if (status != 0) {
        return base::Error{"exit status " + std::to_string(status) + ":\n" + log};
    }
    netsim::RelayCounts counts;
    unsigned long long clients = 0, expired = 0;
    // The leading newline ties the match to the start of a line, so the scan format begins with it
    // too.
    const auto clientLine = log.find("\nclients: ");
    if (!ReadDirection(log, "to server", counts.toServer) ||
        !ReadDirection(log, "to clients", counts.toClient) || clientLine == std::string::npos ||
        std::sscanf(log.c_str() + clientLine, "\nclients: %llu seen, %llu expired", &clients,
                    &expired) != 2) {
        return base::Error{"no counters in:\n" + log};
    }
    counts.clients = clients;
    counts.expired = expired;
    return counts;
}

Finished RunToExit(const std::vector<std::string>& arguments) {
    const auto logFile = NextLogFile();
    test_support::ProgramProcess process(Command(arguments), logFile);
    Finished finished;
    finished.status = process.Wait();
    finished.output = process.Log();
    std::error_code ignored;
    std::filesystem::remove(logFile, ignored);
    return finished;
}

}  // namespace netsim_test
