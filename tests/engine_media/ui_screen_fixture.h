// A 1920x1080 screen with one canvas at scale 1, and widgets placed by screen rectangle.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/canvas.h"
#include "engine/rect_transform.h"
#include "engine/world.h"

namespace engine::testing {

class UiScreenTest : public ::testing::Test {
protected:
    UiScreenTest() {
        world_.SetScreenSize({1920, 1080});
        canvasObject_ = &world_.CreateObject("Canvas");
        canvas_ = &canvasObject_->AddComponent<Canvas>();
    }

    // Bottom-left anchors in a parent that starts at the screen's bottom left (the canvas,
    // or a widget that covers the whole screen).
    GameObject& Widget(const std::string& name, Rect screen, GameObject* parent = nullptr) {
        GameObject& o =
            world_.CreateObject(name, &(parent ? *parent : *canvasObject_).GetTransform());
        auto& r = RectOf(o);
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        r.anchoredPosition = {screen.x, 1080 - screen.y - screen.height};
        r.sizeDelta = {screen.width, screen.height};
        return o;
    }

    World world_;
    GameObject* canvasObject_;
    Canvas* canvas_;
};

}  // namespace engine::testing
