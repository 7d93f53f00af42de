// The application's drawing side: draw lists through SDL_RenderGeometry, and reading the
// picture back for screenshots.
#include <spdlog/spdlog.h>

#include <cstddef>

#include "engine/application.h"
#include "video.h"

namespace engine {
namespace {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

}  // namespace

void Application::Draw(const DrawList& list) {
    SDL_Renderer* renderer = video_->renderer;
    if (!renderer) return;
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.Vertices().data());
    const int* indices = list.Indices().data();
    for (const DrawCommand& c : list.Commands()) {
        SDL_Texture* texture = c.texture ? video_->textures->Get(c.texture) : nullptr;
        if (c.texture && !texture) continue;
        SDL_BlendMode blend =
            c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (texture)
            SDL_SetTextureBlendMode(texture, blend);
        else
            SDL_SetRenderDrawBlendMode(renderer, blend);
        if (c.clip) {
            SDL_Rect clip{static_cast<int>(c.clip->x), static_cast<int>(c.clip->y),
                          static_cast<int>(c.clip->width), static_cast<int>(c.clip->height)};
            SDL_RenderSetClipRect(renderer, &clip);
        }
        SDL_RenderGeometry(renderer, texture, vertices + c.firstVertex,
                           static_cast<int>(c.vertexCount), indices + c.firstIndex,
                           static_cast<int>(c.indexCount));
        if (c.clip) SDL_RenderSetClipRect(renderer, nullptr);
    }
}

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
    if (!renderer) return {};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Image image(w, h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             w * static_cast<int>(sizeof(Color32))) != 0) {
        spdlog::error("cannot read the picture back: {}", SDL_GetError());
        return {};
    }
    return image;
}

}  // namespace engine
