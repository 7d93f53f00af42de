// The arena as authored beyond its map record: the scenery each map's `mapObject` names, the
// camera's offsets and zoom, the fighters' bodies, and the offline training mode.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "client/frame/enum_names.h"
#include "engine/math.h"

enum class SceneryKind {
    // Solid, tagged "Ground": what fighters stand on and techniques end on.
    Ground,
    Platform,
    Ceiling,
    Wall,
    // Solid on the lethal zone's layer: touching it defeats.
    LethalZone,
    // A picture only.
    Prop,
};

template <>
struct EnumNames<SceneryKind> {
    static constexpr std::array<EnumEntry<SceneryKind>, 6> entries{{
        {SceneryKind::Ground, "Ground"},
        {SceneryKind::Platform, "Platform"},
        {SceneryKind::Ceiling, "Ceiling"},
        {SceneryKind::Wall, "Wall"},
        {SceneryKind::LethalZone, "LethalZone"},
        {SceneryKind::Prop, "Prop"},
    }};
};

// One piece, placed by the middle of its top edge relative to the scenery's origin. A sprite
// is repeated along x across the width (a prop is drawn once, standing on `top`).
struct SceneryPiece {
    SceneryKind kind = SceneryKind::Ground;
    std::string sprite;  // none: invisible
    engine::Vec2 top;
    float width = 0;
    float height = 1;  // the solid's depth below `top`
    int sortingOrder = 0;
};

// A map's scenery template: its pieces and where fighters appear.
struct MapScenery {
    std::string name;
    std::vector<SceneryPiece> pieces;
    std::vector<engine::Vec2> spawnPoints;
};

// The values left to the arena camera's author.
struct ArenaCameraSettings {
    float smoothTime = 0.3f;
    // Subtracted from the followed fighter's position.
    engine::Vec2 ajuste;
    // The defeat's zoom, from and to these orthographic sizes.
    float defaultSize = 2.5f;
    float toSize = 1.5f;
};

// A fighter's body on the templates, around the figure's centre.
struct FighterBodySettings {
    engine::Vec2 size{0.3f, 0.7f};
    // Where the ground probe looks, under the feet.
    engine::Vec2 feet{0, -0.33f};
    float groundProbeRadius = 0.04f;
    // The melee hit box of another player's copy, ahead of it.
    engine::Vec2 hitBoxOffset{0.25f, 0};
    engine::Vec2 hitBoxSize{0.3f, 0.5f};
    // The life bar over the head, its width in world units.
    engine::Vec2 lifeBarOffset{0, 0.44f};
    float lifeBarWidth = 0.5f;
};

// What the training dummy does between hits; it always turns to the player.
enum class DummyStance { Stand, Block, Charge };

template <>
struct EnumNames<DummyStance> {
    static constexpr std::array<EnumEntry<DummyStance>, 3> entries{{
        {DummyStance::Stand, "Stand"},
        {DummyStance::Block, "Block"},
        {DummyStance::Charge, "Charge"},
    }};
};

// A button of the training menu, placed as the on-screen controls are.
struct DummyMenuEntry {
    DummyStance stance = DummyStance::Stand;
    std::string label;
    engine::Vec2 anchor;
    engine::Vec2 position;
    engine::Vec2 size{240, 72};
};

// The offline training mode.
struct TrainingSettings {
    // What the game server waits from a defeat's report to removing the fighter, and from
    // then to the next fighter (its respawn delay).
    float respawnDelaySeconds = 1;
    int defaultMap = 0;
    // The dummy is this character's skin, named so over its head.
    std::string dummyCharacter = "00";
    int dummySkin = 0;
    std::string dummyName = "Dummy";
    DummyStance dummyStance = DummyStance::Stand;
    // The player's name over its fighter before any sign-in.
    std::string playerName = "Player";
    // Spawn points of the map's scenery: the player's and the dummy's.
    int playerSpawn = 0;
    int dummySpawn = 1;
    std::vector<DummyMenuEntry> menu;
};

// The match's room object and the gadgets the server puts in the arena.
struct RoomTemplateSettings {
    // Rich-text colours of the event log's gadget lines and of " Defeated " in a kill line.
    std::string yellowHex = "#ffd700ff";
    std::string purpleHex = "#b45cffff";
    std::string defeatedHex = "#ffb09eff";
    // A gadget's pick-up box, in world units, and where its picture is drawn.
    engine::Vec2 gadgetSize{0.4f, 0.4f};
    int gadgetSortingOrder = 5;
};

struct ArenaSettings {
    ArenaCameraSettings camera;
    FighterBodySettings fighterBody;
    std::vector<MapScenery> scenery;
    TrainingSettings training;
    RoomTemplateSettings room;

    // The scenery of that name (a map's mapObject), or null.
    const MapScenery* FindScenery(std::string_view name) const {
        for (const MapScenery& entry : scenery) {
            if (entry.name == name) return &entry;
        }
        return nullptr;
    }
};
