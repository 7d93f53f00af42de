#include "server/match.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "server/game_protocol.h"
#include "server/text_limits.h"

namespace server {
namespace {

using netlib::ArgAt;
using netlib::HasTypes;
using netlib::Values;
using netlib::ValueType;
using Clock = std::chrono::steady_clock;

std::string WrongArguments(std::string_view procedure) {
    return "'" + std::string(procedure) + "' with wrong arguments";
}

std::string PickTeam(const World& world, const Room& room) {
    if (room.settings.match != kTeamMatch) {
        return std::string(kNoTeam);
    }
    std::size_t one = 0;
    std::size_t two = 0;
    for (netlib::PlayerId id : room.group) {
        const auto& team = world.players.at(id).team;
        one += team == kTeamOne;
        two += team == kTeamTwo;
    }
    return std::string(two < one ? kTeamTwo : kTeamOne);
}

}  // namespace

void Match::OpenRoom(Room& room) {
    room.roomView = world_.CreateRoomView(room, ViewRole::RoomObject, kRoomTemplate, {room.id});
    room.chatView = world_.CreateRoomView(room, ViewRole::Chat, kChatTemplate, {});
    room.nextGadget = Clock::now() + std::chrono::seconds(world_.config.gadgetIntervalSeconds);
}

void Match::CloseRoom(Room& room) {
    world_.RemoveRoomView(room.roomView);
    world_.RemoveRoomView(room.chatView);
    for (const Gadget& gadget : room.gadgets) {
        world_.RemoveRoomView(gadget.view);
    }
    spdlog::info("room {} '{}' closed", room.id, room.settings.name);
    world_.rooms.erase(room.id);
}

void Match::JoinGroup(Player& player) {
    Room* room = world_.RoomOf(player);
    if (room == nullptr || player.inGroup) {
        world_.Refuse(player, "'JoinPlayerToGroup' outside a room or twice");
        return;
    }
    player.team = PickTeam(world_, *room);
    player.inGroup = true;
    room->group.push_back(player.id);
    if (room->group.size() == 1) {
        room->nextGadget = Clock::now() + std::chrono::seconds(world_.config.gadgetIntervalSeconds);
    }
    auto& net = world_.net;
    net.ShowView(room->roomView, player.id);
    net.ShowView(room->chatView, player.id);
    for (netlib::PlayerId other : room->group) {
        if (const Player* p = world_.FindPlayer(other); p != nullptr && p->fighter != 0) {
            net.ShowView(p->fighter, player.id);
        }
    }
    for (const Gadget& gadget : room->gadgets) {
        net.ShowView(gadget.view, player.id);
    }
    world_.ToLobbyView(player.id, "qWire_PlayerJoinedGroup", {room->scoreOne, room->scoreTwo});
    world_.ToGroup(*room, room->roomView, "UpdateLog",
                   {player.name, player.tag, std::string(kEnteredRoom), player.colour});
}

void Match::LeaveRoom(Player& player) {
    Room* room = world_.RoomOf(player);
    if (room == nullptr) {
        return;
    }
    auto& net = world_.net;
    if (player.fighter != 0) {
        world_.views.erase(player.fighter);
        net.RemoveView(player.fighter);
        player.fighter = 0;
    }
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
        std::erase(room->group, player.id);
        world_.ToGroup(*room, room->roomView, "UpdateLog",
                       {player.name, player.tag, std::string(kLeftRoom), player.colour});
    }
    std::erase(room->members, player.id);
    player.roomId = 0;
    player.inGroup = false;
    player.team = std::string(kNoTeam);
    if (room->members.empty() && !world_.config.keepEmptyRooms) {
        CloseRoom(*room);
    }
}

void Match::OnRoomProcedure(Player& player, Room& room, const netlib::RpcMessage& rpc) {
    if (rpc.name == "RespawPlayer") {
        Respawn(player, room, rpc.args);
    } else if (rpc.name == "Death") {
        Death(player, room, rpc.args);
    } else if (rpc.name == "UpdateChat") {
        Chat(player, room, room.roomView, "UpdateChat", rpc.args);
    } else {
        spdlog::debug("player {}: unknown room procedure '{}'", player.id, rpc.name);
    }
}

void Match::OnChatProcedure(Player& player, Room& room, const netlib::RpcMessage& rpc) {
    if (rpc.name == "Message") {
        Chat(player, room, room.chatView, "Message", rpc.args);
    } else if (rpc.name != "CheckMessage") {
        spdlog::debug("player {}: unknown chat procedure '{}'", player.id, rpc.name);
    }
}

void Match::Respawn(Player& player, Room& room, const Values& args) {
    const auto& config = world_.config;
    if (!HasTypes(args, {ValueType::Text, ValueType::Text, ValueType::Int32, ValueType::Int32})) {
        world_.Fault(player, WrongArguments("RespawPlayer"));
        return;
    }
    const auto& announcement = *ArgAt<std::string>(args, 0);
    const auto& upgrades = *ArgAt<std::string>(args, 1);
    if (announcement.size() > config.announcementBytes ||
        upgrades.size() > config.upgradeListBytes) {
        world_.Fault(player, "respawn with a fighter description over the limit");
        return;
    }
    if (player.fighter != 0) {
        world_.Refuse(player, "respawn refused, a fighter is alive");
        return;
    }
    const std::int32_t rank = *ArgAt<std::int32_t>(args, 2);
    auto view = world_.net.CreateView(player.id, kFighterTemplate,
                                      {player.name, player.id, player.team, announcement, upgrades,
                                       rank, player.tag, player.colour});
    if (!view) {
        spdlog::error("player {}: fighter could not be created", player.id);
        return;
    }
    player.fighter = *view;
    world_.views[*view] = {ViewRole::Fighter, room.id};
    for (netlib::PlayerId member : room.group) {
        world_.net.ShowView(*view, member);
    }
}

