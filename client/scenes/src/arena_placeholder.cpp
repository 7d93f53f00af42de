/*
 * Shows the room the player was put into and joins its player group, with a button that leaves the
 * match. BuildArenaPlaceholder lays out the canvas from the room record held by the network client
 * and gives the component handles to its status text and leave button. Start then sends the join
 * request, and the server's answer comes back through a callback that writes the score into the
 * status. Leaving goes through the server while connected and straight to the menu scene
 * otherwise.
 */
#include "client/scenes/arena_placeholder.h"

#include "client/frame/scene_names.h"
#include "client/frame/static_components.h"
#include "client/lobby/lobby_windows.h"
#include "client/network/network_client.h"
#include "client/records/map_list.h"
#include "client/records/others.h"
#include "client/ui/idioma_config.h"
#include "client/ui/menu_style.h"
#include "client/ui/ui_builder.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/rect_transform.h"
#include "engine/sprite_library.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace {

// Null when there is no hub and also when the hub has no client, so one test at the caller covers
// both cases.
NetworkClient* Client() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->networkClient.Get() : nullptr;
}

}  // namespace

// The connection is tested first: without one the status says so, and neither the callback nor the
// join request is set up.
void ArenaPlaceholder::Start() {
    NetworkClient* client = Client();
    if (!client || !client->isConnected) {
        if (engine::Text* status = statusText.Get())
            status->SetText(texts.Get(GetWorld(), "arenaOffline"));
        return;
    }
    // Set before JoinPlayerGroup so that the answer finds a listener. It holds a handle instead of
    // `this`, because the client belongs to the hub and may call after this component is gone.
    // Scores of 2 and 1 append "2 : 1" to the joined text.
    client->onPlayerJoinedGroup =
        [self = engine::HandleOf(*this)](const protocol::to_client::PlayerJoinedGroup& joined) {
            engine::Text* status = self ? self->statusText.Get() : nullptr;
            if (!status) return;
            status->SetText(self->texts.Get(self->GetWorld(), "arenaJoined") + "   " +
                            std::to_string(joined.scoreTeamOne) + " : " +
                            std::to_string(joined.scoreTeamTwo));
        };
    client->JoinPlayerGroup();
}

// The client keeps a single function here, not a list of listeners, so emptying it is enough to
// stop answers reaching a destroyed screen.
void ArenaPlaceholder::OnDestroy() {
    if (NetworkClient* client = Client()) client->onPlayerJoinedGroup = nullptr;
}

// The button is disabled before anything is sent, so a second press cannot leave twice while the
// answer is on its way. The back action tests the same flag.
void ArenaPlaceholder::Leave() {
    NetworkClient* client = Client();
    if (engine::Button* leave = leaveButton.Get()) leave->interactable = false;
    // The server's answer loads the main menu; without a connection nobody would answer.
    if (client && client->isConnected) {
        client->AbandonarPartida();
    } else {
        GetWorld().LoadScene(scenes::kGame);
    }
}

namespace scenes {

void BuildArenaPlaceholder(engine::World& world) {
    using namespace menu_style;
    const StaticComponents* hub = StaticComponents::instance.Get();
    const NetworkClient* client = hub ? hub->networkClient.Get() : nullptr;
    // Without a client this is a default record, so the lookups and labels below still run and the
    // screen is built all the same.
    const protocol::RoomProps room = client ? client->roomData : protocol::RoomProps{};
    const Map* map = hub && hub->mapList ? hub->mapList->GetMapById(room.roomMap) : nullptr;
    const int language = IdiomaConfig::StoredLanguage(world);

    world.CreateObject("Main Camera").AddComponent<engine::Camera>().background = kBackdrop;
    engine::GameObject& root = world.CreateObject("Arena Canvas");
    root.AddComponent<engine::Canvas>();
    UiBuilder b(world, TextTable::Load(kLobbyTextsFile));
    auto& arena = root.AddComponent<ArenaPlaceholder>();
    arena.texts = b.Texts();

    engine::GameObject& background = b.Filling("Arena Background", root);
    auto& picture = background.AddComponent<engine::UiImage>();
    if (map) picture.sprite = engine::SpriteLibrary::Of(world).Find(map->background);
    // A map picture is dimmed with a grey tint so the panel stands out; without a sprite the image
    // is a plain fill in the backdrop colour.
    picture.color = picture.sprite ? engine::Color{0.55f, 0.55f, 0.6f, 1} : kBackdrop;
    picture.raycastTarget = false;

    engine::GameObject& panel = b.Panel("Arena Panel", root, {0, 0}, {1200, 620}, kPanel);
    engine::Text& title = b.PlainLabel(b.Box("Arena Room", panel, {0, 220}, {1100, 90}), "Text", 56,
                                       engine::TextAnchor::MiddleCenter);
    title.SetText(room.roomName);
    title.fontStyle = engine::FontStyle::Bold;
    // The map's name and the match mode are joined by a dash only when both are known. With no map
    // the line holds the mode alone, and with neither it stays empty.
    std::string rules = map ? NameIn(map->mapName, language) : std::string();
    if (hub && hub->others) {
        if (const MatchProperty* match = hub->others->GetMatchWithProperly(room.roomMatch))
            rules += (rules.empty() ? "" : "  -  ") + NameIn(match->matchMode, language);
    }
    b.PlainLabel(b.Box("Arena Rules", panel, {0, 130}, {1100, 70}), "Text", 38,
                 engine::TextAnchor::MiddleCenter, kMutedText)
        .SetText(rules);
    arena.statusText =
        engine::HandleOf(b.PlainLabel(b.Box("Arena Status", panel, {0, 20}, {1100, 80}), "Text", 42,
                                      engine::TextAnchor::MiddleCenter));
    arena.statusText->SetText(arena.texts.Get(world, "arenaJoining"));
    b.TextBox("Arena Note", panel, {0, -90}, {1100, 100}, "arenaComing", 32,
              engine::TextAnchor::MiddleCenter);
    engine::Button& leave =
        b.ButtonBox("Arena Leave Button", panel, {0, -220}, {440, 110}, kConfirm, "arenaLeave", 40);
    arena.leaveButton = engine::HandleOf(leave);
    leave.onClick.AddListener([a = engine::HandleOf(arena)] {
        if (a) a->Leave();
    });
    // Back does what the button does, but only while the button can still be pressed, so it cannot
    // repeat a leave already under way.
    root.AddComponent<engine::BackAction>().onBack.AddListener([a = engine::HandleOf(arena)] {
        if (a && a->leaveButton && a->leaveButton->interactable) a->Leave();
    });
    root.AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
}

}  // namespace scenes
