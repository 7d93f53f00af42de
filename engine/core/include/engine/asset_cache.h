// The one keeping policy of the engine's assets (sprite atlases, animator controllers,
// sounds, fonts): an asset is kept by the file it was read from, so a change of resource
// roots reaches the files they hold, and a lookup that found nothing (no file, or one
// that cannot be read) is not kept, so a file that appears later is read then. Caches
// live in a world module and go with the world.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

namespace engine {

class World;

template <class T>
class AssetCache {
public:
    AssetCache() = default;
    // As a world module of its own (World::Module).
    explicit AssetCache(World&) {}

    // The asset read from this file, reading it with `load` (null on failure) the first
    // time; failures are tried again at the next call.
    template <class Load>
    std::shared_ptr<T> Get(const std::filesystem::path& file, Load&& load) {
        if (auto it = assets_.find(file); it != assets_.end()) return it->second;
        std::shared_ptr<T> asset = load(file);
        if (asset) assets_.emplace(file, asset);
        return asset;
    }
    size_t Count() const { return assets_.size(); }

private:
    std::map<std::filesystem::path, std::shared_ptr<T>> assets_;
};

}  // namespace engine
