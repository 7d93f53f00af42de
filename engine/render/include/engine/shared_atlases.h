// The sprite atlases read once for several worlds of one process (skyfray-bot runs a world per
// bot): a program that provides one to its worlds (World::Provide) has their sprite libraries
// take an atlas from it, read by whichever world asked first, instead of each reading its own
// copy of every picture. Atlases are never changed once read, so worlds on other threads share
// them safely; it follows the asset policy of engine/asset_cache.h and lives as long as the
// program keeps it, longer than the worlds.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/asset_cache.h"
#include "engine/sprite.h"

namespace engine {

class SharedAtlases {
public:
    using Atlas = std::unordered_map<std::string, std::shared_ptr<Sprite>>;

    // The atlas of that description file, read with `LoadAtlas` the first time; null (logged)
    // when it cannot be read, tried again at the next call.
    std::shared_ptr<const Atlas> Get(const std::filesystem::path& descriptionFile);
    size_t Count() const;

private:
    mutable std::mutex mutex_;
    AssetCache<const Atlas> atlases_;
};

// The sprites of a description by name; null when it cannot be read.
std::shared_ptr<SharedAtlases::Atlas> ReadAtlasByName(const std::filesystem::path& file);

}  // namespace engine
