// The drawing of a World: every enabled renderer seen by each camera, then the overlays
// (the screen-space UI) in their order. The application draws the list each frame.
#pragma once

#include <functional>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

class Application;
class Camera;
class Renderer;
class World;

using OverlayDraw = std::function<void(DrawList&, Vec2 screenSize)>;

class RenderSystem {
public:
    explicit RenderSystem(World& world) : world_(world) {}
    static RenderSystem& Of(World& world);

    // Builds the whole picture of the current state into the list.
    void Build(DrawList& list, Vec2 screenSize);

    // Overlays draw over every camera, lower order first; returns an id for removal.
    int AddOverlay(int order, OverlayDraw draw);
    void RemoveOverlay(int id);

    // Renderer and camera bookkeeping.
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);

private:
    struct Overlay {
        int id;
        int order;
        OverlayDraw draw;
    };
    World& world_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Overlay> overlays_;
    // Working lists of Build, kept to spare allocations.
    std::vector<Renderer*> visible_;
    std::vector<Camera*> sortedCameras_;
    std::vector<Overlay> drawingOverlays_;
    int nextOverlay_ = 1;
};

// Makes the application draw this world every frame.
void PresentWorld(Application& application, World& world);

}  // namespace engine
