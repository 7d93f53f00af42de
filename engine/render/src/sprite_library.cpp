#include "engine/sprite_library.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/resources.h"
#include "engine/world.h"

namespace engine {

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
    if (auto it = artSprites_.find(key); it != artSprites_.end()) return it->second;
    if (folder) {
        IndexArtFolder(*folder);
        if (auto it = artSprites_.find(key); it != artSprites_.end()) return it->second;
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
    artSprites_.clear();
    for (const auto& file : files) {
        auto atlas = atlases_.Get(file, [](const std::filesystem::path& f) {
            auto sprites = LoadAtlas(f);
            return sprites ? std::make_shared<Atlas>(std::move(*sprites)) : nullptr;
        });
        if (!atlas) continue;
        // The first atlas in name order keeps a name two of them share.
        for (const auto& sprite : *atlas)
            artSprites_.try_emplace(sprite->name, sprite);
    }
    indexedFolder_ = folder;
    if (firstTime) spdlog::info("sprites loaded: {} from {}", artSprites_.size(), folder.string());
}

}  // namespace engine