void Match::Death(Player& victim, Room& room, const Values& args) {
    if (!HasTypes(args, {ValueType::Int32})) {
        world_.Fault(victim, WrongArguments("Death"));
        return;
    }
    if (victim.fighter == 0) {
        world_.Refuse(victim, "death without a live fighter ignored");
        return;
    }
    const std::int32_t killerId = *ArgAt<std::int32_t>(args, 0);
    world_.views.erase(victim.fighter);
    world_.net.RemoveView(victim.fighter);
    victim.fighter = 0;
    world_.net.SendRpc(victim.id, room.roomView, "SetRespawEnabled", {});

    Player* killer = nullptr;
    if (killerId != 0 && killerId != victim.id) {
        killer = room.InGroup(killerId) ? world_.FindPlayer(killerId) : nullptr;
        if (killer == nullptr) {
            world_.Refuse(victim, "killer " + std::to_string(killerId) + " is not in room " +
                                      std::to_string(room.id) + "; counted as a fall");
        }
    }
    if (killer == nullptr) {
        world_.ToGroup(room, room.roomView, "UpdateLogSelf",
                       {victim.name, victim.tag, victim.colour});
        return;
    }
    world_.ToGroup(room, room.roomView, "UpdateLogPVP",
                   {killer->name, killer->tag, killer->id, killer->colour, victim.name, victim.tag,
                    victim.colour, victim.team, killer->team});
    if (victim.team == kTeamOne) {
        ++room.scoreTwo;
    } else if (victim.team == kTeamTwo) {
        ++room.scoreOne;
    }
}

void Match::Chat(Player& player, Room& room, netlib::ViewId view, std::string_view procedure,
                 const Values& args) {
    if (!HasTypes(args, {ValueType::Text})) {
        world_.Fault(player, WrongArguments(procedure));
        return;
    }
    const auto& text = *ArgAt<std::string>(args, 0);
    if (text.empty()) {
        return;
    }
    if (!player.chat.Allow(Clock::now())) {
        world_.Refuse(player, "chat line dropped by the rate limit");
        return;
    }
    world_.ToGroup(
        room, view, procedure,
        {player.name, player.tag, CutToCharacters(text, world_.config.chatLength), player.colour});
}

void Match::OnGadgetProcedure(Player& player, Room& room, const netlib::RpcMessage& rpc) {
    if (rpc.name != "PegarGadget") {
        spdlog::debug("player {}: unknown gadget procedure '{}'", player.id, rpc.name);
        return;
    }
    auto it = std::find_if(room.gadgets.begin(), room.gadgets.end(),
                           [&](const Gadget& g) { return g.view == rpc.view; });
    if (it == room.gadgets.end()) {
        return;
    }
    const Gadget gadget = *it;
    room.gadgets.erase(it);
    world_.RemoveRoomView(gadget.view);
    world_.ToGroup(room, room.roomView, "UpdateLogGadget",
                   {player.name, player.tag, player.colour, gadget.kind});
}

void Match::OnFighterProcedure(Player& player, Room& room, const netlib::RpcMessage& rpc) {
    if (rpc.view != player.fighter) {
        return;
    }
    const Values& args = rpc.args;
    if (rpc.name == "Flip") {
        const auto* direction = ArgAt<std::int32_t>(args, 0);
        if (args.size() != 1 || direction == nullptr || (*direction != 1 && *direction != -1)) {
            world_.Fault(player, WrongArguments(rpc.name));
            return;
        }
        world_.ToGroup(room, rpc.view, "OnFlipNetwork", {*direction}, player.id);
    } else if (rpc.name == "NetworkSpecial") {
        if (!HasTypes(args, {ValueType::Float, ValueType::Int32})) {
            world_.Fault(player, WrongArguments(rpc.name));
            return;
        }
        world_.ToGroup(room, rpc.view, "OnNetworkSpecial", {*ArgAt<std::int32_t>(args, 1)},
                       player.id);
    } else if (rpc.name == "UpdateTransformation") {
        if (!HasTypes(args, {ValueType::Bool})) {
            world_.Fault(player, WrongArguments(rpc.name));
            return;
        }
        world_.ToGroup(room, rpc.view, "OnRequestTransformation", {*ArgAt<bool>(args, 0)});
    } else if (rpc.name != "ExternalEnergy") {
        spdlog::debug("player {}: unknown fighter procedure '{}'", player.id, rpc.name);
    }
}

void Match::OnState(Player& player, const netlib::StateMessage& state) {
    Room* room = world_.RoomOf(player);
    if (room == nullptr || state.view != player.fighter) {
        return;
    }
    world_.net.RelayState(world_.GroupBut(*room, player.id), state);
}

void Match::Tick(Clock::time_point now) {
    for (auto& [id, room] : world_.rooms) {
        if (!room.settings.gadgets || room.group.empty() || now < room.nextGadget) {
            continue;
        }
        room.nextGadget = now + std::chrono::seconds(world_.config.gadgetIntervalSeconds);
        if (room.gadgets.size() < world_.config.maxGadgetsPerRoom) {
            SpawnGadget(room);
        }
    }
}

void Match::SpawnGadget(Room& room) {
    std::uniform_int_distribution<std::int32_t> pick(0, world_.config.gadgetKinds - 1);
    const std::int32_t kind = pick(world_.random);
    const netlib::ViewId view =
        world_.CreateRoomView(room, ViewRole::Gadget, kGadgetTemplate, {kind});
    if (view == 0) {
        return;
    }
    room.gadgets.push_back({view, kind});
    for (netlib::PlayerId member : room.group) {
        world_.net.ShowView(view, member);
    }
}

}  // namespace server
