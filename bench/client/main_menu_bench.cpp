// The main menu from a standing start, as after the sign-in: a new world with the hub made
// and started, the scene "Game" built, and its first frame drawn headless at 1280x720 (a
// headless run draws only the frames a picture is asked of, so the first frame is also
// written as PNG). Each run reads the art it needs anew (asset caches live in their world),
// as a launch does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "client/content/content_loader.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/scenes/game_scene.h"
#include "engine/application.h"
#include "engine/render_system.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

void BM_MainMenuBuiltAndDrawn(benchmark::State& state) {
    engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR, SKYFRAY_SOURCE_ASSETS_DIR});
    content::LoadResult content = content::LoadContent(SKYFRAY_SOURCE_DATA_DIR);
    if (!content.Ok()) {
        state.SkipWithError("the authored content does not load");
        return;
    }
    auto dir = std::filesystem::temp_directory_path() /
               ("skyfray-bench-menu-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        engine::Storage storage(dir);
        for (auto _ : state) {
            engine::World world;
            world.Provide(storage);
            RegisterStaticComponentsTemplate(world, *content.content);
            StaticComponents::Instance(world);
            world.RegisterScene("Game", 5, [&](engine::World& w) {
                scenes::BuildGameScene(w, content.content->configuracaoKavo);
            });
            world.LoadSceneNow(5);
            engine::ApplicationOptions options;
            options.mode = engine::WindowMode::Headless;
            options.frameLimit = 1;
            engine::Application app(world, options);
            engine::PresentWorld(app, world);
            app.ScheduleScreenshot(dir / "menu.png", 1);
            app.Run();
            world.Clear();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MainMenuBuiltAndDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
