// libFuzzer entry: reading secure.dat. An input starting with 's' is sealed under a known key
// first, as the store writes its file, so the decoding behind the seal is fuzzed as well as the
// header and authentication checks; any other input is the file's bytes as they are.
#include <sodium.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/encrypted_preferences.h"
#include "scratch_folder.h"

namespace {

constexpr std::string_view kMagic = "SKYSEC01";

std::vector<std::uint8_t> Seal(const std::uint8_t* plain, std::size_t size,
                               const unsigned char* key) {
    std::vector<std::uint8_t> file(kMagic.begin(), kMagic.end());
    unsigned char nonce[crypto_secretbox_NONCEBYTES] = {};
    file.insert(file.end(), nonce, nonce + sizeof nonce);
    std::vector<unsigned char> cipher(size + crypto_secretbox_MACBYTES);
    crypto_secretbox_easy(cipher.data(), plain, size, nonce, key);
    file.insert(file.end(), cipher.begin(), cipher.end());
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (sodium_init() < 0) {
        std::abort();
    }
    const auto& folder = fuzz_support::EmptyScratchFolder();
    unsigned char key[engine::EncryptedPreferences::kKeyBytes];
    for (std::size_t i = 0; i < sizeof key; ++i) {
        key[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    fuzz_support::WriteBytes(folder / "secure.key", key, sizeof key);
    if (size > 0 && data[0] == 's') {
        const auto sealed = Seal(data + 1, size - 1, key);
        fuzz_support::WriteBytes(folder / "secure.dat", sealed.data(), sealed.size());
    } else {
        fuzz_support::WriteBytes(folder / "secure.dat", data, size);
    }
    engine::PlainPreferences plain(folder / "prefs.json");
    engine::EncryptedPreferences store(folder / "secure.dat", folder / "secure.key", plain);
    store.SetInt("fuzz.check", 7);
    if (store.LastWriteSucceeded()) {
        engine::EncryptedPreferences again(folder / "secure.dat", folder / "secure.key", plain);
        if (again.GetInt("fuzz.check") != 7) {
            std::abort();
        }
    }
    return 0;
}
