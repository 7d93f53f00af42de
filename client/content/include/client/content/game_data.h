// How a program of the game finds its files and its data at start: skyfray and skyfray-bot
// search the same folders and refuse to play the same way.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "client/content/content_set.h"

namespace content {

// The folders searched for the game's files, first first: `firstRoot` unless it is empty (the
// command line's), $SKYFRAY_ASSETS, the share folder of the installed program, then the build
// tree's share folder and the source tree's assets.
std::vector<std::filesystem::path> AssetRoots(const std::filesystem::path& firstRoot = {});

struct GameData {
    std::filesystem::path folder;
    std::unique_ptr<ContentSet> content;
};

// The data folder under the resource roots (the first with data/characters.json), loaded whole.
// The game does not start with half its content: when the folder is missing or has any issue,
// each reason goes to the log as a critical line and there is none.
std::optional<GameData> LoadGameData();

}  // namespace content
