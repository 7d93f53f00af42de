/*
 * Builds the whole scene of an online match in code. BuildMultiplayerScene takes the stage
 * (camera, HUD and hub) from BuildArenaStage, puts the match's controllers on one "Multiplayer"
 * object and gives the windows and canvases objects of their own. The parts reach one another
 * through engine handles, and the main ones are also recorded on the hub. Text comes from one
 * UiBuilder, whose translations are collected once the labels exist. The order of the calls
 * matters: the pause canvas precedes the listing of HUD panels, and MultiplayerArena is added
 * after everything it points at.
 */
#include "client/scenes/multiplayer_scene.h"

#include <functional>
#include <string>

#include "arena_stage.h"
#include "client/arena/arena_chat.h"
#include "client/arena/arena_components.h"
#include "client/arena/arena_config.h"
#include "client/arena/arena_room_events.h"
#include "client/arena/defeat_controller.h"
#include "client/arena/defeat_enemy_controller.h"
#include "client/arena/hud.h"
#include "client/arena/pause_arena.h"
#include "client/arena/player_camera.h"
#include "client/arena/spawn_controller.h"
#include "client/content/content_set.h"
#include "client/frame/static_components.h"
#include "client/network/network_client.h"
#include "client/network/room.h"
#include "client/records/map_list.h"
#include "client/records/others.h"
#include "client/stores/generic_inventory.h"
#include "client/ui/idioma_config.h"
#include "client/ui/menu_window.h"
#include "client/ui/notice_dialog.h"
#include "client/ui/notice_motor.h"
#include "client/ui/ui_builder.h"
#include "client/web/global_ranking_insert.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/rich_text.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "multiplayer_arena.h"

namespace scenes {
namespace {

using namespace menu_style;

constexpr const char* kArenaTextsFile = "data/arena_texts.json";
constexpr engine::Vec2 kSpawnWindowSize{900, 520};
constexpr engine::Color kTeam1Color{0.35f, 0.9f, 0.45f, 1};
constexpr engine::Color kTeam2Color{1, 0.4f, 0.35f, 1};

// The static empty record stands in when there is no hub or no network client, so callers get a
// valid reference and need no null check. Otherwise the reference is to the client's own record,
// which can change after it has been read.
const protocol::RoomProps& Room() {
    static const protocol::RoomProps none;
    const StaticComponents* hub = StaticComponents::instance.Get();
    const NetworkClient* client = hub ? hub->networkClient.Get() : nullptr;
    return client ? client->roomData : none;
}

// The room's name, and its map and match kind where the content has them.
std::string RulesLine(const protocol::RoomProps& room, int language) {
    const StaticComponents* hub = StaticComponents::instance.Get();
    std::string line;
    // An unknown map, or a hub without a map list, leaves the line empty instead of failing, and
    // the match kind is still tried below.
    if (const Map* map = hub && hub->mapList ? hub->mapList->GetMapById(room.roomMap) : nullptr) {
        line = NameIn(map->mapName, language);
    }
    if (hub && hub->others) {
        if (const MatchProperty* match = hub->others->GetMatchWithProperly(room.roomMatch)) {
            // The separator goes in only after a map name: a map "Dojo" and a kind "Duel" give
            // "Dojo  -  Duel", while an unknown map gives just "Duel".
            line += (line.empty() ? "" : "  -  ") + NameIn(match->matchMode, language);
        }
    }
    return line;
}

// Sets both anchors to one point, so the box keeps its fixed size on any screen shape and its
// centre is measured from that point. The scoreboard, for instance, uses anchor {0.5, 1} and
// centre {0, -32} with a height of 56, which leaves its top edge 32 - 28 = 4 units below the top
// of the screen.
engine::GameObject& AnchoredBox(UiBuilder& b, const char* name, engine::GameObject& parent,
                                engine::Vec2 anchor, engine::Vec2 centre, engine::Vec2 size) {
    engine::GameObject& box = b.Box(name, parent, centre, size);
    engine::RectTransform& rect = engine::RectOf(box);
    rect.anchorMin = rect.anchorMax = anchor;
    return box;
}

// The items button's window: the power-up selection, which knows nothing of the arena.
class PowerUpWindow : public engine::Component, public IItemWindow {
public:
    engine::Handle<GenericInventory> selection;

