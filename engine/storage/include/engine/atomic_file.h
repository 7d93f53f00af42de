// Durable whole-file writes: a reader sees the old file or the new one, never a mix.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AtomicWriteOptions {
    unsigned mode = 0644;
    // Runs after the temporary file is written and synced, before it replaces the
    // target; returning false abandons the write as a crash at that point would.
    std::function<bool()> beforeRename;
};

// Writes a temporary file beside the target, syncs it, renames it over the target and
// syncs the folder. Logs and returns false on failure, leaving the target untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const AtomicWriteOptions& options = {});

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

enum class ReadOutcome { Read, Missing, TooLarge, Failed };

struct BoundedRead {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string bytes;  // the content when Read
    std::string error;  // why, when Failed
};

// Reads a file of at most maxBytes. A longer one is TooLarge, and no more than
// maxBytes + 1 of its bytes are ever held in memory.
BoundedRead ReadFileUpTo(const std::filesystem::path& path, size_t maxBytes);

// Moves an unreadable file aside (to NAME.broken-TIMESTAMP) so that nothing is lost;
// returns where it went, or nothing (logged) when it could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

}  // namespace engine
