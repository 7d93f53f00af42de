/*
 * Draws the smoothed frame time and rate in the top left corner, on a canvas of its own above the
 * menus. Awake builds the canvas and label, and Update refreshes the text and follows changes of
 * screen size.
 */
#include "client/ui/fps_display.h"

#include <fmt/format.h>

#include "engine/canvas.h"
#include "engine/rect_transform.h"
#include "engine/world.h"

namespace {

constexpr int kOverEverything = 32000;  // canvas order above every menu

}  // namespace

void FPSDisplay::Awake() {
    engine::World& world = GetWorld();
    engine::GameObject& root = world.CreateObject("FPS Display", &GetTransform());
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kOverEverything;
    canvas.referenceResolution = world.ScreenSize();
    canvas.matchWidthOrHeight = 1;
    canvas_ = engine::HandleOf(canvas);
    engine::GameObject& labelObject = world.CreateObject("Label", &root.GetTransform());
    engine::RectOf(labelObject).Fill();
    auto& label = labelObject.AddComponent<engine::Text>();
    label.color = engine::Color::White();
    label.alignment = engine::TextAnchor::UpperLeft;
    label_ = engine::HandleOf(label);
}

void FPSDisplay::Update() {
    engine::World& world = GetWorld();
    // Moves a tenth of the way to the latest frame time, which steadies the figures: from 0.016 s,
    // a frame of 0.036 s gives 0.018 s.
    deltaTime += (world.Time().DeltaTime() - deltaTime) * 0.1f;
    engine::Text* label = label_.Get();
    if (!label) return;
    // The font is 2 % of the screen height, in units of a canvas one screen high.
    if (engine::Canvas* canvas = canvas_.Get()) canvas->referenceResolution = world.ScreenSize();
    // A screen 1080 high gives 21.6, cut to 21; tiny screens get at least 1.
    label->fontSize = std::max(1, static_cast<int>(world.ScreenSize().y * 2 / 100));
    float msec = deltaTime * 1000.0f;
    // Avoids dividing by zero while no time has been measured.
    float fps = deltaTime > 0 ? 1.0f / deltaTime : 0;
    label->SetText(fmt::format("{:.1f} ms ({:.0f} fps)", msec, fps));
}
