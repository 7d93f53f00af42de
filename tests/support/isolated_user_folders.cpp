// Gives every test and benchmark process its own home, data, state, config and cache
// folders, so nothing a test does (logs, progress, a web store) lands in the user's.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class IsolatedUserFolders {
public:
    IsolatedUserFolders() : owner_(::getpid()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyfray-test-XXXXXX");
        if (!::mkdtemp(pattern.data())) {
            std::perror("cannot make the test's own user folders");
            std::exit(2);
        }
        root_ = pattern;
        Point("HOME", "home");
        Point("XDG_DATA_HOME", "data");
        Point("XDG_STATE_HOME", "state");
        Point("XDG_CONFIG_HOME", "config");
        Point("XDG_CACHE_HOME", "cache");
    }
    ~IsolatedUserFolders() {
        // A forked child that exits normally must not take its parent's folders with it.
        if (::getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    void Point(const char* variable, const char* folder) {
        std::filesystem::path path = root_ / folder;
        std::filesystem::create_directories(path);
        ::setenv(variable, path.c_str(), 1);
    }

    pid_t owner_;
    std::filesystem::path root_;
};

// Made before main, so that it holds whatever main the program has (GoogleTest's,
// Google Benchmark's or its own) and for the children a test starts.
const IsolatedUserFolders folders;

}  // namespace
