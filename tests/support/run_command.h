// Runs a program through the shell and captures what it prints (stdout and stderr).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

// `exitCode` is -1 when the shell could not start or the program did not exit by itself.
inline std::string RunCommand(const std::string& command, int& exitCode) {
    exitCode = -1;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {};
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
    return output;
}

#ifdef SKYFRAY_CLIENT_BINARY
// The client program built beside the tests, with the given arguments.
inline std::string RunClient(const std::string& arguments, int& exitCode) {
    return RunCommand(std::string(SKYFRAY_CLIENT_BINARY) + " " + arguments, exitCode);
}
#endif

}  // namespace testsupport
