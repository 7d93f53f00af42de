// The application's drawing side: draw lists through SDL's copy path and SDL_RenderGeometry,
// and reading the picture back for screenshots.
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstddef>

#include "engine/application.h"
#include "video.h"

namespace engine {
namespace {

// DrawTriangles passes the vertex array to SDL through a cast, so the size and every offset must
// agree; a field moved or added in Vertex stops the build here.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

SDL_BlendMode ToSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Rounds the edges, not the size, so rectangles that share an edge meet without gap or overlap: x
// 0.4 and width 1.2 give edges 0 and 2, a width of 2, where rounding the width alone would give 1.
SDL_Rect Rounded(Rect r) {
    const int x = static_cast<int>(std::lround(r.x));
    const int y = static_cast<int>(std::lround(r.y));
    return {x, y, static_cast<int>(std::lround(r.x + r.width)) - x,
            static_cast<int>(std::lround(r.y + r.height)) - y};
}

// The renderers cut a float rectangle to whole pixels by truncation; rounding both edges
// first covers the pixels whose centres the rectangle covers, as the triangles do.
SDL_FRect OnPixelEdges(Rect r) {
    const SDL_Rect pixels = Rounded(r);
    return {static_cast<float>(pixels.x), static_cast<float>(pixels.y),
            static_cast<float>(pixels.w), static_cast<float>(pixels.h)};
}

}  // namespace

bool Application::BeginPicture() {
    if (SDL_Renderer* renderer = video_->renderer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        return true;
    }
    PixelTarget& target = video_->target;
    // Emptied first, so that after a failure below Draw and CaptureFrame find no target and do
    // nothing.
    target = {};
    if (video_->window) {
        // Asked for anew for each picture, since SDL invalidates the surface when the window is
        // resized.
        SDL_Surface* surface = SDL_GetWindowSurface(video_->window);
        if (!surface || SDL_LockSurface(surface) != 0) {
            spdlog::error("cannot draw into the window: {}", SDL_GetError());
            return false;
        }
        // Stays locked until EndPicture, which finds it here; stored only once the lock has
        // succeeded, so each unlock has its lock.
        video_->surface = surface;
        const Uint32 format = surface->format->format;
        // Both formats lie in memory as blue, green, red and a fourth byte on a little-endian
        // machine, so the software renderer can write straight into the surface. For others it
        // draws RGBA in memory and EndPicture converts.
        if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
            target = {static_cast<uint8_t*>(surface->pixels), surface->w, surface->h,
                      surface->pitch, PixelOrder::BGRA};
        } else {
            target = {nullptr, surface->w, surface->h, surface->w * 4, PixelOrder::RGBA};
        }
    } else {
        target = {nullptr, options_.width, options_.height, options_.width * 4, PixelOrder::RGBA};
    }
    if (!target.pixels) {
        // 1280 by 720 gives a pitch of 5120 and 3,686,400 bytes. The pointer is taken after the
        // resize, which may move the buffer.
        video_->frame.resize(static_cast<size_t>(target.pitch) *
                             static_cast<size_t>(target.height));
        target.pixels = video_->frame.data();
    }
    // The buffer and the surface may still hold an earlier picture, so each one starts as opaque
    // black.
    video_->software.Clear(target, {0, 0, 0, 255});
    return true;
}

void Application::EndPicture() {
    if (video_->renderer) {
        SDL_RenderPresent(video_->renderer);
        return;
    }
    // Copied, because the next line empties the original and the conversion below still needs it.
    const PixelTarget target = video_->target;
    video_->target = {};  // nothing is drawn between pictures
    SDL_Surface* surface = video_->surface;
    if (!surface) return;
    // Equal pointers mean the picture was drawn in memory; one drawn straight into the surface
    // needs no conversion.
    if (target.pixels == video_->frame.data()) {
        SDL_ConvertPixels(target.width, target.height, SDL_PIXELFORMAT_RGBA32, target.pixels,
                          target.pitch, surface->format->format, surface->pixels, surface->pitch);
    }
    SDL_UnlockSurface(surface);
    video_->surface = nullptr;
    SDL_UpdateWindowSurface(video_->window);
}

void Application::Draw(const DrawList& list) {
    SDL_Renderer* renderer = video_->renderer;
    if (!renderer) {
        if (video_->target.pixels) video_->software.Draw(video_->target, list);
        return;
    }
    for (const DrawCommand& c : list.Commands()) {
        SDL_Texture* texture = c.texture ? video_->textures->Get(c.texture) : nullptr;
        // Without its texture the command is dropped; going on with null would fill its shapes
        // with plain vertex colours.
        if (c.texture && !texture) continue;
        const SDL_BlendMode blend = ToSdl(c.blend);
        // SDL keeps two blend modes: the texture's rules whatever is drawn with it, the renderer's
        // rules fills and untextured triangles.
        if (texture) SDL_SetTextureBlendMode(texture, blend);
        SDL_SetRenderDrawBlendMode(renderer, blend);
        if (c.clip) {
            SDL_Rect clip{static_cast<int>(c.clip->x), static_cast<int>(c.clip->y),
                          static_cast<int>(c.clip->width), static_cast<int>(c.clip->height)};
            SDL_RenderSetClipRect(renderer, &clip);
        }
        if (c.shape == DrawShape::Quads) {
            DrawQuads(list, c, texture);
        } else {
            DrawTriangles(list, c, texture, 0, c.indexCount);
        }
        // The clip is the renderer's state and would otherwise cut the commands that follow.
        if (c.clip) SDL_RenderSetClipRect(renderer, nullptr);
    }
}

