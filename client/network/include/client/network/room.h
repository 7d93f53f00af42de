// The arena's room object: the respawn request, the local fighter's death and the match chat
// go up to the game server; the kill and event log, the chat lines and the defeat come down
// and are told to the arena as composed lines.
#pragma once

#include <cstdint>
#include <string>

#include "client/fighter/arena_link.h"
#include "client/network/room_links.h"
#include "client/ui/text_table.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "protocol/match_calls.h"
#include "protocol/object_data.h"

class NetworkView;

class Room : public engine::Component, public IRoomRequests {
public:
    // The event log's translated texts (data/room_texts.json): a player entered the room, left
    // it, fell.
    static constexpr const char* kRoomTextsFile = "data/room_texts.json";
    static constexpr const char* kEnteredText = "enteredRoom";
    static constexpr const char* kLeftText = "leftRoom";
    static constexpr const char* kFellText = "fellOff";

    // The room of the running arena, for every in-match sender; one per thread, since several
    // client worlds may run in one process.
    static thread_local engine::Handle<Room> instance;

    // Colours of the gadget lines and of a kill line's " Defeated ", in rich-text form; set from
    // the authored room settings.
    std::string yellowHex;
    std::string purpleHex;
    std::string defeatedHex;
    // The arena's side.
    ArenaHook<IRoomEvents> events;

    void Respaw() override;
    void Death(int opponentId) override;
    void ChatMessage(const std::string& message) override;
    // "Gadget Spawned" in the event log.
    void UpdateLogGadgetSpawned();

    // Arriving procedures.
    void UpdateChat(const protocol::to_client::UpdateChat& call);
    void SetRespawEnabled();
    void UpdateLogPVP(const protocol::to_client::UpdateLogPVP& call);
    void UpdateLog(const protocol::to_client::UpdateLog& call);
    void UpdateLogSelf(const protocol::to_client::UpdateLogSelf& call);
    void UpdateLogGadget(const protocol::to_client::UpdateLogGadget& call);
    void RoomInfo(const protocol::to_client::RoomInfo& call);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    NetworkView* View() const;
    void Log(const std::string& line);

    TextTable texts;
};

// The room object's creation handler: keeps the room's id.
class OnInstantiateRoom : public engine::Component {
public:
    void Instantiate(const protocol::RoomObjectData& data) { roomId = data.roomId; }

    std::int32_t roomId = 0;
};
