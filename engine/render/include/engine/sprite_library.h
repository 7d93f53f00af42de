// Every sprite of a world by name: the atlases of the "art" folder under the resource
// roots, kept by file (engine/asset_cache.h), and atlases that tests and tools add. The art
// folder is indexed from the atlases' descriptions alone; an atlas's image is decoded when
// one of its sprites is first asked for, so a scene pays only for the art it shows.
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
    explicit SpriteLibrary(World&) {}
    static SpriteLibrary& Of(World& world);

    // False when the atlas cannot be read (logged). A later sprite of the same name wins,
    // and added sprites come before those of the art folder.
    bool AddAtlas(const std::filesystem::path& descriptionFile);
    void Add(std::shared_ptr<Sprite> sprite);
    // Null, logged once per name, when no atlas has it. A name not found is looked for
    // again in atlases that have appeared since.
    std::shared_ptr<Sprite> Find(std::string_view name);

private:
    using Atlas = std::vector<std::shared_ptr<Sprite>>;
    using Names = std::vector<std::string>;

    // Indexes the atlases of the art folder now under the roots.
    void IndexArtFolder(const std::filesystem::path& folder);
    // The art sprite of that name, decoding its atlas the first time; null when none has it.
    std::shared_ptr<Sprite> ArtSprite(const std::string& name);

    std::unordered_map<std::string, std::shared_ptr<Sprite>> added_;
    AssetCache<Names> names_;
    AssetCache<Atlas> atlases_;
    std::optional<std::filesystem::path> indexedFolder_;
    // Each name's atlas file: the first in name order keeps a name two of them share.
    std::unordered_map<std::string, std::filesystem::path> artFiles_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> artSprites_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