void Application::DrawTriangles(const DrawList& list, const DrawCommand& c, SDL_Texture* texture,
                                uint32_t firstIndex, uint32_t indexCount) {
    // Usual between two neighbouring upright quads, where no turned one waits.
    if (indexCount == 0) return;
    // Vertex colours tint the triangles; the copies' modulation must not tint them again.
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.Vertices().data());
    // Indices count from the command's first vertex, so the vertex pointer is shifted and the
    // indices go in as they are. The parameter firstIndex counts within the command, hence the
    // sum.
    SDL_RenderGeometry(
        video_->renderer, texture, vertices + c.firstVertex, static_cast<int>(c.vertexCount),
        list.Indices().data() + c.firstIndex + firstIndex, static_cast<int>(indexCount));
}

// Upright quads go through the renderer's copy path (one rectangle each, batched by SDL);
// turned ones stay triangles, drawn in runs so the order of the picture holds.
void Application::DrawQuads(const DrawList& list, const DrawCommand& c, SDL_Texture* texture) {
    SDL_Renderer* renderer = video_->renderer;
    // An untextured quad has no texels; 1 by 1 stands in, and its source rectangle goes unused.
    const int width = c.texture ? c.texture->Width() : 1;
    const int height = c.texture ? c.texture->Height() : 1;
    const Vertex* quads = list.Vertices().data() + c.firstVertex;
    // Rests on AddQuad's layout: quad q owns vertices 4q to 4q + 3 and indices 6q to 6q + 5.
    const uint32_t count = c.vertexCount / 4;
    uint32_t runStart = 0;
    for (uint32_t q = 0; q < count; ++q) {
        std::optional<RectCopy> copy = QuadAsCopy(quads + size_t{4} * q, width, height);
        if (!copy) continue;
        // Draws the turned quads waiting before this one. With quads 0 and 3 upright and 1 and 2
        // turned, q = 3 finds runStart = 1 and draws 12 indices from index 6 before its own copy.
        DrawTriangles(list, c, texture, 6 * runStart, 6 * (q - runStart));
        runStart = q + 1;
        const SDL_FRect target = OnPixelEdges(copy->target);
        const Color32 tint = copy->color;
        if (!texture) {
            SDL_SetRenderDrawColor(renderer, tint.r, tint.g, tint.b, tint.a);
            SDL_RenderFillRectF(renderer, &target);
            continue;
        }
        // Modulation stays on the texture from one call to the next, so every copy sets its own.
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        const SDL_Rect source = Rounded(copy->source);
        const int flip =
            (copy->mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (copy->mirrorY ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) {
            SDL_RenderCopyF(renderer, texture, &source, &target);
        } else {
            SDL_RenderCopyExF(renderer, texture, &source, &target, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
    }
    // The turned quads after the last upright one, or the whole command when none is upright.
    DrawTriangles(list, c, texture, 6 * runStart, 6 * (count - runStart));
}

// Nothing is checked here: a frame below 1, or one the run never reaches, shows up as a missed
// screenshot when Run ends.
void Application::ScheduleScreenshot(std::filesystem::path file, int frame) {
    screenshots_.push_back({std::move(file), frame});
}

bool Application::WriteScreenshot(const Screenshot& shot) {
    // Both failures are logged where they happen.
    Image picture = CaptureFrame();
    if (picture.pixels.empty() || !SavePng(picture, shot.file)) return false;
    spdlog::info("screenshot written: {}", shot.file.string());
    return true;
}

Image Application::CaptureFrame() {
    SDL_Renderer* renderer = video_->renderer;
    if (!renderer) {
        const PixelTarget& target = video_->target;
        if (!target.pixels) return {};
        Image image(target.width, target.height);
        // The target's rows may be padded, so its own pitch is passed; the image's rows are
        // packed, four bytes a pixel.
        SDL_ConvertPixels(
            target.width, target.height,
            target.order == PixelOrder::RGBA ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888,
            target.pixels, target.pitch, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
            target.width * static_cast<int>(sizeof(Color32)));
        return image;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Image image(w, h);
    // A null rectangle reads the whole output, so the image must have the output's size in pixels,
    // not the window's.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             w * static_cast<int>(sizeof(Color32))) != 0) {
        spdlog::error("cannot read the picture back: {}", SDL_GetError());
        return {};
    }
    return image;
}

}  // namespace engine
