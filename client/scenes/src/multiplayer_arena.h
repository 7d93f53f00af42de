// The arena scene's own side of a match: the set-up from the room the server put the player
// into, the answer to entering its player group, and the way out when the room record cannot
// be played or the connection is lost.
#pragma once

#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"

class ArenaConfig;
class NoticeMotor;
class SpawnController;

class MultiplayerArena : public engine::Component {
public:
    engine::Handle<ArenaConfig> arenaConfig;
    engine::Handle<SpawnController> spawnController;
    engine::Handle<NoticeMotor> notice;
    // "badRoomTitle", "badRoom", "lostTitle", "lostConnection".
    TextTable texts;

protected:
    // When the scene has been built, before the battle music starts.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefuseRoom(const std::string& reason);

    bool wasConnected_ = false;
};
