// Drawing a match picture with the software renderer: 10 fighters of 12 sprite layers.
#include <benchmark/benchmark.h>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/render_system.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr int kFighters = 10;
constexpr int kLayers = 12;

void BM_DrawTenFightersOfTwelveLayers(benchmark::State& state) {
    World world;
    ApplicationOptions options;
    options.mode = WindowMode::Headless;
    Application app(world, options);
    auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.orthographicSize = 2.5f;
    // Layers of a fighter are trimmed parts about 180 pixels tall in a 256 px/unit atlas.
    auto texture = std::make_shared<Texture>(Image(1024, 1024, {200, 180, 160, 255}));
    for (int f = 0; f < kFighters; ++f) {
        GameObject& fighter = world.CreateObject("Fighter");
        fighter.GetTransform().SetPosition({-4.0f + 0.9f * static_cast<float>(f), 0, 0});
        if (f % 2) fighter.GetTransform().SetLocalScale({-1, 1, 1});
        for (int l = 0; l < kLayers; ++l) {
            auto sprite = std::make_shared<Sprite>();
            sprite->texture = texture;
            sprite->x = (l % 4) * 256;
            sprite->y = (l / 4) * 256;
            sprite->width = 120;
            sprite->height = 180;
            sprite->pixelsPerUnit = 256;
            GameObject& layer = world.CreateObject("Layer", &fighter.GetTransform());
            auto& r = layer.AddComponent<SpriteRenderer>();
            r.SetSprite(sprite);
            r.SetSortingOrder(l * 10);
            r.SetColor({1, 0.8f, 0.6f, 1});
        }
    }
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        RenderSystem::Of(world).Build(list, world.ScreenSize());
        app.Draw(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
}
BENCHMARK(BM_DrawTenFightersOfTwelveLayers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
