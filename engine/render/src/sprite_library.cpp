#include "engine/sprite_library.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "engine/world.h"

namespace engine {
namespace {

// The sprite names of an atlas description, without its image; null when it does not read
// (LoadAtlas reports why, should one of them be asked for).
std::shared_ptr<std::vector<std::string>> ReadSpriteNames(const std::filesystem::path& file) {
    std::ifstream in(file);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") ||
        !doc["sprites"].is_array()) {
        spdlog::error("atlas {}: not an atlas description", file.string());
        return nullptr;
    }
    auto names = std::make_shared<std::vector<std::string>>();
    for (const auto& sprite : doc["sprites"]) {
        if (sprite.is_object() && sprite.contains("name") && sprite["name"].is_string())
            names->push_back(sprite["name"].get<std::string>());
    }
    return names;
}

}  // namespace

SpriteLibrary& SpriteLibrary::Of(World& world) {
    return world.Module<SpriteLibrary>();
}

bool SpriteLibrary::AddAtlas(const std::filesystem::path& descriptionFile) {
    auto sprites = LoadAtlas(descriptionFile);
    if (!sprites) return false;
    for (auto& s : *sprites)
        Add(std::move(s));
    return true;
}

void SpriteLibrary::Add(std::shared_ptr<Sprite> sprite) {
    std::string name = sprite->name;
    added_[name] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteLibrary::Find(std::string_view name) {
    std::string key(name);
    if (auto it = added_.find(key); it != added_.end()) return it->second;
    auto folder = Resources::Find("art");
    if (folder && folder != indexedFolder_) IndexArtFolder(*folder);
    if (auto sprite = ArtSprite(key)) return sprite;
    if (folder) {
        IndexArtFolder(*folder);
        if (auto sprite = ArtSprite(key)) return sprite;
    }
    if (reportedMissing_.insert(key).second) spdlog::warn("sprite not found: {}", key);
    return nullptr;
}

void SpriteLibrary::IndexArtFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().ends_with(".atlas.json"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    const bool firstTime = indexedFolder_ != folder;
    artFiles_.clear();
    artSprites_.clear();
    for (const auto& file : files) {
        auto names = names_.Get(file, ReadSpriteNames);
        if (!names) continue;
        for (const std::string& name : *names)
            artFiles_.try_emplace(name, file);
    }
    indexedFolder_ = folder;
    if (firstTime) spdlog::info("sprites indexed: {} from {}", artFiles_.size(), folder.string());
}

std::shared_ptr<Sprite> SpriteLibrary::ArtSprite(const std::string& name) {
    if (auto it = artSprites_.find(name); it != artSprites_.end()) return it->second;
    const auto file = artFiles_.find(name);
    if (file == artFiles_.end()) return nullptr;
    auto atlas = atlases_.Get(file->second, [](const std::filesystem::path& f) {
        auto sprites = LoadAtlas(f);
        return sprites ? std::make_shared<Atlas>(std::move(*sprites)) : nullptr;
    });
    if (!atlas) return nullptr;
    for (const auto& sprite : *atlas) {
        const auto owner = artFiles_.find(sprite->name);
        if (owner != artFiles_.end() && owner->second == file->second)
            artSprites_.try_emplace(sprite->name, sprite);
    }
    const auto found = artSprites_.find(name);
    return found == artSprites_.end() ? nullptr : found->second;
}

}  // namespace engine
