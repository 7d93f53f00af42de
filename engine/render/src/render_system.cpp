/*
 * Gathers a world's cameras, renderers and overlays and turns them into one draw list per frame.
 * Build goes through the cameras by depth, draws for each the renderers its mask admits, then runs
 * the overlays on top. PresentWorld installs a presenter that clears, rebuilds and draws the same
 * list each time.
 */
#include "engine/render_system.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/renderer.h"
#include "engine/world.h"

namespace engine {

RenderSystem& RenderSystem::Of(World& world) {
    return world.Module<RenderSystem>();
}

void RenderSystem::Register(Renderer& renderer) {
    renderers_.push_back(&renderer);
}

void RenderSystem::Unregister(Renderer& renderer) {
    std::erase(renderers_, &renderer);
}

void RenderSystem::Register(Camera& camera) {
    cameras_.push_back(&camera);
}

void RenderSystem::Unregister(Camera& camera) {
    std::erase(cameras_, &camera);
}

int RenderSystem::AddOverlay(int order, OverlayDraw draw) {
    // The new entry goes last and the sort is stable, so overlays of equal order draw in the order
    // they were added.
    overlays_.push_back({nextOverlay_, order, std::move(draw)});
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return nextOverlay_++;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [&](const Overlay& o) { return o.id == id; });
}

void RenderSystem::Build(DrawList& list, Vec2 screenSize) {
    std::vector<Camera*>& cameras = sortedCameras_;
    // Sorting a copy leaves cameras_ in registration order, which then decides between cameras of
    // equal depth.
    cameras = cameras_;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // One drawing order serves every camera; each draws the part its mask lets through.
    std::sort(renderers_.begin(), renderers_.end(), [](const Renderer* a, const Renderer* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        // Sequence numbers differ between renderers, so the order is fully settled without a
        // stable sort.
        return a->Sequence() < b->Sequence();
    });
    bool first = true;
    for (Camera* camera : cameras) {
        // Only the camera of lowest depth may fill the background; a later fill would cover what
        // earlier cameras drew.
        if (first && camera->background.a > 0) {
            list.AddRect({0, 0, screenSize.x, screenSize.y}, ToColor32(camera->background));
        }
        first = false;
        visible_.clear();
        for (Renderer* r : renderers_) {
            // A renderer on layer 3 is drawn when bit 3 of the mask (value 8) is set.
            if ((camera->cullingMask & (1u << r->GetGameObject().Layer())) != 0) {
                visible_.push_back(r);
            }
        }
        DrawContext context{list, *camera, screenSize, world_.Time().Time()};
        for (Renderer* r : visible_) {
            r->Draw(context);
        }
    }
    // Overlays may add or remove overlays while drawing.
    drawingOverlays_ = overlays_;
    for (const Overlay& o : drawingOverlays_) {
        o.draw(list, screenSize);
    }
}

void PresentWorld(Application& application, World& world) {
    auto list = std::make_shared<DrawList>();
    // The callback keeps references to the application and the world, so both must outlive it.
    application.SetPresenter([&application, &world, list] {
        list->Clear();
        RenderSystem::Of(world).Build(*list, world.ScreenSize());
        application.Draw(*list);
    });
}

}  // namespace engine
