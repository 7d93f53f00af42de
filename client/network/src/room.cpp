/*
 * Handles what concerns the match as a whole: asking for a new life, reporting a death, chat and
 * the event log. Server calls reach the Room component through the table that AddRoomProcedures
 * fills; chat, log and defeat calls are then passed to the IRoomEvents behind events, if there is
 * one. Requests to the server leave through the NetworkView on the room's own object. Awake must
 * have run before log calls arrive, as it loads the texts some of them use.
 */
#include "client/network/room.h"

#include <spdlog/spdlog.h>

#include <functional>

#include "client/appearance/customization_manager.h"
#include "client/economy/inventory.h"
#include "client/frame/static_components.h"
#include "client/network/network_view.h"
#include "client/network/respawn_request.h"
#include "engine/game_object.h"
#include "match_procedures.h"
#include "name_markup.h"

namespace tc = protocol::to_client;
namespace ts = protocol::to_server;

// Each thread has its own handle, so a room is found through it only on the thread where its Awake
// ran.
thread_local engine::Handle<Room> Room::instance;

namespace {

std::string Coloured(const std::string& hex, std::string_view text) {
    return "<color=" + hex + ">" + std::string(text) + "</color>";
}

// The handler may be a member function of Room or a lambda taking a Room; std::invoke calls both
// in the same way. The room is looked up when the call arrives, so the table may be filled before
// a room exists.
template <class Call, class Handler>
void OnRoom(MatchProcedureTable& table, Handler handler) {
    table.On<Call>([handler](engine::GameObject& object, const Call& call) {
        if (Room* room = object.GetComponent<Room>()) {
            std::invoke(handler, *room, call);
        } else {
            spdlog::warn("'{}' dropped: the room's view has no room", protocol::NameOf<Call>);
        }
    });
}

}  // namespace

void AddRoomProcedures(MatchProcedureTable& table) {
    OnRoom<tc::UpdateChat>(table, &Room::UpdateChat);
    OnRoom<tc::SetRespawEnabled>(
        table, [](Room& room, const tc::SetRespawEnabled&) { room.SetRespawEnabled(); });
    OnRoom<tc::UpdateLogPVP>(table, &Room::UpdateLogPVP);
    OnRoom<tc::UpdateLog>(table, &Room::UpdateLog);
    OnRoom<tc::UpdateLogSelf>(table, &Room::UpdateLogSelf);
    OnRoom<tc::UpdateLogGadget>(table, &Room::UpdateLogGadget);
    OnRoom<tc::RoomInfo>(table, &Room::RoomInfo);
    // Accepted; the game has no giant-ape event to start or stop.
    table.On<tc::GorvanEventOn>([](engine::GameObject&, const tc::GorvanEventOn&) {});
    table.On<tc::GorvanEventOff>([](engine::GameObject&, const tc::GorvanEventOff&) {});
}

void Room::Awake() {
    // At creation rather than at the first frame: gadgets created by the same delivery as the
    // room already find it.
    instance = engine::HandleOf(*this);
    texts = TextTable::Load(kRoomTextsFile);
}

void Room::OnDestroy() {
    // A newer room may have put itself here already, and its handle must survive the end of this
    // one.
    if (instance.Get() == this) instance.Reset();
}

NetworkView* Room::View() const {
    return GetGameObject().GetComponent<NetworkView>();
}

void Room::Respaw() {
    StaticComponents* hub = StaticComponents::instance.Get();
    NetworkView* view = View();
    if (!hub || !view) {
        spdlog::error("respawn not asked for: {}", hub ? "the room has no view" : "no hub");
        return;
    }
    // The outfit items chosen for this life are used up by asking for it, and only then: a
    // request that never left keeps them for the next one.
    if (!view->Send(RespawRequest(*hub))) return;
    // From here on the request has been sent, so a missing manager or inventory only affects the
    // bookkeeping of items.
    CustomizationManager* look = hub->CustomizationManager.Get();
    if (!look) return;
    if (Inventory* inventory = hub->Inventory.Get()) {
        for (int item : look->CustomItemData()) {
            inventory->Decrease(item);
        }
    }
    // Done even without an inventory, so the next request does not carry or use up the same items
    // again.
    look->ClearCustomItemData();
}

void Room::Death(int opponentId) {
    if (NetworkView* view = View()) view->Send(ts::Death{opponentId});
}

void Room::ChatMessage(const std::string& message) {
    if (NetworkView* view = View()) view->Send(ts::UpdateChat{message});
}

void Room::UpdateLogGadgetSpawned() {
    Log(Coloured(yellowHex, " Gadget Spawned"));
}

void Room::UpdateChat(const tc::UpdateChat& call) {
    std::string line = ChatLine(call.name, call.tag, call.colorId, call.message);
    if (IRoomEvents* arena = events.Get()) arena->UpdateChat(line);
}

void Room::SetRespawEnabled() {
    if (IRoomEvents* arena = events.Get()) arena->OnPlayerDefeated();
}

void Room::UpdateLogPVP(const tc::UpdateLogPVP& call) {
    IRoomEvents* arena = events.Get();
    NetworkView* view = View();
    // Player ids start at 1: without a connection nobody here made the kill.
    const netlib::PlayerId local = view ? view->LocalPlayerId() : 0;
    // The test for 0 comes first so that a killerId of 0 cannot match while there is no
    // connection. The cast brings the local id to the type used in the call.
    if (arena && local != 0 && call.killerId == static_cast<std::int32_t>(local)) {
        arena->OnDefeatPlayer();
    }
    Log(NameMarkup(call.killerName, call.killerTag, call.killerColorId, call.killerTeam) +
        Coloured(defeatedHex, " Defeated ") +
        NameMarkup(call.victimName, call.victimTag, call.victimColorId, call.victimTeam));
    // The team passed on is the victim's, not the killer's. A victim without a team skips this
    // step, but the line above is logged all the same.
    if (arena && call.victimTeam != protocol::kNoTeam) arena->SetTeamPoint(call.victimTeam);
}

void Room::UpdateLog(const tc::UpdateLog& call) {
    // Any code other than kEnteredRoom is shown as leaving.
    const char* key = call.messageCode == protocol::kEnteredRoom ? kEnteredText : kLeftText;
    Log(NameMarkup(call.name, call.tag, call.colorId) + " " + texts.Get(GetWorld(), key));
}

void Room::UpdateLogSelf(const tc::UpdateLogSelf& call) {
    Log(NameMarkup(call.name, call.tag, call.colorId) + " " + texts.Get(GetWorld(), kFellText));
}

void Room::UpdateLogGadget(const tc::UpdateLogGadget& call) {
    Log(NameMarkup(call.name, call.tag, call.colorId) + Coloured(purpleHex, " Owned Gadget"));
}

// Only writes to the program's log; it neither changes the room nor reaches the arena.
void Room::RoomInfo(const tc::RoomInfo& call) {
    spdlog::info("Player Count: {}", call.playerCount);
    spdlog::info("roomId: {}", call.roomId);
    spdlog::info("playersInfo{}", call.playersInfo);
}

// Every line of the event log passes through here. A line that comes while events is empty is
// lost, not kept for later.
void Room::Log(const std::string& line) {
    if (IRoomEvents* arena = events.Get()) arena->UpdateLog(line);
}
