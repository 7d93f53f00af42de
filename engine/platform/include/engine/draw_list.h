// What one frame draws, in screen pixels (origin top left): textured triangles in order,
// built by the render and UI modules and drawn by the application's SDL renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"

namespace engine {

// A texture whose pixels stay in memory, so that code may read and rewrite them; the
// renderer uploads it again after each Apply.
class Texture {
public:
    explicit Texture(Image image);
    Texture(const Texture&) = delete;

    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    const Image& Pixels() const { return image_; }
    Image& EditPixels() { return image_; }
    // Marks edited pixels for upload.
    void Apply() { ++version_; }

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }

private:
    Image image_;
    uint64_t id_;
    uint64_t version_ = 1;
};

// The layout of SDL_Vertex, so the renderer hands the list over without copying.
struct Vertex {
    Vec2 position;  // screen pixels
    Color32 color;
    Vec2 uv;  // 0..1 over the texture
};

enum class BlendMode { Alpha, Additive };

// How a command's vertices are laid out: quads of AddQuad (four vertices and six indices
// each, in order) or free triangles.
enum class DrawShape { Quads, Triangles };

struct DrawCommand {
    std::shared_ptr<Texture> texture;  // null draws the vertex colours alone
    BlendMode blend = BlendMode::Alpha;
    DrawShape shape = DrawShape::Quads;
    std::optional<Rect> clip;  // screen pixels
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;  // indices count from firstVertex
};

class DrawList {
public:
    void Clear();
    // A quad from four corners in order top-left, top-right, bottom-right, bottom-left.
    void AddQuad(const std::shared_ptr<Texture>& texture, const Vec2 (&corners)[4], Rect uv,
                 Color32 color, BlendMode blend = BlendMode::Alpha);
    void AddRect(Rect rect, Color32 color);
    // Triangles with their own vertices; indices count from the first of them.
    void AddTriangles(const std::shared_ptr<Texture>& texture, const std::vector<Vertex>& vertices,
                      const std::vector<int>& indices, BlendMode blend = BlendMode::Alpha);
    // Clipping for what is added until it is cleared.
    void SetClip(std::optional<Rect> clip) { clip_ = clip; }

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }

private:
    DrawCommand& CommandFor(const std::shared_ptr<Texture>& texture, BlendMode blend,
                            DrawShape shape, uint32_t vertexCount);

    std::vector<DrawCommand> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::optional<Rect> clip_;
};

// A quad that is an upright rectangle on screen showing an upright rectangle of its
// texture in one colour: what a renderer can copy instead of drawing two triangles.
struct RectCopy {
    Rect source;  // texture pixels; the whole texture's size for an untextured quad
    Rect target;  // screen pixels
    bool mirrorX = false;
    bool mirrorY = false;
    Color32 color;
};

// The copy of the quad of four vertices (in AddQuad's corner order), or none when it is
// turned or its corners differ in colour.
std::optional<RectCopy> QuadAsCopy(const Vertex* quad, int textureWidth, int textureHeight);

}  // namespace engine
