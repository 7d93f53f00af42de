// Checks that go beyond a single record: every reference the game follows at run time
// resolves, every index lies within what it indexes, and names follow the fighter's rules.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/content/content_loader.h"

namespace content {

std::vector<ContentIssue> CheckContent(const ContentSet& content);

// The sprite and animator controller names the art build produced.
struct ArtCatalogue {
    std::set<std::string, std::less<>> sprites;
    // Controller name -> the triggers its states answer.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> controllers;
};

// Reads every "<atlas>.atlas.json" of an art folder and every "*.controller.json" below
// it; none when the folder holds no atlas, an issue for a description that cannot be read.
std::optional<ArtCatalogue> LoadArtCatalogue(const std::filesystem::path& artDir,
                                             std::vector<ContentIssue>& issues);

// Every sprite and controller a record names exists, and every outfit controller answers
// every trigger the fighter sets.
std::vector<ContentIssue> CheckArt(const ContentSet& content, const ArtCatalogue& art);

}  // namespace content
