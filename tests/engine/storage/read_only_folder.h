// Makes a folder refuse new entries and renames for the life of the guard, also for
// root (which ignores permission bits): through the immutable flag where mode bits
// are not enough.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace testsupport {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::permissions(
            folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (::access(folder_.c_str(), W_OK) == 0) immutable_ = SetImmutable(true);
        effective_ = ::access(folder_.c_str(), W_OK) != 0 || immutable_;
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ~ReadOnlyFolder() {
        if (immutable_) SetImmutable(false);
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }

    // False where neither way works (a file system without the flag, no privilege).
    bool Effective() const { return effective_; }

private:
    bool SetImmutable(bool on) {
        int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }

    std::filesystem::path folder_;
    bool immutable_ = false;
    bool effective_ = false;
};

}  // namespace testsupport
