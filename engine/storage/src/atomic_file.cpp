/*
 * Replaces files in one step, reads them back and moves broken ones out of the way. A write goes
 * to a temporary file, which is synced, renamed over the target and followed by a sync of the
 * folder. That order matters: renaming before the data is synced could leave an incomplete target
 * after a power cut.
 */
#include "engine/atomic_file.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// write may accept fewer bytes than asked, so the view shrinks by what was taken until nothing is
// left; a call interrupted by a signal is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The rename changes the folder, not the file, so the folder needs its own sync to make the new
// name durable.
void SyncFolder(const std::filesystem::path& folder) {
    // A path that is a bare file name has an empty parent, meaning the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const AtomicWriteOptions& options) {
    std::filesystem::path temporary = path;
    // Keeping the temporary file in the target's folder keeps both on one file system, which
    // rename needs to replace the target in one step.
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                    static_cast<mode_t>(options.mode));
    if (fd < 0) {
        spdlog::error("cannot write {}: {}", temporary.string(), std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved here because close may overwrite errno before it is logged.
    int savedErrno = errno;
    ::close(fd);
    if (ok && options.beforeRename && !options.beforeRename()) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        spdlog::error("cannot write {}: {}", path.string(), std::strerror(savedErrno));
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file sets the failure flag on content, not on in, so it still comes back as an
    // empty string rather than nothing.
    if (in.bad()) return std::nullopt;
    return content.str();
}

BoundedRead ReadFileUpTo(const std::filesystem::path& path, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A default BoundedRead already says Missing.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return {.outcome = ReadOutcome::Failed, .bytes = {}, .error = std::strerror(errno)};
    }
    BoundedRead result{.outcome = ReadOutcome::Read, .bytes = {}, .error = {}};
    char buffer[64 * 1024];
    while (true) {
        // Reading one byte past the limit tells a file that just fits from a longer one: with a
        // limit of 32, a 33-byte file yields 33 bytes and becomes TooLarge.
        size_t wanted = std::min(sizeof buffer, maxBytes + 1 - result.bytes.size());
        ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Replacing the whole result also drops the bytes read before the error.
            result = {.outcome = ReadOutcome::Failed, .bytes = {}, .error = std::strerror(errno)};
            break;
        }
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<size_t>(n));
        if (result.bytes.size() > maxBytes) {
            result = {.outcome = ReadOutcome::TooLarge, .bytes = {}, .error = {}};
            break;
        }
    }
    ::close(fd);
    return result;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::filesystem::path aside = path;
    aside += ".broken-" + std::to_string(stamp);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        spdlog::error("cannot move {} aside: {}", path.string(), error.message());
        return std::nullopt;
    }
    return aside;
}

}  // namespace engine
