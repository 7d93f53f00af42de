// The encrypted preference store: typed values sealed with libsodium's secretbox in one
// file, under a key kept in its own file readable by the owner only. A key asked of it
// that only the plain preferences hold is moved over on that first read: sealed here
// first, then removed there once this store is written, so a failed or cut-short move
// loses nothing.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/plain_preferences.h"

namespace engine {

class EncryptedPreferences : public PreferenceStore {
public:
    static constexpr size_t kKeyBytes = 32;

    // Loads (or creates) the key and the store. A store that fails authentication or
    // decoding is moved aside and logged, and the store starts empty.
    EncryptedPreferences(std::filesystem::path path, const std::filesystem::path& keyPath,
                         PlainPreferences& plain);

private:
    const StoredValue* Find(std::string_view key) override;
    std::string Serialize() const override;
    bool WriteFile(const std::string& bytes) override;
    void Written() override;
    void LoadKey(const std::filesystem::path& keyPath, bool storeExists);
    void Load();

    PlainPreferences& plain_;
    std::array<unsigned char, kKeyBytes> key_{};
    // Keys taken over whose plain copies wait for this store's next successful write.
    std::vector<std::string> takenFromPlain_;
};

}  // namespace engine
