/*
 * Runs play inside rooms: calls from players arrive in OnProcedure, which looks up a handler in a
 * table filled by the constructor, and the handler answers by sending to the room's group.
 * Respawns and deaths are passed on to lives_. A room needs OpenRoom before JoinGroup, since
 * joining shows the views that opening created; LeaveRoom undoes the joining and may close the
 * room. Tick drives the timed part, lives first and then gadgets. Players, rooms and settings are
 * all reached through the shared World.
 */
#include "server/match.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/utf8.h"
#include "protocol/lobby_calls.h"
#include "protocol/names.h"
#include "protocol/object_data.h"

namespace server {
namespace {

namespace to_server = protocol::to_server;
namespace to_client = protocol::to_client;
using Clock = std::chrono::steady_clock;
using protocol::ViewKind;

// Chooses the smaller team, and team one on a tie: 2 against 1 gives team two, 2 against 2 gives
// team one. Outside team matches the answer is kNoTeam. Every id in the group must be in
// world.players, because at() throws otherwise.
std::string PickTeam(const World& world, const Room& room) {
    if (room.settings.roomMatch != protocol::kTeamMatch) {
        return std::string(protocol::kNoTeam);
    }
    std::size_t one = 0;
    std::size_t two = 0;
    for (netlib::PlayerId id : room.group) {
        const auto& team = world.players.at(id).team;
        // The comparison adds 1 or 0, so a member with neither team counts for none.
        one += team == protocol::kTeamOne;
        two += team == protocol::kTeamTwo;
    }
    return std::string(two < one ? protocol::kTeamTwo : protocol::kTeamOne);
}

}  // namespace

Match::Match(World& world) : world_(world), lives_(world) {
    auto& table = procedures_;
    table.On<to_server::RespawPlayer>([this](Player& p, Room& r, netlib::ViewId, const auto& call) {
        lives_.Respawn(p, r, call, Clock::now());
    });
    table.On<to_server::Death>([this](Player& p, Room& r, netlib::ViewId, const auto& call) {
        lives_.Death(p, r, call, Clock::now());
    });
    table.On<to_server::UpdateChat>([this](Player& p, Room& r, netlib::ViewId, const auto& call) {
        Chat<to_client::UpdateChat>(p, r, r.roomView, call.message);
    });
    table.On<to_server::Message>([this](Player& p, Room& r, netlib::ViewId, const auto& call) {
        Chat<to_client::Message>(p, r, r.chatView, call.message);
    });
    // Registered with an empty body, so the call is known to the table but has no effect.
    table.On<to_server::CheckMessage>([](Player&, Room&, netlib::ViewId, const auto&) {});
    table.On<to_server::PegarGadget>(
        [this](Player& p, Room& r, netlib::ViewId view, const auto&) { PickUpGadget(p, r, view); });
    table.On<to_server::Flip>(
        [this](Player& p, Room& r, netlib::ViewId, const auto& call) { Flip(p, r, call); });
    // The last argument leaves out the caller, so only the rest of the group is told.
    table.On<to_server::NetworkSpecial>(
        [this](Player& p, Room& r, netlib::ViewId view, const auto& call) {
            world_.ToGroup(r, view, to_client::OnNetworkSpecial{call.techniquePosition}, p.id);
        });
    // The requester hears the answer too: its own step takes effect only through it.
    table.On<to_server::UpdateTransformation>(
        [this](Player&, Room& r, netlib::ViewId view, const auto& call) {
            world_.ToGroup(r, view, to_client::OnRequestTransformation{call.next});
        });
    table.On<to_server::ExternalEnergy>([](Player&, Room&, netlib::ViewId, const auto&) {});
}

// Creates the two views that live as long as the room. Their ids are kept in the room because
// JoinGroup, LeaveRoom and CloseRoom all need them.
void Match::OpenRoom(Room& room) {
    room.roomView =
        world_.CreateRoomView(room, ViewKind::RoomObject, protocol::RoomObjectData{room.id});
    room.chatView = world_.CreateRoomView(room, ViewKind::Chat, protocol::ChatObjectData{});
    room.nextGadget = Clock::now() + std::chrono::seconds(world_.config.gadgetIntervalSeconds);
}

// Erasing the map entry destroys the room, so the reference is dead on return and the caller must
// not use it again. That is also why the views are removed and the log line is written first.
void Match::CloseRoom(Room& room) {
    world_.RemoveRoomView(room.roomView);
    world_.RemoveRoomView(room.chatView);
    for (const Gadget& gadget : room.gadgets) {
        world_.RemoveRoomView(gadget.view);
    }
    spdlog::info("room {} '{}' closed", room.id, room.settings.roomName);
    world_.rooms.erase(room.id);
}

// Entering takes two steps: the player must already have a room, and this call then adds it to the
// group that sees the views and hears the messages. A second call is refused, which keeps the id
// from being in the group twice.
void Match::JoinGroup(Player& player) {
    Room* room = world_.RoomOf(player);
    if (room == nullptr || player.inGroup) {
        world_.Refuse(player, "'JoinPlayerToGroup' outside a room or twice");
        return;
    }
    // Picked before the player is added to the group, so that its old team is not counted.
    player.team = PickTeam(world_, *room);
    player.inGroup = true;
    room->group.push_back(player.id);
    // Tick passes over rooms with an empty group, so the old time may be long past. Without a new
    // one the first player would get a gadget at once.
    if (room->group.size() == 1) {
        room->nextGadget = Clock::now() + std::chrono::seconds(world_.config.gadgetIntervalSeconds);
    }
    auto& net = world_.net;
    // The views are shown before the log line below is sent on roomView. The player also has to
    // see fighters and gadgets that appeared before it came.
    net.ShowView(room->roomView, player.id);
    net.ShowView(room->chatView, player.id);
    for (netlib::PlayerId other : room->group) {
        // A fighter of 0 means that there is no live fighter to show.
        if (const Player* p = world_.FindPlayer(other); p != nullptr && p->fighter != 0) {
            net.ShowView(p->fighter, player.id);
        }
    }
    for (const Gadget& gadget : room->gadgets) {
        net.ShowView(gadget.view, player.id);
    }
    spdlog::info("player {} '{}' joined the group of room {}", player.id, player.name, room->id);
    world_.ToLobby(player.id, to_client::PlayerJoinedGroup{room->scoreOne, room->scoreTwo});
    // The player is in the group by now, so its own entry line goes to it as well.
    world_.ToGroup(*room, room->roomView,
                   to_client::UpdateLog{player.name, player.tag,
                                        std::string(protocol::kEnteredRoom), player.colour});
}

// Does nothing for a player without a room, so it may be called more than once. It also handles a
// player who has a room but never joined the group: only the steps for views and the log line are
// skipped.
void Match::LeaveRoom(Player& player) {
    Room* room = world_.RoomOf(player);
    if (room == nullptr) {
        return;
    }
    auto& net = world_.net;
    // Comes first, while the player still has its room, group and team.
    lives_.EndLife(player, Clock::now());
    if (player.inGroup) {
        net.HideView(room->roomView, player.id);
        net.HideView(room->chatView, player.id);
        for (const Gadget& gadget : room->gadgets) {
            net.HideView(gadget.view, player.id);
        }
        for (netlib::PlayerId other : room->group) {
            if (const Player* p = world_.FindPlayer(other); p != nullptr && p->fighter != 0) {
                net.HideView(p->fighter, player.id);
            }
        }
        // Removed from the group before the line is sent, so that only those who stay are told.
        std::erase(room->group, player.id);
        world_.ToGroup(*room, room->roomView,
                       to_client::UpdateLog{player.name, player.tag,
                                            std::string(protocol::kLeftRoom), player.colour});
    }
    std::erase(room->members, player.id);
    player.roomId = 0;
    player.inGroup = false;
    player.team = std::string(protocol::kNoTeam);
    // Must stay the last step, because CloseRoom destroys the room. Members are tested and not the
    // group, so a player who has not yet joined the group keeps the room open.
    if (room->members.empty() && !world_.config.keepEmptyRooms) {
        CloseRoom(*room);
    }
}

void Match::OnProcedure(Player& player, Room& room, ViewKind kind, const netlib::RpcMessage& rpc) {
    // netlib lets only the owner call on a fighter; of the owner's views only the live fighter
    // is in play.
    if (kind == ViewKind::Fighter && rpc.view != player.fighter) {
        return;
    }
    // Wrong arguments are reported as a fault of the player, while an unknown procedure only
    // leaves a debug line.
    const auto dispatched = procedures_.Dispatch(kind, rpc, player, room, rpc.view);
    if (dispatched.outcome == protocol::DispatchOutcome::WrongArguments) {
        world_.Fault(player, dispatched.reason);
    } else if (dispatched.outcome == protocol::DispatchOutcome::UnknownProcedure) {
        spdlog::debug("player {}: {}", player.id, dispatched.reason);
    }
}

// Both kinds of chat share this path and differ in the message type Line and in the view. Empty
// text returns before TryTake, so it uses up none of the player's rate. Longer text is cut to
// chatLength code points, not refused.
template <class Line>
void Match::Chat(Player& player, Room& room, netlib::ViewId view, const std::string& text) {
    if (text.empty()) {
        return;
    }
    if (!player.chat.TryTake(Clock::now())) {
        world_.Refuse(player, "chat line dropped by the rate limit");
        return;
    }
    world_.ToGroup(room, view,
                   Line{player.name, player.tag,
                        std::string(base::TruncateToCodePoints(text, world_.config.chatLength)),
                        player.colour});
}

// When two players reach for the same gadget, the first call removes it and the second finds
// nothing and returns, so one gadget is credited once. An unknown view ends the same way.
void Match::PickUpGadget(Player& player, Room& room, netlib::ViewId view) {
    auto it = std::find_if(room.gadgets.begin(), room.gadgets.end(),
                           [&](const Gadget& g) { return g.view == view; });
    if (it == room.gadgets.end()) {
        return;
    }
    // Copied because the erase invalidates the iterator, while the view and the kind are still
    // needed.
    const Gadget gadget = *it;
    room.gadgets.erase(it);
    world_.RemoveRoomView(gadget.view);
    world_.ToGroup(room, room.roomView,
                   to_client::UpdateLogGadget{player.name, player.tag, player.colour, gadget.kind});
}

// Only 1 and -1 are passed on. The caller is left out of the relay.
void Match::Flip(Player& player, Room& room, const to_server::Flip& call) {
    if (call.direction != 1 && call.direction != -1) {
        world_.Fault(player, "'Flip' to direction " + std::to_string(call.direction));
        return;
    }
    world_.ToGroup(room, player.fighter, to_client::OnFlipNetwork{call.direction}, player.id);
}

// Drops state for anything but the player's live fighter, such as one from an earlier life, and
// relays the rest to the others in the group.
void Match::OnState(Player& player, const netlib::StateMessage& state) {
    Room* room = world_.RoomOf(player);
    if (room == nullptr || state.view != player.fighter) {
        return;
    }
    world_.net.RelayState(world_.GroupBut(*room, player.id), state);
}

// Handles at most one gadget per room in a call, and none where gadgets are off or the group is
// empty.
void Match::Tick(Clock::time_point now) {
    lives_.Tick(now);
    for (auto& [id, room] : world_.rooms) {
        if (!room.settings.roomGadgets || room.group.empty() || now < room.nextGadget) {
            continue;
        }
        // Set again even when the room is full, so a freed place waits for the next turn. With an
        // interval of 10 seconds and a full room at second 100, a gadget taken at 103 is replaced
        // at about 110.
        room.nextGadget = now + std::chrono::seconds(world_.config.gadgetIntervalSeconds);
        if (room.gadgets.size() < world_.config.maxGadgetsPerRoom) {
            SpawnGadget(room);
        }
    }
}

void Match::SpawnGadget(Room& room) {
    // Both ends are included, so 4 kinds give 0 to 3. This needs gadgetKinds of at least 1, which
    // the settings reader enforces.
    std::uniform_int_distribution<std::int32_t> pick(0, world_.config.gadgetKinds - 1);
    const std::int32_t kind = pick(world_.random);
    const netlib::ViewId view =
        world_.CreateRoomView(room, ViewKind::Gadget, protocol::GadgetData{kind});
    // Without a view nothing is stored, and the room tries again after the next interval.
    if (view == 0) {
        return;
    }
    room.gadgets.push_back({view, kind});
    // Shows it to those in the group now; later arrivals get it from JoinGroup.
    for (netlib::PlayerId member : room.group) {
        world_.net.ShowView(view, member);
    }
}

}  // namespace server
