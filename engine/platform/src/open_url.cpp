/*
 * Opens a web address in the user's browser by starting xdg-open as a separate process. The
 * process ids are kept in a shared list under a mutex, and each call first collects the children
 * that have ended.
 */
#include "engine/open_url.h"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace engine {
namespace {

// Children are reaped without waiting, at the next call, from whichever world calls.
std::mutex childrenMutex;
std::vector<pid_t> children;

bool Acceptable(std::string_view url) {
    // The scheme must be in lower case. The cast to unsigned lets bytes above 0x7f through; as
    // signed chars they would be negative and count as control characters.
    bool scheme = url.starts_with("https://") || url.starts_with("http://");
    bool printable = std::all_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f;
    });
    return scheme && printable && url.size() < 4096;
}

}  // namespace

bool OpenUrl(std::string_view url) {
    std::lock_guard lock(childrenMutex);
    // waitpid gives 0 while a child still runs, so that one stays listed; an ended child, or an
    // error, removes it.
    std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    if (!Acceptable(url)) {
        spdlog::warn("not opening address \"{}\": only http and https addresses open", url);
        return false;
    }
    std::string program = "xdg-open";
    std::string argument(url);
    // The address travels as one argument without a shell, so characters such as & keep no special
    // meaning.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        spdlog::warn("cannot start xdg-open: {}", std::strerror(error));
        return false;
    }
    children.push_back(pid);
    // True means the program started, not that a page opened.
    return true;
}

}  // namespace engine
