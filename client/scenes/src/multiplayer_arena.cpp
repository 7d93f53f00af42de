/*
 * Prepares a multiplayer match from the room data held by the network client, and leaves it when
 * the room or the connection fails. Awake configures the arena first and only then installs the
 * match views and battle music; a room that cannot be configured goes to RefuseRoom, which
 * explains why and abandons the match. Update watches for a lost connection and loads the start
 * scene, with a message left on the hub.
 */
#include "multiplayer_arena.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/arena/arena_components.h"
#include "client/arena/arena_config.h"
#include "client/arena/arena_room_events.h"
#include "client/arena/defeat_enemy_controller.h"
#include "client/arena/hud.h"
#include "client/arena/match_views.h"
#include "client/arena/player_camera.h"
#include "client/arena/spawn_controller.h"
#include "client/content/content_set.h"
#include "client/frame/scene_names.h"
#include "client/frame/static_components.h"
#include "client/network/network_client.h"
#include "client/ui/notice_motor.h"
#include "client/ui/sound_manager.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

NetworkClient* Client() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->networkClient.Get() : nullptr;
}

}  // namespace

void MultiplayerArena::Awake() {
    NetworkClient* client = Client();
    ArenaConfig* config = arenaConfig.Get();
    if (!client || !config) return;
    // Remembered so that Update reacts only to a connection that was there and dropped, not to an
    // arena entered without one.
    wasConnected_ = client->isConnected;
    // Registered on the client, which lives outside this scene; hence the handle check inside and
    // the reset in OnDestroy.
    client->onPlayerJoinedGroup =
        [self = engine::HandleOf(*this)](const protocol::to_client::PlayerJoinedGroup& joined) {
            if (!self) return;
            if (ArenaConfig* arena = self->arenaConfig.Get()) {
                arena->UpdateTeamScore(joined.scoreTeamOne, joined.scoreTeamTwo);
            }
            if (SpawnController* spawn = self->spawnController.Get()) spawn->OnGameReady();
        };
    auto configured = config->Configure(client->roomData);
    if (!configured) {
        RefuseRoom(configured.Reason());
        return;
    }
    if (DefeatEnemyController* reward = arena ? arena->defeatEnemyController.Get() : nullptr) {
        reward->map = config->map;
    }
    // Must follow a successful Configure, since InstallViews dereferences config.map.
    InstallViews(*client, *config);
    // Only a room the arena could set up is entered; a refused one keeps the menu's music.
    StaticComponents* hub = StaticComponents::instance.Get();
    if (SoundManager* sound = hub ? hub->soundManager.Get() : nullptr) sound->SetBattleSound();
}

void MultiplayerArena::InstallViews(NetworkClient& client, ArenaConfig& config) {
    ArenaComponents* hub = arena.Get();
    if (!hub || !content) return;
    engine::Storage* storage = GetWorld().FindService<engine::Storage>();
    // Kept in a member, not a local, because the local player's view parts hold a pointer to it.
    // Without storage the content's own bindings apply.
    bindings =
        storage ? content->keyBindings.WithPreferences(storage->Plain()) : content->keyBindings;
    MatchViewParts parts;
    // Local and remote views share content and animator pool; bindings, HUD, camera, rules and
    // spawn go to the local side only.
    parts.local.content = parts.remote.content = content;
    parts.local.pool = parts.remote.pool = hub->AnimatorPooling;
    parts.local.bindings = &bindings;
    parts.local.arena.hud.Set(hub->hud.Get());
    parts.local.arena.camera.Set(hub->playerCamera.Get());
    parts.local.arena.rules.Set(&config);
    parts.local.arena.spawn.Set(spawnController.Get());
    parts.room.Set(events.Get());
    parts.spawnPoints = MapSpawnPoints(*content, *config.map);
    parts.dispatcher = hub->Update;
    InstallMatchViews(GetWorld(), client, std::move(parts));
}

void MultiplayerArena::RefuseRoom(const std::string& reason) {
    // Dereferences the client unchecked, so call this only where a client is known to exist, as
    // Awake does.
    spdlog::error("room \"{}\": {}", Client()->roomData.roomName, reason);
    NoticeMotor* dialog = notice.Get();
    if (!dialog) {
        AbandonMatch(GetWorld());
        return;
    }
    engine::World& world = GetWorld();
    dialog->ConfigureTittle(texts.Get(world, "badRoomTitle"));
    // The pattern comes from the text table, so fmt cannot check it at compile time and needs
    // fmt::runtime.
    dialog->Configure(
        fmt::format(fmt::runtime(texts.Get(world, "badRoom")), reason),
        [self = engine::HandleOf(*this)] {
            NoticeMotor* shown = self ? self->notice.Get() : nullptr;
            if (!shown) return;
            // Keeps a second press from abandoning the match twice.
            shown->EnableButtons(false);
            AbandonMatch(self->GetWorld());
        },
        nullptr);
    dialog->Open();
}

// The lobby client loads the start scene when a match's connection drops; one that drops before
// the player group was entered leaves the arena just the same.
void MultiplayerArena::Update() {
    NetworkClient* client = Client();
    if (!client || !wasConnected_ || client->isConnected) return;
    // Cleared before the scene load, so further frames do not request it again.
    wasConnected_ = false;
    if (StaticComponents* hub = StaticComponents::instance.Get()) {
        engine::World& world = GetWorld();
        // The dialog of this scene would vanish with it, so the message travels on the hub.
        hub->pendingNotice =
            PendingNotice{texts.Get(world, "lostTitle"), texts.Get(world, "lostConnection")};
    }
    GetWorld().LoadScene(scenes::kStartIndex);
}

void MultiplayerArena::OnDestroy() {
    if (NetworkClient* client = Client()) client->onPlayerJoinedGroup = nullptr;
}
