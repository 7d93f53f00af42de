// A picture test's look at a world: one frame drawn by an application of its own, headless, or
// in a window with SKYFRAY_PICTURE_WINDOW set (under xvfb-run).
#pragma once

#include <filesystem>
#include <string>

#include "engine/image.h"

namespace engine {
class World;
}  // namespace engine

namespace testsupport {

// The second frame at that size, written as NAME-WIDTHxHEIGHT.png (NAME-window-WIDTHxHEIGHT.png
// from a window) in `folder`, or in SKYFRAY_HUD_PICTURES to keep it. An empty image, the test
// failed, when the run fails or leaves no picture.
engine::Image ShootWorld(engine::World& world, const std::filesystem::path& folder,
                         const std::string& name, int width, int height);

}  // namespace testsupport
