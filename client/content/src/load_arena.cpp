// The arena's own file: camera, fighter bodies, map scenery and the training mode.
#include "base/hex_color.h"
#include "loader.h"

namespace content {

namespace {

// Two rules depend on the kind: pieces other than Prop are solid and need a size above 0, while a
// Prop needs a sprite and may leave its size out. A solid piece may have no sprite.
SceneryPiece Piece(const Node& node) {
    SceneryPiece piece;
    piece.kind = node["kind"].Enum<SceneryKind>();
    piece.sprite = node.String("sprite", "");
    piece.top = node["top"].Vec2();
    piece.width = node.Float("width", 0);
    // Without the key, height keeps the default set in SceneryPiece, whereas width falls to 0 and
    // a solid piece then fails below.
    piece.height = node.Float("height", piece.height);
    piece.sortingOrder = node.Int("sortingOrder", 0);
    bool solid = piece.kind != SceneryKind::Prop;
    if (solid && !(piece.width > 0 && piece.height > 0)) {
        node.Fail("a solid piece has a width and a height above 0");
    }
    if (!solid && piece.sprite.empty()) node.Fail("a prop has a sprite");
    return piece;
}

}  // namespace

void Loader::ParseArena(const Node& root) {
    ArenaSettings& arena = content_.arena;
    const Node camera = root["camera"];
    // Where a key may be absent, as here, the value already in the settings serves as the
    // fallback.
    arena.camera.smoothTime = camera.Float("smoothTime", arena.camera.smoothTime);
    arena.camera.ajuste = camera["ajuste"].Vec2();
    arena.camera.defaultSize = camera["defaultSize"].Float();
    arena.camera.toSize = camera["toSize"].Float();

    const Node body = root["fighterBody"];
    FighterBodySettings& fighter = arena.fighterBody;
    fighter.size = body["size"].Vec2();
    fighter.feet = body["feet"].Vec2();
    fighter.groundProbeRadius = body["groundProbeRadius"].Float();
    fighter.hitBoxOffset = body["hitBoxOffset"].Vec2();
    fighter.hitBoxSize = body["hitBoxSize"].Vec2();
    fighter.lifeBarOffset = body["lifeBarOffset"].Vec2();
    fighter.lifeBarWidth = body["lifeBarWidth"].Float();

    // The loop below only adds, so earlier scenery has to go first or a second parse would leave
    // both sets in the list.
    arena.scenery.clear();
    for (const Node& node : root["scenery"].Items()) {
        MapScenery& scenery = arena.scenery.emplace_back();
        scenery.name = node["name"].String();
        for (const Node& piece : node["pieces"].Items()) {
            scenery.pieces.push_back(Piece(piece));
        }
        for (const Node& point : node["spawnPoints"].Items()) {
            scenery.spawnPoints.push_back(point.Vec2());
        }
    }

    // The whole room block may be missing; the room settings then stay as they are.
    if (auto node = root.Find("room")) {
        RoomTemplateSettings& room = arena.room;
        // The room's log lines are coloured with these.
        const auto checkColour = [&](const char* key, const std::string& value) {
            // The text itself is what the settings keep; it is parsed here only so that a bad
            // colour fails at load with the path of its key. Colours with and without alpha both
            // pass.
            if (!base::ParseHexColor(value)) {
                (*node)[key].Fail("a colour is written #RRGGBB or #RRGGBBAA");
            }
        };
        room.yellowHex = (*node)["yellowHex"].String();
        checkColour("yellowHex", room.yellowHex);
        room.purpleHex = (*node)["purpleHex"].String();
        checkColour("purpleHex", room.purpleHex);
        room.defeatedHex = node->String("defeatedHex", room.defeatedHex);
        checkColour("defeatedHex", room.defeatedHex);
        room.gadgetSize = (*node)["gadgetSize"].Vec2();
        if (!(room.gadgetSize.x > 0 && room.gadgetSize.y > 0)) {
            (*node)["gadgetSize"].Fail("a gadget has a width and a height above 0");
        }
        room.gadgetSortingOrder = node->Int("gadgetSortingOrder", room.gadgetSortingOrder);
    }

    const Node training = root["training"];
    TrainingSettings& mode = arena.training;
    mode.respawnDelaySeconds = training["respawnDelaySeconds"].Float();
    // Zero is allowed; only a negative delay fails.
    if (mode.respawnDelaySeconds < 0) training["respawnDelaySeconds"].Fail("cannot be negative");
    mode.defaultMap = training["defaultMap"].Int();
    mode.dummyCharacter = training["dummyCharacter"].String();
    mode.dummySkin = training.Int("dummySkin", 0);
    mode.dummyName = training["dummyName"].String();
    // Whether the two spawn indexes fit is not tested here: CheckArena compares them with the
    // spawn points of each map's scenery once everything is loaded.
    mode.playerSpawn = training["playerSpawn"].Int();
    mode.dummySpawn = training["dummySpawn"].Int();
    mode.dummyStance = training.Enum<DummyStance>("dummyStance", mode.dummyStance);
    mode.playerName = training["playerName"].String();
    mode.menu.clear();
    for (const Node& node : training["menu"].Items()) {
        DummyMenuEntry& entry = mode.menu.emplace_back();
        entry.stance = node["stance"].Enum<DummyStance>();
        entry.label = node["label"].String();
        entry.anchor = node["anchor"].Vec2();
        entry.position = node["position"].Vec2();
        // Without a size the entry keeps the one it was created with.
        if (auto size = node.Find("size")) entry.size = size->Vec2();
    }
}

}  // namespace content
