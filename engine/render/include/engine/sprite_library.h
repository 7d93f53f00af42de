// Every sprite of the loaded atlases by name. The "art" folder of the resource roots is
// read on the first lookup; tests and tools may add atlases of their own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/sprite.h"

namespace engine {

class SpriteLibrary {
public:
    static SpriteLibrary& Shared();

    // False when the atlas cannot be read (logged). A later sprite of the same name wins.
    bool AddAtlas(const std::filesystem::path& descriptionFile);
    void Add(std::shared_ptr<Sprite> sprite);
    // Null, logged once per name, when no atlas has it.
    std::shared_ptr<Sprite> Find(std::string_view name);
    size_t Count() const { return sprites_.size(); }
    void Clear();

private:
    void LoadArtFolder();

    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, bool> reportedMissing_;
    bool artLoaded_ = false;
};

}  // namespace engine
