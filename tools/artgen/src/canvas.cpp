/*
 * Wraps a cairo image surface in an owning Image, lends it to a drawing context through Painter,
 * and turns finished drawings into sprites. TrimmedSprite finds the visible pixels, crops to them
 * and moves the pivot to match; WholeSprite keeps the image at full size. Code that reads pixels
 * directly flushes the surface first, so that pending drawing has reached memory.
 */
#include "artgen/canvas.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/check.h"

namespace artgen {

Image::Image(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      width_(width),
      height_(height) {}

// Ownership moves by leaving null behind, which the destructor skips. The moved-from image keeps
// its old size but has no pixels to read.
Image::Image(Image&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(other.width_),
      height_(other.height_) {}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        if (surface_ != nullptr) {
            cairo_surface_destroy(surface_);
        }
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

Image::~Image() {
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
}

int Image::AlphaAt(int x, int y) const {
    CHECK(x >= 0 && x < width_ && y >= 0 && y < height_);
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // Stride counts bytes and may exceed width * 4, so the row offset is added before the cast to
    // pixels. ARGB32 keeps alpha in the top 8 bits of a native-endian word.
    const auto* pixel =
        reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride) + x;
    return static_cast<int>(*pixel >> 24);
}

std::optional<PixelBox> Image::VisibleBounds() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            // Alpha below 4 is invisible at any tint, and keeping it would bloat the boxes.
            if ((row[x] >> 24) >= 4) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return std::nullopt;
    }
    // Both limits are inclusive, hence the + 1: visible columns 3 to 7 give x = 3 and w = 5.
    return PixelBox{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Image Image::Cropped(PixelBox box) const {
    Image out(box.w, box.h);
    Painter painter(out);
    // The negative offset brings pixel (box.x, box.y) to (0, 0).
    cairo_set_source_surface(*painter, surface_, -box.x, -box.y);
    cairo_set_operator(*painter, CAIRO_OPERATOR_SOURCE);
    cairo_paint(*painter);
    return out;
}

bool Image::WritePng(const std::filesystem::path& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Painter::Painter(const Image& image) : cr_(cairo_create(image.Surface())) {}

Painter::~Painter() {
    cairo_destroy(cr_);
}

Sprite TrimmedSprite(std::string name, const Image& full, Vec2 origin) {
    const PixelBox box = full.VisibleBounds().value_or(PixelBox{0, 0, 1, 1});
    Sprite sprite{std::move(name), full.Cropped(box), {}, Edges::Clear};
    // The pivot is measured from the left and bottom edges of the crop. Origin (50, 90) with a box
    // at (40, 20) of height 80 gives (10, 10).
    sprite.pivot = {origin.x - static_cast<float>(box.x),
                    static_cast<float>(box.y + box.h) - origin.y};
    return sprite;
}

Sprite WholeSprite(std::string name, Image image, Vec2 pivotFraction, Edges edges) {
    const Vec2 pivot{pivotFraction.x * static_cast<float>(image.Width()),
                     pivotFraction.y * static_cast<float>(image.Height())};
    return Sprite{std::move(name), std::move(image), pivot, edges};
}

}  // namespace artgen
