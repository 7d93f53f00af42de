// A frame of the static consent scene, headless: as a run that takes no screenshot has it
// (the frame alone), and as the frame a screenshot asks for (drawn in software).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "client/scenes/gdpr_scene.h"
#include "engine/application.h"
#include "engine/render_system.h"
#include "engine/resources.h"
#include "engine/software_renderer.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

// The object both benchmarks set up before timing: a world with the GDPR scene already loaded,
// plus a Storage on its own temporary folder that is deleted in the destructor. Each benchmark
// function builds a fresh one, so neither starts from a world the other has stepped.
class ConsentScene {
public:
    // The process id in the folder name keeps two runs at the same time from sharing, or deleting,
    // each other's files.
    ConsentScene()
        : folder_(std::filesystem::temp_directory_path() /
                  ("skyfray-scene-bench-" + std::to_string(::getpid()))),
          storage_(folder_) {
        engine::Resources::SetRoots({SKYFRAY_SOURCE_ASSETS_DIR});
        world.SetScreenSize({1280, 720});
        world.RegisterScene("GDPR", 3, [](engine::World& w) {
            scenes::BuildGdprScene(w, "https://example.com/privacy");
        });
        // The 3 must match the number given to RegisterScene above. Asset roots and screen size
        // are set first, so they are in place by the time the scene is built.
        world.LoadSceneNow(3);
    }
    ~ConsentScene() { std::filesystem::remove_all(folder_); }

    // Must stay declared before storage_: members are initialised in declaration order, and
    // storage_ is constructed from this path.
    std::filesystem::path folder_;
    engine::Storage storage_;
    engine::World world;
};

void BM_HeadlessFrameOfTheConsentScene(benchmark::State& state) {
    ConsentScene scene;
    engine::ApplicationOptions options;
    options.mode = engine::WindowMode::Headless;
    // With a limit of one frame, each Run in the loop stands for one frame, so time per iteration
    // reads as time per frame.
    options.frameLimit = 1;
    options.fixedFrameSeconds = 1.0f / 60;
    engine::Application app(scene.world, options);
    engine::PresentWorld(app, scene.world);
    for (auto _ : state) {
        app.Run();
    }
}
BENCHMARK(BM_HeadlessFrameOfTheConsentScene)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrameOfTheConsentScene(benchmark::State& state) {
    ConsentScene scene;
    std::vector<uint8_t> pixels(1280 * 720 * 4);
    // The target only points into pixels, so the vector must not be resized while it is in use. A
    // row is 1280 * 4 = 5120 bytes.
    const engine::PixelTarget target{pixels.data(), 1280, 720, 1280 * 4, engine::PixelOrder::RGBA};
    engine::SoftwareRenderer renderer;
    engine::DrawList list;
    for (auto _ : state) {
        // The world is stepped inside the timed loop, so the figure covers update, list building,
        // clearing and drawing together.
        scene.world.Frame(1.0f / 60);
        list.Clear();
        engine::RenderSystem::Of(scene.world).Build(list, scene.world.ScreenSize());
        renderer.Clear(target, {0, 0, 0, 255});
        renderer.Draw(target, list);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_DrawnFrameOfTheConsentScene)->Unit(benchmark::kMicrosecond);

}  // namespace
