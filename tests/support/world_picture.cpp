/*
 * Runs a short-lived application over the given world for two frames, has the second saved as a
 * PNG and reads that file back as the result.
 */
#include "world_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "engine/application.h"
#include "engine/render_system.h"

namespace testsupport {

engine::Image ShootWorld(engine::World& world, const std::filesystem::path& folder,
                         const std::string& name, int width, int height) {
    const char* keep = std::getenv("SKYFRAY_HUD_PICTURES");
    const bool window = std::getenv("SKYFRAY_PICTURE_WINDOW") != nullptr;
    const std::filesystem::path file =
        (keep ? std::filesystem::path(keep) : folder) /
        (name + "-" + (window ? "window-" : "") + std::to_string(width) + "x" +
         std::to_string(height) + ".png");
    engine::ApplicationOptions options;
    options.mode = window ? engine::WindowMode::Window : engine::WindowMode::Headless;
    options.width = width;
    options.height = height;
    // The screenshot below is asked for frame 2, so a lower limit would end the run before it.
    options.frameLimit = 2;
    // A fixed step keeps the world's time in the picture independent of how fast the machine
    // draws.
    options.fixedFrameSeconds = 1.0f / 60;
    engine::Application app(world, options);
    engine::PresentWorld(app, world);
    app.ScheduleScreenshot(file, 2);
    // EXPECT records the failure and goes on; ASSERT would need a function returning void.
    EXPECT_EQ(app.Run(), 0);
    auto shot = engine::LoadImageFile(file);
    EXPECT_TRUE(shot) << file;
    return shot ? std::move(*shot) : engine::Image{};
}

}  // namespace testsupport
