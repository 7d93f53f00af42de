/*
 * Holds the texts of the interface, one per language under each key, read from a JSON object. Load
 * finds the file and hands its content to FromJson, which keeps the well-formed entries. Lookups
 * do not fail: an unknown key is logged and comes back as its own text, so a gap shows on the
 * screen.
 */
#include "client/ui/text_table.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "client/ui/idioma_config.h"
#include "engine/resources.h"

TextTable TextTable::Load(const std::filesystem::path& relativeFile) {
    auto file = engine::Resources::Find(relativeFile);
    if (!file) {
        spdlog::error("texts not found: {}", relativeFile.string());
        TextTable empty;
        // An empty table still carries the file's name, so the warnings of later lookups can say
        // where the key was expected.
        empty.source_ = relativeFile.string();
        return empty;
    }
    std::ifstream in(*file);
    std::stringstream content;
    content << in.rdbuf();
    return FromJson(content.str(), file->string());
}

TextTable TextTable::FromJson(std::string_view json, std::string_view source) {
    TextTable table;
    table.source_ = source;
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends in the error below.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        spdlog::error("texts: {} is not a JSON object", source);
        return table;
    }
    for (const auto& [key, value] : doc.items()) {
        // A bad entry is skipped and the rest still load. What is kept has exactly kLanguages
        // strings, and In relies on that when it indexes.
        if (!value.is_array() || value.size() != kLanguages ||
            !std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); })) {
            spdlog::error("texts: {}: \"{}\" needs one text per language", source, key);
            continue;
        }
        table.texts_[key] = value.get<std::vector<std::string>>();
    }
    return table;
}

std::vector<std::string> TextTable::All(std::string_view key) const {
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second;
    spdlog::warn("texts: {} has no \"{}\"", source_, key);
    return std::vector<std::string>(kLanguages, std::string(key));
}

std::string TextTable::In(std::string_view key, int language) const {
    auto it = texts_.find(key);
    // Goes through All for its warning; each text there is the key itself, so the first one will
    // do.
    if (it == texts_.end()) return All(key).front();
    // A language number out of range falls back to the first language.
    if (language < 0 || language >= kLanguages) language = 0;
    return it->second[static_cast<size_t>(language)];
}

std::string TextTable::Get(engine::World& world, std::string_view key) const {
    return In(key, IdiomaConfig::StoredLanguage(world));
}
