/*
 * Starts the service program as a child process, waits for it and ends it. Spawn forks and sends
 * the child's output to a file, and WaitFor polls for its end under a time limit. RunWeb uses the
 * two for commands that finish by themselves, while ServiceProcess keeps its child running and
 * learns the port from the log. A child is collected once only, so pid_ goes back to -1 as soon as
 * that has happened.
 */
#include "web_test_support/service_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace web_test {
namespace {

using namespace std::chrono_literals;

// Gives an empty text when the file is missing, as a log is until the child has created it.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The environment of a child run: ours, with the XDG folders moved under `folder`, so that
// nothing a test starts can reach the user's own folders.
std::vector<std::string> ChildEnvironment(const std::filesystem::path& folder) {
    static const std::vector<std::string> kMoved = {"XDG_DATA_HOME", "XDG_STATE_HOME",
                                                    "XDG_CONFIG_HOME"};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const bool moved = std::any_of(kMoved.begin(), kMoved.end(), [&](const std::string& name) {
            // The "=" makes the whole name match, so a longer name with the same beginning is
            // kept.
            return text.starts_with(name + "=");
        });
        if (!moved) {
            environment.emplace_back(text);
        }
    }
    for (const auto& name : kMoved) {
        environment.push_back(name + "=" + (folder / ("xdg-" + name)).string());
    }
    return environment;
}

// The pointers lead into `texts`, which must stay alive and unchanged while they are used. execve
// needs the null at the end.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    // Everything the child needs is built before fork: the test may run other threads.
    std::vector<std::string> argumentTexts = {SKYFRAY_WEB_BINARY};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    auto environmentTexts = ChildEnvironment(output.parent_path());
    const auto argv = Pointers(argumentTexts);
    const auto envp = Pointers(environmentTexts);
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        // Between fork and execve only plain system calls are made, since another thread may have
        // held a lock, such as the allocator's, at the fork. If the file cannot be opened, the
        // child keeps the inherited output.
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        execve(SKYFRAY_WEB_BINARY, argv.data(), envp.data());
        // Reached only if execve fails. _exit leaves out the exit handlers and buffered output
        // copied from the test process, which would otherwise run or appear twice.
        _exit(127);
    }
    return pid;
}

// Waits at most `limit` for the child; its exit status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        int status = 0;
        // Returns 0 while the child runs. Once it returns the pid the child is collected, and the
        // system may give the number to another process.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // Death by a signal becomes 128 plus its number, so SIGKILL (9) gives 137 and cannot
            // be confused with the -1 for a timeout.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // Tested after the poll, so that even a limit of 0 ms looks once.
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
}

}  // namespace

CommandResult RunWeb(const std::vector<std::string>& arguments,
                     const std::filesystem::path& folder) {
    static std::atomic<int> run = 0;
    // The counter gives each run its own file, also when several threads run commands in one
    // folder.
    const auto output = folder / ("run-" + std::to_string(++run) + ".out");
    const pid_t pid = Spawn(arguments, output);
    int code = WaitFor(pid, 10s);
    if (code < 0) {
        // code stays -1 to report the timeout; the second wait only collects the killed child.
        kill(pid, SIGKILL);
        WaitFor(pid, 1s);
    }
    return {code, ReadFile(output)};
}

std::string TestConfig(const std::string& extraSettings) {
    // The closing brace is left off so that more settings can follow: `"a": 1` ends up as `...,
    // "a": 1}`. An empty argument must not add a comma.
    std::string config = R"({"rate_limit_per_second": 0, "ranking_rows": 5, "workers": 8,
                             "keep_alive_seconds": 1,
                             "games": [1, 2])";
    if (!extraSettings.empty()) {
        config += ", " + extraSettings;
    }
    return config + "}";
}

ServiceProcess::ServiceProcess(std::filesystem::path database, const std::string& configJson)
    : database_(std::move(database)) {
    const auto folder = database_.parent_path();
    const auto configFile = folder / (database_.stem().string() + "-config.json");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the child reads it.
    std::ofstream(configFile) << configJson;
    static std::atomic<int> started = 0;
    // A fresh log for each start: in a reused one, the loop below could find the previous run's
    // line and take its port.
    logFile_ = folder / (database_.stem().string() + "-" + std::to_string(++started) + ".log");
    // Port 0 lets the system choose, so tests can run side by side; the log line is how the number
    // gets back.
    pid_ = Spawn({"serve", "--bind", "127.0.0.1", "--port", "0", "--db", database_.string(),
                  "--config", configFile.string()},
                 logFile_);

    static const std::regex kListening(R"(listening on 127\.0\.0\.1:(\d+))");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        const std::string log = ReadFile(logFile_);
        if (std::regex_search(log, match, kListening)) {
            port_ = std::stoi(match[1]);
            return;
        }
        if (WaitFor(pid_, 0ms) >= 0) {
            // WaitFor has collected the child, so there is nothing left to signal.
            pid_ = -1;
            throw std::runtime_error("skyfray-web exited at start:\n" + log);
        }
        std::this_thread::sleep_for(5ms);
    }
    // The destructor does not run for a constructor that throws, so the child has to be ended
    // here.
    Stop();
    throw std::runtime_error("skyfray-web did not start listening:\n" + Log());
}

ServiceProcess::~ServiceProcess() {
    Stop();
}

std::string ServiceProcess::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// Works on the database file from a second process, beside the service if that is running.
CommandResult ServiceProcess::Admin(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all = {"admin", "--db", database_.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunWeb(all, database_.parent_path());
}

// True only for exit status 0. It is false when nothing was running, when SIGTERM itself ended the
// process (128 + 15 = 143), and when SIGKILL was needed after 10 seconds.
bool ServiceProcess::Stop() {
    if (pid_ < 0) {
        return false;
    }
    kill(pid_, SIGTERM);
    int code = WaitFor(pid_, 10s);
    if (code < 0) {
        kill(pid_, SIGKILL);
        WaitFor(pid_, 1s);
    }
    pid_ = -1;
    return code == 0;
}

void ServiceProcess::Kill() {
    if (pid_ < 0) {
        return;
    }
    kill(pid_, SIGKILL);
    WaitFor(pid_, 10s);
    // Keeps the destructor's Stop from signalling a number that may belong to another process by
    // then.
    pid_ = -1;
}

// A paused process does not act on SIGTERM, so without Resume a Stop waits its full 10 seconds and
// then kills.
void ServiceProcess::Pause() {
    kill(pid_, SIGSTOP);
}

void ServiceProcess::Resume() {
    kill(pid_, SIGCONT);
}

std::string ServiceProcess::Log() const {
    return ReadFile(logFile_);
}

}  // namespace web_test
