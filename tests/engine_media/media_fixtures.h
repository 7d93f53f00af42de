// Small art made by the tests themselves: images, atlases and a scratch folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/image.h"
#include "support/temp_folder.h"

namespace engine::testing {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

using ScratchFolder = testsupport::TempFolder;

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// 4x2 pixels: the left square red, the right one green; sprites "red", "green" (one unit
// each at 2 pixels a unit) and "pair" (the whole image).
inline std::filesystem::path WriteTestAtlas(const std::filesystem::path& folder) {
    Image image(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.At(x, y) = x < 2 ? kRed : kGreen;
        }
    }
    SavePng(image, folder / "test.png");
    WriteText(folder / "test.atlas.json", R"({"image": "test.png", "pixelsPerUnit": 2.0,
        "sprites": [
          {"name": "red", "x": 0, "y": 0, "w": 2, "h": 2, "pivotX": 0.5, "pivotY": 0.5},
          {"name": "green", "x": 2, "y": 0, "w": 2, "h": 2, "pivotX": 0.5, "pivotY": 0.5},
          {"name": "pair", "x": 0, "y": 0, "w": 4, "h": 2, "pivotX": 0.5, "pivotY": 0.5}]})");
    return folder / "test.atlas.json";
}

}  // namespace engine::testing
