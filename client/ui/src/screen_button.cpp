/*
 * Builds a coloured button with a centred label under a given canvas, taking place, size, colours
 * and text from the layout, and returns its Button component so the caller can add a click
 * listener.
 */
#include "client/ui/screen_button.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/world.h"

engine::Button& BuildScreenButton(engine::World& world, engine::Transform& canvas,
                                  const ScreenButtonLayout& layout) {
    engine::GameObject& object = world.CreateObject(layout.name, &canvas);
    engine::RectTransform& rect = engine::RectOf(object);
    // Both anchors share one point, so sizeDelta is the button's real size and the position is an
    // offset from that point.
    rect.anchorMin = rect.anchorMax = layout.anchor;
    rect.anchoredPosition = layout.position;
    rect.sizeDelta = layout.size;
    object.AddComponent<engine::UiImage>().color = layout.color;

    engine::GameObject& labelObject = world.CreateObject("Label", &object.GetTransform());
    engine::RectOf(labelObject).Fill();
    auto& label = labelObject.AddComponent<engine::Text>();
    label.SetText(layout.label);
    label.fontSize = layout.fontSize;
    label.alignment = engine::TextAnchor::MiddleCenter;
    return object.AddComponent<engine::Button>();
}
