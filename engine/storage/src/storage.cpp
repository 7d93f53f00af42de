/*
 * Opens the plain and encrypted preference stores inside one data folder and passes write mode
 * changes and flushes to both. Two free functions deal with the folder itself: one gives a default
 * path, the other tests whether a folder can be written to.
 */
#include "engine/storage.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
Storage::Storage(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
    std::error_code error;
    std::filesystem::create_directories(dataDir_, error);
    // Not fatal: both stores are still created.
    if (error) {
        spdlog::error("cannot create data folder {}: {}", dataDir_.string(), error.message());
    }
    // Built first because the encrypted store is given a reference to it.
    plain_ = std::make_unique<PlainPreferences>(dataDir_ / "prefs.json");
    encrypted_ = std::make_unique<EncryptedPreferences>(dataDir_ / "secure.dat",
                                                        dataDir_ / "secure.key", *plain_);
}

// Writes out changes that a deferred write mode still holds.
Storage::~Storage() {
    Flush();
}

void Storage::SetWriteMode(WriteMode mode) {
    encrypted_->SetWriteMode(mode);
    plain_->SetWriteMode(mode);
}

void Storage::Flush() {
    encrypted_->Flush();
    plain_->Flush();
}

std::optional<std::string> DataFolderProblem(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) return "cannot create it: " + error.message();
    if (!std::filesystem::is_directory(dataDir, error)) return "it is not a folder";
    // Creating a real file tests writability; the process id keeps concurrent processes off each
    // other's probe.
    std::filesystem::path probe = dataDir / (".write-check-" + std::to_string(::getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::string("cannot write in it: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

std::filesystem::path DefaultDataDirectory(std::string_view app) {
    // An empty variable counts as unset; with HOME unset too, the path starts at the working
    // directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / app;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / app;
}

}  // namespace engine
