#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace web_test {

using TempFolder = testsupport::TempFolder;

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// Runs `skyfray-web ARGUMENTS...` to its end (at most 10 s); its output is kept in `folder`.
CommandResult RunWeb(const std::vector<std::string>& arguments,
                     const std::filesystem::path& folder);

// A real `skyfray-web serve` on a free loopback port, stopped with SIGTERM at the end.
class ServiceProcess {
public:
    // configJson is written to a file beside the database and passed with --config.
    ServiceProcess(std::filesystem::path database, const std::string& configJson);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const;
    const std::filesystem::path& Database() const { return database_; }
    // Runs `skyfray-web admin --db <database> <arguments...>`.
    CommandResult Admin(const std::vector<std::string>& arguments) const;
    // Stops with SIGTERM and waits; true when the process exited cleanly.
    bool Stop();
    // Kills with SIGKILL, as a crash or an operator's kill -9 would, and waits.
    void Kill();
    // Stops the process (SIGSTOP) or lets it go on (SIGCONT): connections then wait in the
    // listening socket's backlog.
    void Pause();
    void Resume();
    std::string Log() const;

private:
    std::filesystem::path database_;
    std::filesystem::path logFile_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// The configuration the tests start from: no rate limit, small ranking.
std::string TestConfig(const std::string& extraSettings = "");

}  // namespace web_test
