// Where the game's files are found: an ordered list of root folders searched for a
// relative path ("data/maps.json", "art/fighter.atlas.json"). The program sets the roots
// at start (command line, installed share folder, build tree).
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

class Resources {
public:
    static void SetRoots(std::vector<std::filesystem::path> roots);
    // The first root holding the relative path, joined with it.
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& relative);
};

}  // namespace engine
