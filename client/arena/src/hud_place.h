// Objects of the arena's canvases placed as hud.json authors them.
#pragma once

#include <string>

#include "client/records/hud_layout.h"

namespace engine {
class GameObject;
class Transform;
class UiImage;
class World;
}  // namespace engine

engine::GameObject& PlaceOnHud(engine::World& world, const std::string& name,
                               engine::Transform& parent, const HudPlace& place);
// A picture that lets pointers through; none drawn for an empty sprite name.
engine::UiImage& AddHudImage(engine::GameObject& object, const std::string& sprite);
