#include "engine/sprite_library.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/resources.h"

namespace engine {

SpriteLibrary& SpriteLibrary::Shared() {
    static SpriteLibrary library;
    return library;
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
    sprites_[name] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteLibrary::Find(std::string_view name) {
    std::string key(name);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    if (!artLoaded_) {
        LoadArtFolder();
        if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    }
    if (!reportedMissing_[key]) {
        reportedMissing_[key] = true;
        spdlog::warn("sprite not found: {}", key);
    }
    return nullptr;
}

void SpriteLibrary::Clear() {
    sprites_.clear();
    reportedMissing_.clear();
    artLoaded_ = false;
}

void SpriteLibrary::LoadArtFolder() {
    artLoaded_ = true;
    auto folder = Resources::Find("art");
    if (!folder) return;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".atlas.json")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    // Sprites added by hand before the first lookup keep their place.
    for (const auto& file : files) {
        if (auto sprites = LoadAtlas(file)) {
            for (auto& s : *sprites)
                sprites_.try_emplace(s->name, s);
        }
    }
    spdlog::info("sprites loaded: {} from {}", sprites_.size(), folder->string());
}

}  // namespace engine
