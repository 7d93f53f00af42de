// Owned cairo images and the sprites cut from them.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <optional>
#include <string>

#include "artgen/paint.h"

namespace artgen {

struct PixelBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// An ARGB32 (premultiplied) image that owns its cairo surface.
class Image {
public:
    Image() = default;
    Image(int width, int height);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image();

    bool Empty() const { return surface_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_surface_t* Surface() const { return surface_; }

    // The smallest box holding every pixel with visible alpha, or none for a blank image.
    std::optional<PixelBox> VisibleBounds() const;
    Image Cropped(PixelBox box) const;
    // Alpha of one pixel, 0..255.
    int AlphaAt(int x, int y) const;
    bool WritePng(const std::filesystem::path& path) const;

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// A cairo context on an image, released with the scope.
class Painter {
public:
    explicit Painter(const Image& image);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter();
    cairo_t* operator*() const { return cr_; }

private:
    cairo_t* cr_;
};

// Tiled sprites (ground, trail) get their edge pixels repeated into the atlas padding so filtering
// at the seams samples the sprite instead of transparency.
enum class Edges { Clear, Extrude };

struct Sprite {
    std::string name;
    Image image;
    // The pivot in pixels, from the image's left edge and from its bottom edge.
    Vec2 pivot;
    Edges edges = Edges::Clear;
};

// Cuts an image down to its visible pixels; `origin` (pixels from the top-left of `full`) becomes
// the pivot. A blank image keeps one transparent pixel so the sprite still exists.
Sprite TrimmedSprite(std::string name, const Image& full, Vec2 origin);
// Keeps the whole image; the pivot is given as fractions (from the left, from the bottom).
Sprite WholeSprite(std::string name, Image image, Vec2 pivotFraction, Edges edges = Edges::Clear);

}  // namespace artgen
