/*
 * Turns map records into world objects: solid ground, props, lethal zones and the background.
 * RegisterSceneryTemplates must run before SetUpMap, because InstantiateMap asks the world for the
 * map's object by name and the registered builders answer with BuildScenery. SetUpMap then hangs
 * the background on the camera, creates the map and gives the camera its limits.
 */
#include "client/arena/map_scenery.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "client/arena/arena_layers.h"
#include "client/arena/player_camera.h"
#include "client/records/arena_settings.h"
#include "client/records/map_list.h"
#include "client/techniques/object_tags.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

constexpr float kTileOverlap = 1.004f;

std::shared_ptr<engine::Sprite> FindSprite(engine::World& world, const std::string& name) {
    return name.empty() ? nullptr : engine::SpriteLibrary::Of(world).Find(name);
}

engine::SpriteRenderer& AddSprite(engine::GameObject& object,
                                  std::shared_ptr<engine::Sprite> sprite, int order) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetSortingOrder(order);
    return renderer;
}

// The sprite repeated across the piece from its left edge, each tile hung from the top.
void Tile(engine::World& world, engine::GameObject& piece, const SceneryPiece& data,
          const std::shared_ptr<engine::Sprite>& sprite, int order) {
    float tileWidth = sprite->WorldWidth();
    // Written as a negation so that NaN is turned away along with zero and negative widths, before
    // the division below.
    if (!(tileWidth > 0)) return;
    // Rounded up so that the tiles reach the right edge, where the last one may stick out. A width
    // of 10 with tiles 4 wide gives ceil(2.5) = 3 tiles centred at -3, 1 and 5, covering -5 to 7.
    // The small subtraction stops a rounding error from adding a tile: a quotient of 3.0000002
    // still gives 3.
    int tiles = static_cast<int>(std::ceil(data.width / tileWidth - 1e-3f));
    float left = -data.width / 2;
    for (int i = 0; i < tiles; ++i) {
        engine::GameObject& tile = world.CreateObject("tile", &piece.GetTransform());
        tile.GetTransform().SetLocalPosition(
            {left + (static_cast<float>(i) + 0.5f) * tileWidth, data.height / 2, 0});
        // A hair wider, so no gap between neighbours shows where their edges round apart.
        tile.GetTransform().SetLocalScale({kTileOverlap, 1, 1});
        AddSprite(tile, sprite, order);
    }
}

void BuildPiece(engine::World& world, engine::GameObject& root, const SceneryPiece& data) {
    engine::GameObject& piece =
        world.CreateObject(std::string(EnumName(data.kind)), &root.GetTransform());
    int order = kSceneryOrder + data.sortingOrder;
    std::shared_ptr<engine::Sprite> sprite = FindSprite(world, data.sprite);
    if (data.kind == SceneryKind::Prop) {
        // For a prop the authored point is the object's own position, with no shift by half the
        // height, and no collider is added.
        piece.GetTransform().SetLocalPosition({data.top.x, data.top.y, 0});
        if (sprite) AddSprite(piece, sprite, order);
        return;
    }
    // The object sits at the middle of the solid; the tiles hang from its top edge.
    piece.GetTransform().SetLocalPosition({data.top.x, data.top.y - data.height / 2, 0});
    // With top.y at 0 and a height of 2 the centre lies at -1 and the box spans -2 to 0, so its
    // upper face is on the authored top.
    piece.AddComponent<engine::BoxCollider2D>().SetSize({data.width, data.height});
    if (data.kind == SceneryKind::LethalZone) {
        piece.SetLayer(PhysicsLayers::kLethalZone);
    } else {
        piece.SetLayer(PhysicsLayers::kGround);
        piece.SetTag(std::string(ObjectTags::kGround));
    }
    // A solid without a sprite keeps its collider and is simply not drawn.
    if (sprite) Tile(world, piece, data, sprite, order);
}

}  // namespace

engine::GameObject& BuildScenery(engine::World& world, const MapScenery& scenery) {
    engine::GameObject& root = world.CreateObject(scenery.name);
    for (const SceneryPiece& piece : scenery.pieces) {
        BuildPiece(world, root, piece);
    }
    return root;
}

void RegisterSceneryTemplates(engine::World& world, const ArenaSettings& arena) {
    for (const MapScenery& scenery : arena.scenery) {
        // The capture refers to the element in the settings, not to a copy. The settings must
        // therefore outlive the templates, and their scenery list must not be changed in a way
        // that moves its elements.
        world.RegisterTemplate(scenery.name, [&scenery](engine::World& w) -> engine::GameObject& {
            return BuildScenery(w, scenery);
        });
    }
}

engine::GameObject* InstantiateMap(engine::World& world, const Map& map) {
    return world.Instantiate(map.mapObject, map.instantiateMapPos);
}

void DressBackground(engine::GameObject& camera, const Map& map) {
    engine::World& world = camera.GetWorld();
    std::shared_ptr<engine::Sprite> sprite = FindSprite(world, map.backgroundMaterial);
    if (!sprite) {
        spdlog::warn("map {}: no background", map.id);
        return;
    }
    // Enlarged where the map's view is bigger than the scaled picture, so no edge shows.
    engine::Vec2 screen = world.ScreenSize();
    float viewHeight = 2 * map.cameraSize;
    // The width follows the screen's proportions: a cameraSize of 5 on a 1920 by 1080 screen gives
    // a view 10 high and about 17.8 wide. A screen without height counts as square, which avoids
    // dividing by zero.
    float viewWidth = screen.y > 0 ? viewHeight * screen.x / screen.y : viewHeight;
    engine::Vec3 scale = map.backgroundSize;
    // A negative scale mirrors the picture, so sizes are measured without the sign, while the
    // final scale below keeps it.
    float width = std::abs(scale.x) * sprite->WorldWidth();
    float height = std::abs(scale.y) * sprite->WorldHeight();
    // Starting at 1 means the picture is never made smaller than authored. One factor serves both
    // axes to keep the proportions: a picture 12 by 12 in a view of 17.8 by 10 grows by about
    // 1.48.
    float cover = 1;
    if (width > 0) cover = std::max(cover, viewWidth / width);
    if (height > 0) cover = std::max(cover, viewHeight / height);
    // As a child of the camera, the background moves along with the view.
    engine::GameObject& background = world.CreateObject("Background", &camera.GetTransform());
    background.GetTransform().SetLocalScale({scale.x * cover, scale.y * cover, scale.z});
    AddSprite(background, sprite, kBackgroundOrder);
}

void SetUpMap(PlayerCamera& camera, const Map& map) {
    DressBackground(camera.GetGameObject(), map);
    InstantiateMap(camera.GetWorld(), map);
    // The camera is given the record's address, so the map must stay alive while the camera uses
    // it.
    camera.map = &map;
    camera.SetCameraLimit(map.cameraLimite, map.cameraStartPos, map.cameraSize);
}
