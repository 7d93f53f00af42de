/*
 * Keeps preferences in one file made of a magic string, a nonce and the sealed JSON of all values.
 * Construction readies libsodium, then the key, then the store: LoadKey may set the old store
 * aside, and Load needs the key. Find copies missing values over from the plain store; a save
 * passes through Serialize and WriteFile, and Written then removes the plain copies.
 */
#include "engine/encrypted_preferences.h"

#include <sodium.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "SKYSEC01";

// The static makes sodium_init run once, even when threads arrive together. A result of 1 means
// the library was already initialised and counts as ready.
void InitSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium cannot be initialised");
}

// Pairs each value with a type tag so that it returns as the same alternative: the int 5 becomes
// ["i", 5], the string "5" becomes ["s", "5"].
nlohmann::json Encode(const StoredValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) return {"i", v};
            if constexpr (std::is_same_v<T, float>) return {"f", v};
            if constexpr (std::is_same_v<T, std::string>) return {"s", v};
            if constexpr (std::is_same_v<T, bool>) return {"b", v};
        },
        value);
}

std::optional<StoredValue> Decode(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_string()) return std::nullopt;
    const std::string& type = j[0].get_ref<const std::string&>();
    const nlohmann::json& v = j[1];
    // Tag and JSON type must agree, so ["i", "5"] decodes to nothing.
    if (type == "i" && v.is_number_integer()) return StoredValue(v.get<int>());
    if (type == "f" && v.is_number()) return StoredValue(v.get<float>());
    if (type == "s" && v.is_string()) return StoredValue(v.get<std::string>());
    if (type == "b" && v.is_boolean()) return StoredValue(v.get<bool>());
    return std::nullopt;
}

}  // namespace

EncryptedPreferences::EncryptedPreferences(std::filesystem::path path,
                                           const std::filesystem::path& keyPath,
                                           PlainPreferences& plain)
    : PreferenceStore(std::move(path)), plain_(plain) {
    InitSodium();
    LoadKey(keyPath, std::filesystem::exists(Path()));
    Load();
}

void EncryptedPreferences::LoadKey(const std::filesystem::path& keyPath, bool storeExists) {
    // A key file that is too long comes back as TooLarge and a short one as Read with fewer bytes;
    // both fail the next check and are treated as damaged.
    BoundedRead key = ReadFileUpTo(keyPath, kKeyBytes);
    if (key.outcome == ReadOutcome::Read && key.bytes.size() == kKeyBytes) {
        std::copy(key.bytes.begin(), key.bytes.end(), key_.begin());
        // sodium_memzero is used because a compiler may drop an ordinary memset on memory that is
        // not read again.
        sodium_memzero(key.bytes.data(), key.bytes.size());
        ::chmod(keyPath.c_str(), 0600);
        return;
    }
    if (key.outcome != ReadOutcome::Missing) {
        if (auto aside = MoveAside(keyPath)) {
            spdlog::error("store key {} is damaged; kept as {}", keyPath.string(), aside->string());
        } else {
            spdlog::error("store key {} is damaged and could not be moved aside", keyPath.string());
        }
    }
    // Without its key the store can never be read again; keep it for the record.
    if (storeExists) SetAside("has lost its key");
    randombytes_buf(key_.data(), key_.size());
    std::string raw(reinterpret_cast<const char*>(key_.data()), key_.size());
    // If this fails, the new key still serves the running program from memory.
    if (!WriteFileAtomically(keyPath, raw, {.mode = 0600, .beforeRename = {}})) {
        spdlog::error("cannot save the store key; encrypted values will not survive a restart");
    }
    sodium_memzero(raw.data(), raw.size());
}

void EncryptedPreferences::Load() {
    auto bytes = ReadStoreFile();
    if (!bytes) return;
    const size_t header = kMagic.size() + crypto_secretbox_NONCEBYTES;
    // The smallest valid file is 8 bytes of magic, 24 of nonce and 16 of authentication tag, 48 in
    // all. Anything shorter would make the size subtractions below wrap around.
    if (bytes->size() < header + crypto_secretbox_MACBYTES ||
        std::string_view(*bytes).substr(0, kMagic.size()) != kMagic) {
        SetAside("is not a store file");
        return;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(bytes->data() + kMagic.size());
    const auto* cipher = reinterpret_cast<const unsigned char*>(bytes->data() + header);
    size_t cipherSize = bytes->size() - header;
    std::string plain(cipherSize - crypto_secretbox_MACBYTES, '\0');
    // Fails when any byte of the ciphertext, tag or nonce has changed, or when the key is not the
    // one that sealed it.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher,
                                   cipherSize, nonce, key_.data()) != 0) {
        SetAside("fails authentication");
        return;
    }
    nlohmann::json json = nlohmann::json::parse(plain, nullptr, false);
    if (!json.is_object()) {
        SetAside("cannot be decoded");
        return;
    }
    for (auto& [key, encoded] : json.items()) {
        // One value that cannot be decoded is skipped, and the others still load.
        if (auto value = Decode(encoded)) {
            values_[key] = std::move(*value);
        } else {
            spdlog::warn("store value \"{}\" cannot be decoded; ignored", key);
        }
    }
    sodium_memzero(plain.data(), plain.size());
}

const StoredValue* EncryptedPreferences::Find(std::string_view key) {
    if (const StoredValue* own = PreferenceStore::Find(key)) return own;
    const StoredValue* plainValue = plain_.Peek(key);
    if (!plainValue) return nullptr;
    // The plain copy goes only once the sealed one is on disk (Written): a failed or
    // cut-short write leaves the value in both files, never in neither, and the sealed
    // copy is the one read from then on.
    auto [it, inserted] = values_.insert_or_assign(std::string(key), *plainValue);
    // Has to come before Save, which in Immediate mode may run Written, and Written works from
    // this list.
    takenFromPlain_.emplace_back(key);
    Save();
    // Points into values_, because Save may already have deleted the plain copy behind plainValue.
    // Map entries stay where they are when others are added.
    return &it->second;
}

void EncryptedPreferences::Written() {
    if (takenFromPlain_.empty()) return;
    std::vector<std::string> taken = std::move(takenFromPlain_);
    takenFromPlain_.clear();
    plain_.DeleteKeys(taken);
}

std::string EncryptedPreferences::Serialize() const {
    // Starts as an object so that an empty store is written as {}; a default JSON value would be
    // null, which Load sets aside as undecodable.
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        json[key] = Encode(value);
    }
    std::string plain = json.dump();
    std::string out(kMagic);
    // Sealing adds a fixed 48 bytes, so 100 bytes of JSON make a 148-byte file.
    out.resize(kMagic.size() + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
               plain.size());
    auto* nonce = reinterpret_cast<unsigned char*>(out.data() + kMagic.size());
    // Each write needs a fresh nonce: sealing two different contents with the same key and nonce
    // would undo secretbox's protection.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    // Puts the tag directly after the nonce and the ciphertext after the tag, the layout that Load
    // passes to the opening call.
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key_.data());
    sodium_memzero(plain.data(), plain.size());
    return out;
}

bool EncryptedPreferences::WriteFile(const std::string& bytes) {
    // Mode 0600 applies from the creation of the temporary file, so the sealed bytes are not
    // readable by other users while being written.
    return WriteFileAtomically(Path(), bytes, {.mode = 0600, .beforeRename = {}});
}

}  // namespace engine
