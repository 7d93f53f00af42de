// Typed key-value preferences that persist every change, at once or at the next Flush.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using StoredValue = std::variant<int, float, std::string, bool>;

enum class WriteMode {
    Immediate,  // each change is written before its setter returns
    Deferred,   // changes are kept in memory (reads see them) until Flush writes them at once
};

class PreferenceStore {
public:
    // A store file longer than this is refused as broken without being read whole,
    // and a change that would make one is not written.
    static constexpr size_t kMaxFileBytes = size_t{4} * 1024 * 1024;

    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    virtual ~PreferenceStore() = default;

    bool HasKey(std::string_view key);
    // The value this store holds itself, with no take-over; valid until its next change.
    const StoredValue* Peek(std::string_view key) const;
    // A value of another type than asked reads as the fallback.
    int GetInt(std::string_view key, int fallback = 0);
    float GetFloat(std::string_view key, float fallback = 0);
    std::string GetString(std::string_view key, std::string_view fallback = {});
    bool GetBool(std::string_view key, bool fallback = false);

    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
    void SetBool(std::string_view key, bool value) { Set(key, value); }
    void DeleteKey(std::string_view key);
    // Deletes several keys with one write.
    void DeleteKeys(std::span<const std::string> keys);
    size_t Count() const { return values_.size(); }

    // Switching to Immediate writes what is waiting.
    void SetWriteMode(WriteMode mode);
    // Writes the changes made since the last write, if any; false when that write failed.
    bool Flush();
    bool HasUnwrittenChanges() const { return unwritten_; }

    // False when the last write could not be made durable (logged); the values in
    // memory stay as set, the file keeps its previous content, and the next change writes
    // them all again.
    bool LastWriteSucceeded() const { return lastWriteSucceeded_; }
    const std::filesystem::path& Path() const { return path_; }

protected:
    explicit PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {}
    // Encrypted stores take values over from the plain ones on first read.
    virtual const StoredValue* Find(std::string_view key);
    void Set(std::string_view key, StoredValue value);
    // Marks the store changed; writes it at once in Immediate mode.
    void Save();
    // The file's bytes; nothing when it does not exist, or when it is too large or
    // cannot be read, in which case it is set aside.
    std::optional<std::string> ReadStoreFile();
    // Moves the file aside as broken (logged with why) and starts with no values.
    void SetAside(std::string_view why);
    virtual std::string Serialize() const = 0;
    virtual bool WriteFile(const std::string& bytes) = 0;
    // Runs after every write that succeeded.
    virtual void Written() {}

    std::map<std::string, StoredValue, std::less<>> values_;

private:
    std::filesystem::path path_;
    bool lastWriteSucceeded_ = true;
    WriteMode mode_ = WriteMode::Immediate;
    bool unwritten_ = false;
};

}  // namespace engine
