// A world for menu widget tests: the game's texts and its interface atlas (the only one
// menus draw from; the others take long to load), a 1920x1080 screen, its own data
// folder, and a driver that plays the player.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/resources.h"
#include "engine/sprite_library.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "support/ui_driver.h"

namespace testsupport {

class WidgetWorld {
public:
    WidgetWorld()
        : folder_(std::filesystem::temp_directory_path() /
                  ("skyfray-ui-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          storage_((std::filesystem::remove_all(folder_), folder_ / "data")) {
        engine::Resources::SetRoots({SKYFRAY_SOURCE_ASSETS_DIR});
        engine::SpriteLibrary::Of(world).AddAtlas(std::filesystem::path(SKYFRAY_BUILD_SHARE_DIR) /
                                                  "art" / "ui.atlas.json");
        world.Provide(storage_);
        world.SetScreenSize({1920, 1080});
    }
    ~WidgetWorld() {
        world.Clear();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    engine::Storage storage_;
    engine::World world;
    UiDriver ui{world};
};

}  // namespace testsupport
