// Every sprite of a world by name: the atlases of the "art" folder under the resource
// roots, kept by file (engine/asset_cache.h), and atlases that tests and tools add. The art
// folder's descriptions are indexed by name; an atlas's picture is read only when one of its
// sprites is first asked for, so a menu does not wait for the fighters' art. A world provided
// with SharedAtlases takes the pictures from there (engine/shared_atlases.h).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/asset_cache.h"
#include "engine/sprite.h"

namespace engine {

class World;

class SpriteLibrary {
public:
    explicit SpriteLibrary(World& world) : world_(world) {}
    static SpriteLibrary& Of(World& world);

    // False when the atlas cannot be read (logged). A later sprite of the same name wins,
    // and added sprites come before those of the art folder.
    bool AddAtlas(const std::filesystem::path& descriptionFile);
    void Add(std::shared_ptr<Sprite> sprite);
    // Null, logged once per name, when no atlas has it. A name not found is looked for
    // again in atlases that have appeared since.
    std::shared_ptr<Sprite> Find(std::string_view name);

private:
    using Atlas = std::unordered_map<std::string, std::shared_ptr<Sprite>>;

    using SpriteNames = std::vector<std::string>;

    // Indexes the atlases of the art folder now under the roots: which file holds each name.
    void IndexArtFolder(const std::filesystem::path& folder);
    std::shared_ptr<Sprite> FromArt(const std::string& name);

    World& world_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> added_;
    AssetCache<const Atlas> atlases_;
    AssetCache<SpriteNames> names_;
    std::optional<std::filesystem::path> indexedFolder_;
    std::unordered_map<std::string, std::filesystem::path> artIndex_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
