// Pixels in memory and image files: RGBA, 8 bits a channel, rows from the top.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/math.h"

namespace engine {

struct Color32 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    friend bool operator==(Color32, Color32) = default;
};

Color32 ToColor32(Color c);
Color FromColor32(Color32 c);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // width * height, row after row from the top

    Image() = default;
    Image(int w, int h, Color32 fill = {0, 0, 0, 0})
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
    Color32& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// PNG (or any format SDL_image reads); null with a logged error when the file is missing
// or not an image.
std::optional<Image> LoadImageFile(const std::filesystem::path& path);
// False, logged, when the file cannot be written.
bool SavePng(const Image& image, const std::filesystem::path& path);

}  // namespace engine
