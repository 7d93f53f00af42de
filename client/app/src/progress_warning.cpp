/*
 * Builds a canvas root, a strip along the top edge and a text inside it, each the parent of the
 * next; no reference is kept, so every call adds another banner.
 */
#include "progress_warning.h"

#include "engine/canvas.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace {

constexpr int kAboveEveryScene = 1000;
constexpr float kBannerHeight = 110;
const engine::Color kBannerColor{0.55f, 0.09f, 0.09f, 0.92f};

}  // namespace

void ShowProgressWarning(engine::World& world, const std::string& message) {
    engine::GameObject& root = world.CreateObject("Progress Warning");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kAboveEveryScene;
    world.DontDestroyOnLoad(root);

    engine::GameObject& banner = world.CreateObject("Banner", &root.GetTransform());
    auto& area = engine::RectOf(banner);
    // Both anchors lie on the top edge, so the width follows the parent and the height is exactly
    // 110, hanging down from the pivot.
    area.anchorMin = {0, 1};
    area.anchorMax = {1, 1};
    area.pivot = {0.5f, 1};
    area.sizeDelta = {0, kBannerHeight};
    auto& backdrop = banner.AddComponent<engine::UiImage>();
    backdrop.color = kBannerColor;
    backdrop.raycastTarget = false;

    engine::GameObject& label = world.CreateObject("Message", &banner.GetTransform());
    auto& box = engine::RectOf(label);
    box.Fill();
    // Leaves the text 110 - 20 = 90 units of height and 60 less than the banner's width.
    box.sizeDelta = {-60, -20};
    auto& text = label.AddComponent<engine::Text>();
    text.SetText(message);
    text.fontSize = 30;
    text.alignment = engine::TextAnchor::MiddleCenter;
}