    // Whoever opens the window counts on onClose to carry on. When the selection no longer exists
    // the callback therefore runs at once, as if the window had been closed straight away. An
    // empty callback is skipped there, because calling an empty std::function throws.
    void Request(std::function<void()> onClose) override {
        if (GenericInventory* window = selection.Get()) {
            window->Request(std::move(onClose));
        } else if (onClose) {
            onClose();
        }
    }
};

// Adds the SpawnController to the holder, while the window it drives is built separately and
// linked through its animation. The room's name and rules are read here once, so the room record
// has to be in place before the scene is built; a later change to it does not reach these labels.
SpawnController& BuildSpawnWindow(UiBuilder& b, engine::GameObject& holder, int language) {
    engine::World& world = b.GetWorld();
    MenuWindow window = BuildMenuWindow(world, "Spawn", kWindowOrder, kSpawnWindowSize);
    auto& spawn = holder.AddComponent<SpawnController>();
    spawn._animation = engine::HandleOf(*window.animation);
    *spawn.animationParam = window.param;

    engine::GameObject& panel =
        b.Panel("Spawn Panel", *window.content, {0, 0}, kSpawnWindowSize, kPanel);
    engine::Text& title = b.PlainLabel(b.Box("Spawn Room", panel, {0, 170}, {820, 90}), "Text", 54,
                                       engine::TextAnchor::MiddleCenter);
    title.fontStyle = engine::FontStyle::Bold;
    // Escaped so that markup characters in a room's name are shown as written and cannot restyle
    // the title.
    title.SetText(engine::EscapeRichText(Room().roomName));
    b.PlainLabel(b.Box("Spawn Rules", panel, {0, 90}, {820, 60}), "Text", 34,
                 engine::TextAnchor::MiddleCenter, kMutedText)
        .SetText(RulesLine(Room(), language));
    engine::Button& fight =
        b.ButtonBox("Spawn Button", panel, {0, -40}, {560, 130}, kConfirm, "spawnButton", 50);
    engine::Button& items =
        b.ButtonBox("Items Button", panel, {-145, -185}, {270, 100}, kNeutral, "itemsButton", 40);
    engine::Button& leave =
        b.ButtonBox("Leave Button", panel, {145, -185}, {270, 100}, kNeutral, "leaveButton", 40);
    // The listeners hold a handle and test it on each press, so a click that comes after the
    // controller is gone does nothing. A captured reference would dangle in that case.
    const auto handle = engine::HandleOf(spawn);
    fight.onClick.AddListener([handle] {
        if (handle) handle->Spawn();
    });
    leave.onClick.AddListener([handle] {
        if (handle) handle->LeaveRoom();
    });
    items.onClick.AddListener([handle] {
        if (handle) handle->RequestInventory();
    });
    // The adapter sits on the same object as the controller that points at it. The controller sees
    // only the IItemWindow interface, and the power-up selection never has to know who opened it.
    auto& powerUps = holder.AddComponent<PowerUpWindow>();
    powerUps.selection = engine::HandleOf(BuildGenericInventory(world));
    spawn._inventory.Set(&powerUps);
    // All three buttons begin switched off, so no press counts until they are made interactable.
    // The controller gets them in the order fight, leave, items; keep that order in mind if it is
    // ever addressed by index.
    for (engine::Button* button : {&fight, &leave, &items}) {
        button->interactable = false;
        spawn._ui.buttonData.push_back(engine::HandleOf(*button));
    }
    return spawn;
}

// Builds the score line at the top centre and hands its changing parts to the config: the two
// score labels and the board itself. The scores are aligned towards the colon, in boxes spanning
// -74 to -10 and 10 to 74 around a colon box from -10 to 10. A second digit therefore grows
// outwards and the colon stays put.
void BuildTeamScoreboard(UiBuilder& b, ArenaConfig& config) {
    engine::World& world = b.GetWorld();
    engine::GameObject& root = world.CreateObject("Team Score Canvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kScreenOrder + 6;
    canvas.focusNavigation = engine::FocusNavigation::Off;
    engine::GameObject& board = AnchoredBox(b, "Team Score", root, {0.5f, 1}, {0, -32}, {440, 56});
    b.Panel("Team Score Back", board, {0, 0}, {440, 56}, kPanel);
    b.TextBox("Team 1 Name", board, {-145, 0}, {140, 50}, "team1", 28,
              engine::TextAnchor::MiddleRight)
        .color = kTeam1Color;
    b.TextBox("Team 2 Name", board, {145, 0}, {140, 50}, "team2", 28,
              engine::TextAnchor::MiddleLeft)
        .color = kTeam2Color;
    config.placarTeam1Text =
        engine::HandleOf(b.PlainLabel(b.Box("Team 1 Score", board, {-42, 0}, {64, 50}), "Text", 40,
                                      engine::TextAnchor::MiddleRight));
    b.PlainLabel(b.Box("Team Score Colon", board, {0, 3}, {20, 50}), "Text", 40,
                 engine::TextAnchor::MiddleCenter)
        .SetText(":");
    config.placarTeam2Text =
        engine::HandleOf(b.PlainLabel(b.Box("Team 2 Score", board, {42, 0}, {64, 50}), "Text", 40,
                                      engine::TextAnchor::MiddleLeft));
    // Both labels were assigned just above, so the handles can be followed here without a test.
    for (const auto& label : {config.placarTeam1Text, config.placarTeam2Text}) {
        label->fontStyle = engine::FontStyle::Bold;
    }
    // The handle is to the board and not to its canvas, so switching the board on is enough to
    // show the scores. It starts hidden, and a match that never activates it shows no team score.
    config.teamHUD = board.GetHandle();
    board.SetActive(false);
}

// The pause button over the HUD, shown and hidden with it.
engine::GameObject& BuildPauseControl(UiBuilder& b, HUD& hud, PauseArena& pause) {
    engine::World& world = b.GetWorld();
    // Being a canvas directly under the HUD also makes this one of the panels that ListHudPanels
    // collects, provided it is built first.
    engine::GameObject& root =
        world.CreateObject("Pause Canvas", &hud.GetGameObject().GetTransform());
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kScreenOrder + 6;
    canvas.focusNavigation = engine::FocusNavigation::Off;
    engine::GameObject& place = AnchoredBox(b, "Pause Place", root, {1, 1}, {-120, -255}, {96, 96});
    engine::Button& button =
        b.ButtonBox("Pause Button", place, {0, 0}, {96, 96}, kPanelLight, "pauseButton", 40);
    const auto handle = engine::HandleOf(pause);
    button.onClick.AddListener([handle] {
        if (handle) handle->PauseGame();
    });
    // Escape pauses while the fight is on screen; the open notice takes it first.
    hud.GetGameObject().AddComponent<engine::BackAction>().onBack.AddListener([handle] {
        if (handle) handle->PauseGame();
    });
    return root;
}

// Screen group 0: every canvas under the HUD, input on while shown.
void ListHudPanels(HUD& hud, ArenaConfig& config) {
    // Only direct children are looked at, and those without a canvas are passed over. A canvas
    // that lacks a CanvasGroup is given one, since the panel list refers to groups and not to
    // objects.
    MenuGroupArena panels;
    for (engine::Transform* child : hud.GetGameObject().GetTransform().Children()) {
        engine::GameObject& object = child->GetGameObject();
        if (!object.GetComponent<engine::Canvas>()) continue;
        auto* group = object.GetComponent<engine::CanvasGroup>();
        if (!group) group = &object.AddComponent<engine::CanvasGroup>();
        panels.menus.push_back({true, engine::HandleOf(*group)});
    }
    config.canvasObject = hud.GetGameObject().GetHandle();
    // The assignment replaces the whole list with a single entry, which is what makes the HUD's
    // panels group 0.
    config.telasIngame = {panels};
}

}  // namespace

// Runs once for each load of the scene. The content is kept by address in the arena component, so
// it must outlive the scene.
void BuildMultiplayerScene(engine::World& world, const content::ContentSet& content) {
    // First, because the camera, the HUD and the hub that the later steps link to all come from
    // the stage.
    ArenaStage stage = BuildArenaStage(world, content);
    const int language = IdiomaConfig::StoredLanguage(world);
    UiBuilder b(world, TextTable::Load(kArenaTextsFile));

    engine::GameObject& object = world.CreateObject("Multiplayer");
    auto& config = object.AddComponent<ArenaConfig>();
    config.texts = b.Texts();
    config.camera = engine::HandleOf(stage.camera);
    config.hud = engine::HandleOf(stage.hud);
    stage.hub.arenaConfig = engine::HandleOf(config);
    BuildTeamScoreboard(b, config);

    NoticeMotor& notice = BuildNoticeDialog(world);
    auto& pause = object.AddComponent<PauseArena>();
    pause._notice = engine::HandleOf(notice);
    pause.texts = b.Texts();
    stage.hub.pauseArena = engine::HandleOf(pause);
    BuildPauseControl(b, stage.hud, pause);
    // After BuildPauseControl, or the pause canvas would be missing from the group. A canvas put
    // under the HUD later is not picked up either.
    ListHudPanels(stage.hud, config);

    SpawnController& spawn = BuildSpawnWindow(b, object, language);
    spawn.arena = engine::HandleOf(config);
    stage.hub.SpawnController = engine::HandleOf(spawn);

    auto& defeat = object.AddComponent<DefeatController>();
    defeat._notice = engine::HandleOf(notice);
    defeat.spawnController = engine::HandleOf(spawn);
    defeat.pauseArena = engine::HandleOf(pause);
    stage.hub.defeatController = engine::HandleOf(defeat);

    // The log, the chat and the kill banner stay on screen whether the HUD is or not.
    ArenaChat& chat = BuildArenaChat(world, stage.hub, object, content);
    // Asked afresh each time, through a handle, so the defeat controller sees the chat's present
    // state. Once the chat is gone the answer is false.
    defeat.isChatOpened = [c = engine::HandleOf(chat)] { return c && c->IsChatOpened(); };
    // In the fight; between lives Return presses the spawn and item windows' buttons.
    chat.keysOpen = [hud = engine::HandleOf(stage.hud)] {
        return hud && hud->GetGameObject().ActiveSelf();
    };
    BuildDefeatEnemyController(world, stage.hub, object, content);
    stage.hub.rankingInsert = engine::HandleOf(
        BuildGlobalRankingInsert(world.CreateObject("Ranking Score"), content.configuracaoKavo,
                                 content.kills.rankingFactor));
    // Set here and not beside the other pause fields, because the ranking component did not exist
    // yet when the pause controller was built.
    pause.rankingInsert = stage.hub.rankingInsert;
    auto& events = object.AddComponent<ArenaRoomEvents>();
    events.arena = engine::HandleOf(stage.hub);
    // The room object comes from the server once the player is in the room's group.
    const auto room = []() -> IRoomRequests* { return Room::instance.Get(); };
    // All four share one function that looks the room up on each call. Storing the pointer now
    // would freeze whatever was there at build time, most likely null. The function returns null
    // while there is no room object, so its users have to allow for that.
    config.room = spawn.room = defeat.room = chat.room = room;

    // Taken after the last label made through b, so that none of the translated texts is left out
    // of the component that holds them.
    object.AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
    // Last, so everything it sets up is built.
    auto& arena = object.AddComponent<MultiplayerArena>();
    arena.arenaConfig = engine::HandleOf(config);
    arena.spawnController = engine::HandleOf(spawn);
    arena.notice = engine::HandleOf(notice);
    arena.arena = engine::HandleOf(stage.hub);
    arena.events = engine::HandleOf(events);
    // A plain pointer, not a copy: the content set belongs to the caller of the scene builder.
    arena.content = &content;
    arena.texts = b.Texts();
}

}  // namespace scenes
