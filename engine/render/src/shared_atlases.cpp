/*
 * Shares loaded atlases between callers: Get looks a description file up in a cache under a mutex,
 * and ReadAtlasByName supplies the entry as a map from sprite name to sprite.
 */
#include "engine/shared_atlases.h"

namespace engine {

std::shared_ptr<SharedAtlases::Atlas> ReadAtlasByName(const std::filesystem::path& file) {
    auto sprites = LoadAtlas(file);
    if (!sprites) return nullptr;
    auto byName = std::make_shared<SharedAtlases::Atlas>();
    for (auto& sprite : *sprites) {
        // When two sprites share a name, try_emplace keeps the first.
        byName->try_emplace(sprite->name, sprite);
    }
    return byName;
}

std::shared_ptr<const SharedAtlases::Atlas> SharedAtlases::Get(
    const std::filesystem::path& descriptionFile) {
    // Held while reading: two worlds asking for one picture at once read it once.
    std::lock_guard lock(mutex_);
    return atlases_.Get(descriptionFile, [](const std::filesystem::path& file) {
        return std::shared_ptr<const Atlas>(ReadAtlasByName(file));
    });
}

size_t SharedAtlases::Count() const {
    std::lock_guard lock(mutex_);
    return atlases_.Count();
}

}  // namespace engine
