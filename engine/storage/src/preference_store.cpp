#include "engine/preference_store.h"

namespace engine {
namespace {

template <class T>
T Read(const StoredValue* v, T fallback) {
    if (v) {
        if (const T* t = std::get_if<T>(v)) return *t;
    }
    return fallback;
}

}  // namespace

const StoredValue* PreferenceStore::Find(std::string_view key) {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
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
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    Save();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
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
    lastWriteSucceeded_ = WriteFile(Serialize());
    return lastWriteSucceeded_;
}

}  // namespace engine
