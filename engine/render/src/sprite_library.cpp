/*
 * Finds sprites by name, first among those added directly, then in the atlases of the "art"
 * resource folder. IndexArtFolder maps names to files from the descriptions alone, and FromArt
 * loads an atlas's picture only when one of its sprites is wanted. A miss indexes the folder
 * again, so atlases that arrive while the program runs are still found.
 */
#include "engine/sprite_library.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "engine/world.h"

namespace engine {

SpriteLibrary& SpriteLibrary::Of(World& world) {
    return world.Module<SpriteLibrary>();
}

bool SpriteLibrary::AddAtlas(const std::filesystem::path& descriptionFile) {
    auto sprites = LoadAtlas(descriptionFile);
    if (!sprites) return false;
    for (auto& s : *sprites) {
        Add(std::move(s));
    }
    return true;
}

void SpriteLibrary::Add(std::shared_ptr<Sprite> sprite) {
    std::string name = sprite->name;
    // A later sprite replaces an earlier one of the same name, whereas the art index keeps the
    // first.
    added_[name] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteLibrary::Find(std::string_view name) {
    std::string key(name);
    if (auto it = added_.find(key); it != added_.end()) return it->second;
    auto folder = Resources::Find("art");
    // Indexes on first use, and again when the resource lookup yields another folder.
    if (folder && folder != indexedFolder_) IndexArtFolder(*folder);
    if (auto sprite = FromArt(key)) return sprite;
    // The name may belong to a file added or changed since the last indexing, so the folder is
    // scanned once more before giving up.
    if (folder) {
        IndexArtFolder(*folder);
        if (auto sprite = FromArt(key)) return sprite;
    }
    // insert reports whether the name is new, so each missing name is logged once, however often
    // it is asked for.
    if (reportedMissing_.insert(key).second) spdlog::warn("sprite not found: {}", key);
    return nullptr;
}

std::shared_ptr<Sprite> SpriteLibrary::FromArt(const std::string& name) {
    auto file = artIndex_.find(name);
    if (file == artIndex_.end()) return nullptr;
    auto atlas = atlases_.Get(file->second, [](const std::filesystem::path& f) {
        auto sprites = LoadAtlas(f);
        if (!sprites) return std::shared_ptr<Atlas>();
        auto byName = std::make_shared<Atlas>();
        for (auto& sprite : *sprites) {
            byName->try_emplace(sprite->name, sprite);
        }
        return byName;
    });
    if (!atlas) return nullptr;
    auto sprite = atlas->find(name);
    // The index and the atlas are read separately, so a file that changed in between may no longer
    // hold the name.
    return sprite == atlas->end() ? nullptr : sprite->second;
}

namespace {

// The sprite names of a description, without reading its picture; none when it is not one.
std::shared_ptr<std::vector<std::string>> ReadSpriteNames(const std::filesystem::path& file) {
    std::ifstream in(file);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    // A file that cannot be opened or parsed gives a discarded value, which is not an object and
    // so ends here too.
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
        spdlog::error("atlas {}: not an atlas description", file.string());
        return nullptr;
    }
    auto names = std::make_shared<std::vector<std::string>>();
    for (const auto& sprite : doc["sprites"]) {
        if (sprite.is_object() && sprite.contains("name") && sprite["name"].is_string()) {
            names->push_back(sprite["name"].get<std::string>());
        }
    }
    return names;
}

}  // namespace

void SpriteLibrary::IndexArtFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().ends_with(".atlas.json")) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the same atlas win a shared name on every run.
    std::sort(files.begin(), files.end());
    // Has to be read before indexedFolder_ is updated; it keeps repeated scans of one folder from
    // logging again.
    const bool firstTime = indexedFolder_ != folder;
    artIndex_.clear();
    for (const auto& file : files) {
        auto names = names_.Get(file, ReadSpriteNames);
        if (!names) continue;
        // The first atlas in name order keeps a name two of them share.
        for (const std::string& name : *names) {
            artIndex_.try_emplace(name, file);
        }
    }
    indexedFolder_ = folder;
    if (firstTime) spdlog::info("sprites indexed: {} from {}", artIndex_.size(), folder.string());
}

}  // namespace engine
