/*
 * Holds typed values in memory and writes them out as one file. Reads go through Find and Peek to
 * a type check in Read; changes end in Save, which marks the store unwritten and, in immediate
 * mode, calls Flush at once. Flush takes the bytes from Serialize and passes them to WriteFile. On
 * loading, an unusable file is moved aside and the store starts empty.
 */
#include "engine/preference_store.h"

#include <spdlog/spdlog.h>

#include "engine/atomic_file.h"

namespace engine {
namespace {

// A value of another type counts as missing: GetFloat on a stored int 1 returns the fallback, with
// no conversion.
template <class T>
T Read(const StoredValue* v, T fallback) {
    if (v) {
        if (const T* t = std::get_if<T>(v)) return *t;
    }
    return fallback;
}

}  // namespace

const StoredValue* PreferenceStore::Peek(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

const StoredValue* PreferenceStore::Find(std::string_view key) {
    return Peek(key);
}

bool PreferenceStore::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) {
    return Read(Find(key), fallback);
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) {
    return Read(Find(key), fallback);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) {
    return Read(Find(key), std::string(fallback));
}

bool PreferenceStore::GetBool(std::string_view key, bool fallback) {
    return Read(Find(key), fallback);
}

void PreferenceStore::Set(std::string_view key, StoredValue value) {
    auto it = values_.find(key);
    // Setting an equal value writes nothing. The type is part of the comparison, so int 1 over
    // float 1 is a change.
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    Save();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const std::string keys[] = {std::string(key)};
    DeleteKeys(keys);
}

// Saves once for the whole batch, and not at all when none of the keys existed.
void PreferenceStore::DeleteKeys(std::span<const std::string> keys) {
    size_t erased = 0;
    for (const std::string& key : keys) {
        erased += values_.erase(key);
    }
    if (erased > 0) Save();
}

void PreferenceStore::Save() {
    unwritten_ = true;
    if (mode_ == WriteMode::Immediate) Flush();
}

void PreferenceStore::SetWriteMode(WriteMode mode) {
    mode_ = mode;
    if (mode_ == WriteMode::Immediate) Flush();
}

bool PreferenceStore::Flush() {
    if (!unwritten_) return lastWriteSucceeded_;
    // A failed write is not retried until the next change, as in immediate mode: a frame
    // loop flushing a broken disk would otherwise log every frame.
    unwritten_ = false;
    std::string bytes = Serialize();
    // ReadStoreFile refuses files over the same limit, so an oversized one would be set aside at
    // the next load; the previous file stays instead.
    if (bytes.size() > kMaxFileBytes) {
        spdlog::error("cannot write {}: {} bytes is over the limit of {}", path_.string(),
                      bytes.size(), kMaxFileBytes);
        lastWriteSucceeded_ = false;
    } else {
        lastWriteSucceeded_ = WriteFile(bytes);
    }
    if (lastWriteSucceeded_) Written();
    return lastWriteSucceeded_;
}

// Empty both for a missing file, which is not logged here, and for one just set aside.
std::optional<std::string> PreferenceStore::ReadStoreFile() {
    BoundedRead read = ReadFileUpTo(path_, kMaxFileBytes);
    switch (read.outcome) {
        case ReadOutcome::Read:
            return std::move(read.bytes);
        case ReadOutcome::Missing:
            return std::nullopt;
        case ReadOutcome::TooLarge:
            SetAside(fmt::format("is larger than {} bytes", kMaxFileBytes));
            return std::nullopt;
        case ReadOutcome::Failed:
            SetAside("cannot be read: " + read.error);
            return std::nullopt;
    }
    return std::nullopt;
}

// Moving the file away keeps the next save from overwriting its contents.
void PreferenceStore::SetAside(std::string_view why) {
    values_.clear();
    if (auto aside = MoveAside(path_)) {
        spdlog::error("{} {}; kept as {}, starting empty", path_.string(), why, aside->string());
    } else {
        spdlog::error("{} {} and could not be moved aside; starting empty", path_.string(), why);
    }
}

}  // namespace engine
