// Drives a world's UI as a player would: frames of a fixed length, clicks at a button's
// centre, keys, typed text; and a temporary data folder for the preference stores.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/selectable.h"
#include "engine/storage.h"
#include "engine/ui_system.h"
#include "engine/world.h"

namespace testsupport {

class UiDriver {
public:
    static constexpr float kFrame = 1.0f / 60;

    UiDriver()
        : folder_(std::filesystem::temp_directory_path() /
                  ("skyfray-ui-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          storage_((std::filesystem::remove_all(folder_), folder_ / "data")) {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR, SKYFRAY_SOURCE_ASSETS_DIR});
        world.SetScreenSize({1920, 1080});
    }
    ~UiDriver() { std::filesystem::remove_all(folder_); }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
            world.Frame(kFrame);
    }
    // Whether the object is found active in the scene.
    bool Shown(const std::string& name) const { return world.Find(name) != nullptr; }
    void Click(const std::string& name) {
        engine::GameObject* object = world.Find(name);
        ASSERT_TRUE(object) << name << " is not shown";
        world.Frame(kFrame);  // laid out, as it would be once drawn
        engine::Rect r = object->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        world.GetInput().SetPointer(0, centre, true);
        world.Frame(kFrame);
        world.GetInput().SetPointer(0, centre, false);
        world.Frame(kFrame);
    }
    void Press(engine::Key key) {
        world.GetInput().SetKey(key, true);
        world.Frame(kFrame);
        world.GetInput().SetKey(key, false);
        world.Frame(kFrame);
    }
    void Type(const std::string& text) {
        world.GetInput().AppendText(text);
        world.Frame(kFrame);
    }
    std::string Focused() {
        engine::Selectable* s = engine::UiSystem::Of(world).Navigation().Focused();
        return s ? s->GetGameObject().Name() : "none";
    }
    engine::PlainPreferences& Plain() { return storage_.Plain(); }

    std::filesystem::path folder_;
    engine::Storage storage_;
    engine::World world;
};

}  // namespace testsupport
