// The data folder's two preference stores, reachable process-wide like the engine's
// other services. Creating a Storage makes it the current one until it is destroyed.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/encrypted_preferences.h"
#include "engine/plain_preferences.h"

namespace engine {

class Storage {
public:
    // Creates the folder if needed. Files: prefs.json, secure.dat, secure.key.
    explicit Storage(std::filesystem::path dataDir);
    Storage(const Storage&) = delete;
    ~Storage();

    static Storage& Current();
    static bool HasCurrent();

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
    Storage* previous_ = nullptr;
};

// $XDG_DATA_HOME/<app>, or ~/.local/share/<app>.
std::filesystem::path DefaultDataDirectory(std::string_view app);

}  // namespace engine
