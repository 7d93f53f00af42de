// Every art description of assets/art, read and checked once.
#pragma once

#include <filesystem>
#include <vector>

#include "artgen/outfit.h"
#include "artgen/poses.h"

namespace artgen {

// nlohmann::json's default constructor is noexcept around a throw it never reaches.
struct Descriptions {  // NOLINT(bugprone-exception-escape)
    Palette palette;
    Skeleton skeleton;
    std::vector<FighterState> states;
    Outfit outfit;
    Json techniques;
    Json effects;
    Json maps;
    Json ui;
    Json sheet;
    Json sounds;
};

base::Result<Descriptions> LoadDescriptions(const std::filesystem::path& folder);

}  // namespace artgen
