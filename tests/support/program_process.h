// One of our programs started by an end-to-end test, its output (stdout and stderr together)
// kept in a file that the test reads as it grows.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class ProgramProcess {
public:
    // `command` is the program's path followed by its arguments.
    ProgramProcess(const std::vector<std::string>& command, std::filesystem::path logFile);
    // Kills the program if it still runs.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    std::string Log() const;
    bool WaitForLog(std::string_view text, std::chrono::milliseconds timeout) const;
    // The port of the program's "listening on 127.0.0.1:PORT" line, once it comes; 0 when it
    // did not come in time.
    std::uint16_t WaitForListeningPort(std::chrono::milliseconds timeout) const;
    // Waits for the exit: the exit status, or -1 when the program did not end in time (it is
    // killed then) or ended by a signal.
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Sends the signal, then waits as Wait does.
    int Stop(int signal = SIGTERM, std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    std::filesystem::path logFile_;
    pid_t pid_ = -1;
};

}  // namespace test_support
