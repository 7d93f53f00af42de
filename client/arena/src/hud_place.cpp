/*
 * Creates HUD objects under a parent from an authored anchor, position and size, and adds pictures
 * to them.
 */
#include "hud_place.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/sprite_library.h"
#include "engine/ui_image.h"
#include "engine/world.h"

engine::GameObject& PlaceOnHud(engine::World& world, const std::string& name,
                               engine::Transform& parent, const HudPlace& place) {
    engine::GameObject& object = world.CreateObject(name, &parent);
    engine::RectTransform& rect = engine::RectOf(object);
    // Both anchors share one point, so the rectangle keeps its authored size instead of stretching
    // with the parent.
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

engine::UiImage& AddHudImage(engine::GameObject& object, const std::string& sprite) {
    auto& image = object.AddComponent<engine::UiImage>();
    image.raycastTarget = false;
    // The component is added even without a name, so the caller gets a valid image and can set its
    // sprite later.
    if (!sprite.empty()) image.sprite = engine::SpriteLibrary::Of(object.GetWorld()).Find(sprite);
    return image;
}
