// The data folder's two preference stores. The program owns one and provides it to its
// world (World::Provide), through which components reach it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/encrypted_preferences.h"
#include "engine/plain_preferences.h"

namespace engine {

class Storage {
public:
    // Creates the folder if needed. Files: prefs.json, secure.dat, secure.key.
    explicit Storage(std::filesystem::path dataDir);
    Storage(const Storage&) = delete;
    ~Storage();

    // Both stores at once. Deferred suits a frame loop that calls Flush at the end of each
    // frame: a frame's changes then cost one write per store. Destruction flushes.
    void SetWriteMode(WriteMode mode);
    // The encrypted store first: a value it takes over from the plain one is never on
    // disk in neither.
    void Flush();

    PlainPreferences& Plain() { return *plain_; }
    EncryptedPreferences& Encrypted() { return *encrypted_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<PlainPreferences> plain_;
    std::unique_ptr<EncryptedPreferences> encrypted_;
};

// Why the folder cannot keep the stores (it cannot be created, or no file can be made in
// it), or nothing when it can; leaves nothing behind. A Storage on such a folder works in
// memory only, so callers check first.
std::optional<std::string> DataFolderProblem(const std::filesystem::path& dataDir);

// $XDG_DATA_HOME/<app>, or ~/.local/share/<app>.
std::filesystem::path DefaultDataDirectory(std::string_view app);

}  // namespace engine
