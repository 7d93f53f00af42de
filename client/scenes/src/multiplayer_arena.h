// The arena scene's own side of a match: the set-up from the room the server put the player
// into, the answer to entering its player group, and the way out when the room record cannot
// be played or the connection is lost.
#pragma once

#include "client/records/key_bindings.h"
#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace content {
struct ContentSet;
}
class ArenaComponents;
class ArenaConfig;
class ArenaRoomEvents;
class NetworkClient;
class NoticeMotor;
class SpawnController;

class MultiplayerArena : public engine::Component {
public:
    engine::Handle<ArenaConfig> arenaConfig;
    engine::Handle<SpawnController> spawnController;
    engine::Handle<NoticeMotor> notice;
    engine::Handle<ArenaComponents> arena;
    engine::Handle<ArenaRoomEvents> events;
    const content::ContentSet* content = nullptr;
    // "badRoomTitle", "badRoom", "lostTitle", "lostConnection".
    TextTable texts;

protected:
    // When the scene has been built; the battle music starts once the room is set up.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefuseRoom(const std::string& reason);
    // What the server creates in the room: the room object, chat, gadgets and fighters.
    void InstallViews(NetworkClient& client, ArenaConfig& config);

    // The player's keys, which the local fighter's template points at.
    KeyBindings bindings;

    bool wasConnected_ = false;
};
