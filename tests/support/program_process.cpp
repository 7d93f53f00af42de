/*
 * Forks and executes a program with its output sent to a log file, then watches it from outside:
 * text is found by rereading that file, the exit by polling waitpid. A positive pid_ marks a child
 * not yet reaped. Wait sets it to -1 after reaping, so that later calls and the destructor never
 * signal a number the system may have given to another process.
 */
#include "program_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace test_support {

ProgramProcess::ProgramProcess(const std::vector<std::string>& command,
                               std::filesystem::path logFile)
    : logFile_(std::move(logFile)) {
    // A copy, because execv wants mutable char pointers and the caller's strings are const.
    std::vector<std::string> arguments = command;
    pid_ = fork();
    if (pid_ == 0) {
        const int fd = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
}

ProgramProcess::~ProgramProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string ProgramProcess::Log() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ProgramProcess::WaitForLog(std::string_view text, std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (Log().find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::uint16_t ProgramProcess::WaitForListeningPort(std::chrono::milliseconds timeout) const {
    constexpr std::string_view kListening = "listening on 127.0.0.1:";
    if (!WaitForLog(kListening, timeout)) {
        return 0;
    }
    const std::string text = Log();
    return static_cast<std::uint16_t>(
        std::atoi(text.c_str() + text.find(kListening) + kListening.size()));
}

int ProgramProcess::Stop(int signal, std::chrono::milliseconds timeout) {
    if (pid_ > 0) {
        kill(pid_, signal);
    }
    return Wait(timeout);
}

int ProgramProcess::Wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return -1;
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // WNOHANG returns 0 at once while the child still runs, which lets the loop keep to its
        // deadline.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

}  // namespace test_support
