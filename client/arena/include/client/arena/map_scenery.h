// A map's scenery as objects: soil, platforms, ceiling and walls that fighters stand on and
// techniques end on, the lethal zone, the props, and the background behind the camera's view.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine
struct ArenaSettings;
struct MapScenery;
class Map;
class PlayerCamera;

// Sorting orders: the background under the scenery, the scenery under the fighters.
inline constexpr int kBackgroundOrder = -100;
inline constexpr int kSceneryOrder = -20;

// Registers a template for every authored scenery, under its name (a map's mapObject).
void RegisterSceneryTemplates(engine::World& world, const ArenaSettings& arena);
// Builds that scenery's objects under one root.
engine::GameObject& BuildScenery(engine::World& world, const MapScenery& scenery);
// The arena's copy of the map's scenery at the map's instantiateMapPos; null (logged) when no
// template has the map's mapObject.
engine::GameObject* InstantiateMap(engine::World& world, const Map& map);
// The map's background, a child of the camera, scaled by the map's backgroundSize and, where
// the map's view is bigger than that, enlarged to cover it.
void DressBackground(engine::GameObject& camera, const Map& map);
// The arena dressed for a map: its background under the camera, its scenery, and the camera's
// limits (the map the camera's OwnerIt restores included).
void SetUpMap(PlayerCamera& camera, const Map& map);
