/*
 * Keeps preferences as an indented JSON object with one member per key. Construction loads the
 * file into values_; after that the base class decides when to save, taking the whole text from
 * Serialize and handing it to WriteFile.
 */
#include "engine/plain_preferences.h"

#include <spdlog/spdlog.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"

namespace engine {

PlainPreferences::PlainPreferences(std::filesystem::path path) : PreferenceStore(std::move(path)) {
    auto text = ReadStoreFile();
    if (!text) return;
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // check below and is set aside as well.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        SetAside("is not a JSON object");
        return;
    }
    for (auto& [key, value] : json.items()) {
        if (value.is_boolean()) {
            values_[key] = value.get<bool>();
        } else if (value.is_number_integer() &&
                   value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                   value.get<int64_t>() <= std::numeric_limits<int>::max()) {
            values_[key] = static_cast<int>(value.get<int64_t>());
        } else if (value.is_number()) {
            // Integers outside int's range land here too: 3000000000 becomes the float 3e9.
            values_[key] = value.get<float>();
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else {
            spdlog::warn("preference \"{}\" in {} has no usable type; ignored", key,
                         Path().string());
        }
    }
}

std::string PlainPreferences::Serialize() const {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // A whole float is dumped as 2.0, not 2, so it loads as a float again.
        std::visit([&](const auto& v) { json[key] = v; }, value);
    }
    return json.dump(2) + "\n";
}

bool PlainPreferences::WriteFile(const std::string& bytes) {
    return WriteFileAtomically(Path(), bytes);
}

}  // namespace engine
