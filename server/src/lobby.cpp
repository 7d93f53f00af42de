#include "server/lobby.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "netlib/wire.h"
#include "server/game_protocol.h"
#include "server/text_limits.h"

namespace server {
namespace {

using netlib::ArgAt;
using netlib::HasTypes;
using netlib::Values;
using netlib::ValueType;

bool Within(std::string_view text, std::size_t least, std::size_t most) {
    const std::size_t n = CharacterCount(text);
    return n >= least && n <= most;
}

std::string IpOf(const std::string& address) {
    const auto colon = address.rfind(':');
    return colon == std::string::npos ? address : address.substr(0, colon);
}

}  // namespace

netlib::LoginVerdict Lobby::CheckLogin(const netlib::LoginRequest& request) {
    const Values& v = request.values;
    const auto* version = ArgAt<std::string>(v, 0);
    if (version != nullptr && *version != kProtocolVersion) {
        spdlog::info("player {} ({}): protocol version '{}' answered with FailedVersion",
                     request.player, request.address, *version);
        wrongVersion_.push_back(request.player);
        return netlib::LoginVerdict::Accept();
    }
    const auto& config = world_.config;
    const bool shaped = HasTypes(
        v, {ValueType::Text, ValueType::Text, ValueType::Int32, ValueType::Text, ValueType::Int32});
    const bool valid =
        shaped && Within(*ArgAt<std::string>(v, 1), 1, config.nicknameLength) &&
        Within(*ArgAt<std::string>(v, 3), 0, config.tagLength) && *ArgAt<std::int32_t>(v, 4) >= 0 &&
        (!world_.data.colourCount ||
         static_cast<std::size_t>(*ArgAt<std::int32_t>(v, 4)) < *world_.data.colourCount);
    if (!valid) {
        spdlog::info("refused login of {}: login values of the wrong types or lengths",
                     request.address);
        return netlib::LoginVerdict::Refuse(netlib::ConnectFailure::ConnectionFailed);
    }
    Player player(request.player, config);
    player.name = *ArgAt<std::string>(v, 1);
    player.userP = *ArgAt<std::int32_t>(v, 2);
    player.tag = *ArgAt<std::string>(v, 3);
    player.colour = *ArgAt<std::int32_t>(v, 4);
    const std::string ip = IpOf(request.address);
    player.isOperator =
        std::find(config.operators.begin(), config.operators.end(), ip) != config.operators.end();
    world_.players.emplace(request.player, std::move(player));
    return netlib::LoginVerdict::Accept();
}

void Lobby::Arrive(netlib::PlayerId id) {
    if (auto it = std::find(wrongVersion_.begin(), wrongVersion_.end(), id);
        it != wrongVersion_.end()) {
        wrongVersion_.erase(it);
        world_.ToLobbyView(id, "FailedVersion", {});
        world_.net.Disconnect(id);
        return;
    }
    const Player* player = world_.FindPlayer(id);
    spdlog::info("player {} '{}' connected from {}", id, player->name, world_.net.AddressOf(id));
    world_.ToLobbyView(id, "ConectadoComSucesso", {world_.coinRate});
}

void Lobby::Depart(netlib::PlayerId id) {
    std::erase(wrongVersion_, id);
    if (Player* player = world_.FindPlayer(id)) {
        match_.LeaveRoom(*player);
        spdlog::info("player {} '{}' left", id, player->name);
        world_.players.erase(id);
    }
}

void Lobby::OnProcedure(Player& player, const netlib::RpcMessage& rpc) {
    const auto& name = rpc.name;
    const Values& args = rpc.args;
    if (name == "OpenServerList" || name == "PrivateServerList" || name == "BetServerList") {
        SendRoomList(player, name);
    } else if (name == "CreateRoom") {
        CreateRoom(player, args);
    } else if (name == "ConnectRoom") {
        ConnectRoom(player, args);
    } else if (name == "ConnectRandomRoom") {
        ConnectRandomRoom(player);
    } else if (name == "JoinPlayerToGroup") {
        match_.JoinGroup(player);
    } else if (name == "AbandonarPartida") {
        Abandon(player);
    } else if (name == "SetCoinRate") {
        SetCoinRate(player, args);
    } else if (name == "ChangeNickname") {
        ChangeNickname(player, args);
    } else if (name == "ServerMessage") {
        ServerMessage(player, args);
    } else {
        spdlog::debug("player {}: unknown lobby procedure '{}'", player.id, name);
    }
}

void Lobby::SendRoomList(Player& player, std::string_view kind) {
    auto wanted = [kind](const Room& room) {
        if (kind == "BetServerList") {
            return room.IsBet();
        }
        if (kind == "PrivateServerList") {
            return room.IsPrivate() && !room.IsBet();
        }
        return !room.IsPrivate() && !room.IsBet();
    };
    // Records are added while the list still fits one text value; the rest are left out.
    std::string list = "[";
    for (const auto& [id, room] : world_.rooms) {
        if (!wanted(room)) {
            continue;
        }
        const std::string record = RoomRecord(room).dump();
        if (list.size() + record.size() + 2 > netlib::kMaxTextBytes) {
            break;
        }
        if (list.size() > 1) {
            list += ',';
        }
        list += record;
    }
    list += ']';
    world_.ToLobbyView(player.id, "ServerList", {list});
}

void Lobby::RefuseRoom(Player& player, std::string_view code) {
    world_.ToLobbyView(player.id, "Error", {std::string(code)});
}

void Lobby::CreateRoom(Player& player, const Values& args) {
    using T = ValueType;
    if (!HasTypes(args, {T::Text, T::Text, T::Int32, T::Int32, T::Text, T::Text, T::Text, T::Bool,
                         T::Bool, T::Bool, T::Bool, T::Bool, T::Int32, T::Int32, T::Text})) {
        world_.Fault(player, "'CreateRoom' with wrong arguments");
        RefuseRoom(player, kInvalidRoom);
        return;
    }
    RoomSettings s;
    s.name = *ArgAt<std::string>(args, 0);
    s.password = *ArgAt<std::string>(args, 1);
    s.map = *ArgAt<std::int32_t>(args, 2);
    s.maxPlayers = *ArgAt<std::int32_t>(args, 3);
    s.gameMode = *ArgAt<std::string>(args, 4);
    s.match = *ArgAt<std::string>(args, 5);
    s.characterType = *ArgAt<std::string>(args, 6);
    s.canFly = *ArgAt<bool>(args, 7);
    s.gadgets = *ArgAt<bool>(args, 8);
    s.ignoreAttributes = *ArgAt<bool>(args, 9);
    s.reverseTransformation = *ArgAt<bool>(args, 10);
    s.gorvan = *ArgAt<bool>(args, 11);
    s.stake = *ArgAt<std::int32_t>(args, 12);
    s.diamondType = *ArgAt<std::int32_t>(args, 13);
    s.gameType = *ArgAt<std::string>(args, 14);

    const auto& config = world_.config;
    const auto& data = world_.data;
    const MapInfo* map = data.FindMap(s.map);
    std::string fault;
    if (!Within(s.name, 1, config.roomNameLength)) {
        fault = "room name length";
    } else if (!Within(s.password, 0, config.roomPasswordLength)) {
        fault = "room password length";
    } else if (map == nullptr) {
        fault = "unknown map " + std::to_string(s.map);
    } else if (s.maxPlayers < 1 || s.maxPlayers > map->playerQuantity) {
        fault = "player count " + std::to_string(s.maxPlayers);
    } else if (!data.gameModes.contains(s.gameMode) || !data.matches.contains(s.match) ||
               !data.characterTypes.contains(s.characterType) ||
               !data.gameTypes.contains(s.gameType)) {
        fault = "unknown rule code";
    } else if (s.stake < 0 || s.diamondType < 0) {
        fault = "negative stake";
    }
    if (!fault.empty()) {
        world_.Refuse(player, "room refused: " + fault);
        RefuseRoom(player, kInvalidRoom);
        return;
    }
    if (world_.rooms.size() >= config.maxRooms) {
        RefuseRoom(player, kNoRoomSlots);
        return;
    }
    match_.LeaveRoom(player);
    const std::int32_t id = world_.nextRoomId++;
    Room& room = world_.rooms[id];
    room.id = id;
    room.settings = std::move(s);
    match_.OpenRoom(room);
    spdlog::info("player {} created room {} '{}'", player.id, id, room.settings.name);
    PutInRoom(player, room);
}

void Lobby::ConnectRoom(Player& player, const Values& args) {
    const bool withPassword = HasTypes(args, {ValueType::Int32, ValueType::Text});
    if (!HasTypes(args, {ValueType::Int32}) && !withPassword) {
        world_.Fault(player, "'ConnectRoom' with wrong arguments");
        RefuseRoom(player, kRoomUnavailable);
        return;
    }
    Room* room = world_.FindRoom(*ArgAt<std::int32_t>(args, 0));
    if (room == nullptr) {
        RefuseRoom(player, kRoomUnavailable);
        return;
    }
    if (player.roomId == room->id) {
        world_.ToLobbyView(player.id, "qWire_ConnectedToRoom", {RoomRecord(*room).dump()});
        return;
    }
    const std::string typed = withPassword ? *ArgAt<std::string>(args, 1) : std::string();
    if (room->IsPrivate() && typed != room->settings.password) {
        world_.Refuse(player, "wrong password for room " + std::to_string(room->id));
        RefuseRoom(player, kWrongRoomPassword);
        return;
    }
    if (room->IsFull()) {
        RefuseRoom(player, kRoomFull);
        return;
    }
    const std::int32_t id = room->id;
    match_.LeaveRoom(player);
    // Leaving may have closed a room; look the wanted one up again.
    if (Room* target = world_.FindRoom(id)) {
        PutInRoom(player, *target);
    } else {
        RefuseRoom(player, kRoomUnavailable);
    }
}

void Lobby::ConnectRandomRoom(Player& player) {
    std::vector<std::int32_t> open;
    for (const auto& [id, room] : world_.rooms) {
        if (!room.IsPrivate() && !room.IsBet() && !room.IsFull() && id != player.roomId) {
            open.push_back(id);
        }
    }
    if (open.empty()) {
        RefuseRoom(player, kRoomUnavailable);
        return;
    }
    std::uniform_int_distribution<std::size_t> pick(0, open.size() - 1);
    const std::int32_t id = open[pick(world_.random)];
    match_.LeaveRoom(player);
    PutInRoom(player, world_.rooms.at(id));
}

void Lobby::PutInRoom(Player& player, Room& room) {
    room.members.push_back(player.id);
    player.roomId = room.id;
    world_.ToLobbyView(player.id, "qWire_ConnectedToRoom", {RoomRecord(room).dump()});
}

void Lobby::Abandon(Player& player) {
    match_.LeaveRoom(player);
    world_.ToLobbyView(player.id, "AbandonarPartidaCallback", {});
}

void Lobby::SetCoinRate(Player& player, const Values& args) {
    const auto* rate = ArgAt<std::int32_t>(args, 0);
    if (args.size() != 1 || rate == nullptr) {
        world_.Fault(player, "'SetCoinRate' with wrong arguments");
        return;
    }
    if (!player.isOperator || *rate < 1 || *rate > world_.config.maxCoinRate) {
        world_.Refuse(player, "coin rate " + std::to_string(*rate) + " refused from " +
                                  world_.net.AddressOf(player.id));
        world_.ToLobbyView(player.id, "CoinEventFeedback", {world_.coinRate});
        return;
    }
    world_.coinRate = *rate;
    spdlog::info("operator player {} set the coin rate to {}", player.id, *rate);
    for (const auto& [id, p] : world_.players) {
        world_.ToLobbyView(id, "CoinEventFeedback", {world_.coinRate});
    }
}

void Lobby::ChangeNickname(Player& player, const Values& args) {
    const auto* name = ArgAt<std::string>(args, 0);
    if (args.size() != 1 || name == nullptr || !Within(*name, 1, world_.config.nicknameLength)) {
        world_.Refuse(player, "nickname change refused");
        return;
    }
    player.name = *name;
}

void Lobby::ServerMessage(Player& player, const Values& args) {
    const auto* text = ArgAt<std::string>(args, 0);
    if (args.size() != 1 || text == nullptr || text->empty()) {
        return;
    }
    if (!player.lobbyMessages.Allow(std::chrono::steady_clock::now())) {
        world_.Refuse(player, "lobby message dropped by the rate limit");
        return;
    }
    std::vector<netlib::PlayerId> lobby;
    for (const auto& [id, p] : world_.players) {
        if (p.roomId == 0) {
            lobby.push_back(id);
        }
    }
    world_.net.SendRpc(lobby, kLobbyView, "ReceiveMessage",
                       {player.name, player.tag,
                        CutToCharacters(*text, world_.config.lobbyMessageLength), player.colour});
}

}  // namespace server
