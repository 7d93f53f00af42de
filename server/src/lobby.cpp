/*
 * Handles logins, arrivals, departures and the procedures of the lobby view. CheckLogin stores a
 * player record for valid values; a client of another version is only noted in wrongVersion_, and
 * Arrive then answers and disconnects it. Procedures run through a table filled in the
 * constructor. Entering a room follows one order: check the request, leave the old room, then
 * PutInRoom, so a request refused by the checks leaves the player where it was.
 */
#include "server/lobby.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/check.h"
#include "base/utf8.h"
#include "protocol/names.h"
#include "protocol/object_data.h"

namespace server {
namespace {

namespace to_server = protocol::to_server;
namespace to_client = protocol::to_client;

// Both bounds are inclusive and count code points, not bytes: a letter stored as one code point in
// 2 bytes counts as 1.
bool Within(std::string_view text, std::size_t least, std::size_t most) {
    const std::size_t n = base::CountCodePoints(text);
    return n >= least && n <= most;
}

// Every name the server stores is relayed to other players: both roads in check their lengths
// first, and the decoder has already refused text that is not UTF-8.
void AssignName(Player& player, std::string name, std::size_t longest) {
    // Restates what the callers have already tested; a new caller must test the length itself and
    // refuse the request before coming here.
    CHECK(base::IsValidUtf8(name) && Within(name, 1, longest));
    player.name = std::move(name);
}

// Cuts at the last colon, so "host:port" gives "host"; text without a colon stays whole.
std::string IpOf(const std::string& address) {
    const auto colon = address.rfind(':');
    return colon == std::string::npos ? address : address.substr(0, colon);
}

}  // namespace

// The handlers capture `this`, so the Lobby must not be moved or copied once built. Where a
// procedure has a second handler, that one answers a call whose arguments could not be decoded.
Lobby::Lobby(World& world, Match& match) : world_(world), match_(match) {
    auto& table = procedures_;
    table.On<to_server::OpenServerList>(
        [this](Player& p, const auto&) { SendRoomList(p, ListKind::Open); });
    table.On<to_server::PrivateServerList>(
        [this](Player& p, const auto&) { SendRoomList(p, ListKind::Private); });
    table.On<to_server::BetServerList>(
        [this](Player& p, const auto&) { SendRoomList(p, ListKind::Bet); });
    // The sender of a room request waits for an answer, a malformed one included.
    table.On<to_server::CreateRoom>(
        [this](Player& p, const auto& call) { CreateRoom(p, call); },
        [this](Player& p, const std::string&) { RefuseRoom(p, protocol::kInvalidRoom); });
    table.On<to_server::ConnectRoom>(
        [this](Player& p, const auto& call) { ConnectRoom(p, call); },
        [this](Player& p, const std::string&) { RefuseRoom(p, protocol::kRoomUnavailable); });
    table.On<to_server::ConnectRandomRoom>(
        [this](Player& p, const auto&) { ConnectRandomRoom(p); });
    table.On<to_server::JoinPlayerToGroup>([this](Player& p, const auto&) { match_.JoinGroup(p); });
    table.On<to_server::AbandonarPartida>([this](Player& p, const auto&) { Abandon(p); });
    table.On<to_server::SetCoinRate>([this](Player& p, const auto& call) { SetCoinRate(p, call); });
    table.On<to_server::ChangeNickname>(
        [this](Player& p, const auto& call) { ChangeNickname(p, call); });
    table.On<to_server::ServerMessage>(
        [this](Player& p, const auto& call) { ServerMessage(p, call); });
}

netlib::LoginVerdict Lobby::CheckLogin(const netlib::LoginRequest& request) {
    const netlib::Values& v = request.values;
    // The version is looked at first, whatever else the values hold, so that a client of another
    // version is told so instead of being refused.
    const auto* version = netlib::ArgAt<std::string>(v, 0);
    // Without a readable version text, the login goes on to the full decoding below instead of
    // getting the FailedVersion answer.
    if (version != nullptr && *version != protocol::kProtocolVersion) {
        spdlog::info("player {} ({}): protocol version '{}' answered with FailedVersion",
                     request.player, request.address, *version);
        // No player record is made, so GameServer ignores this client's procedures and states. The
        // id stays listed until Arrive or Depart takes it out.
        wrongVersion_.push_back(request.player);
        return netlib::LoginVerdict::Accept();
    }
    const auto& config = world_.config;
    auto login = protocol::FromValues<protocol::LoginValues>(v);
    // The order matters: `login` is tested before its value is read, and the colour's sign before
    // the cast, which would turn -1 into a huge number. The tag may be empty, the nickname may
    // not; colours run from 0 to nicknameColours - 1.
    const bool valid =
        login && Within(login.Value().nickname, 1, config.nicknameLength) &&
        Within(login.Value().tag, 0, config.tagLength) && login.Value().nicknameColor >= 0 &&
        static_cast<std::size_t>(login.Value().nicknameColor) < world_.rules.codes.nicknameColours;
    if (!valid) {
        spdlog::info("refused login of {}: login values of the wrong types or lengths",
                     request.address);
        return netlib::LoginVerdict::Refuse(netlib::ConnectFailure::ConnectionFailed);
    }
    Player player(request.player, config);
    AssignName(player, login.Value().nickname, config.nicknameLength);
    player.userP = login.Value().userP;
    player.tag = login.Value().tag;
    player.colour = login.Value().nicknameColor;
    const std::string ip = IpOf(request.address);
    // Decided once, at login, by comparing texts: an entry in `operators` must be spelt exactly as
    // the network layer writes the address. An empty list makes nobody an operator.
    player.isOperator =
        std::find(config.operators.begin(), config.operators.end(), ip) != config.operators.end();
    // Arrive reads this record without a null test, so every login accepted with the right version
    // must be stored here.
    world_.players.emplace(request.player, std::move(player));
    return netlib::LoginVerdict::Accept();
}

void Lobby::Arrive(netlib::PlayerId id) {
    if (auto it = std::find(wrongVersion_.begin(), wrongVersion_.end(), id);
        it != wrongVersion_.end()) {
        wrongVersion_.erase(it);
        // The answer has to go out before the disconnect. The return matters as well: this client
        // has no player record for the lines below.
        world_.ToLobby(id, to_client::FailedVersion{});
        world_.net.Disconnect(id);
        return;
    }
    const Player* player = world_.FindPlayer(id);
    spdlog::info("player {} '{}' connected from {}", id, player->name, world_.net.AddressOf(id));
    world_.ToLobby(id, to_client::ConectadoComSucesso{world_.coinRate});
}

void Lobby::Depart(netlib::PlayerId id) {
    // Covers a client that goes after its login was accepted but before Arrive ran.
    std::erase(wrongVersion_, id);
    if (Player* player = world_.FindPlayer(id)) {
        // Leaving the room and the log line both need the record, so it is erased last.
        match_.LeaveRoom(*player);
        spdlog::info("player {} '{}' left", id, player->name);
        world_.players.erase(id);
    }
}

void Lobby::OnProcedure(Player& player, const netlib::RpcMessage& rpc) {
    const auto dispatched = procedures_.Dispatch(protocol::ViewKind::Lobby, rpc, player);
    // Only wrong arguments count against the player; a procedure without a table entry is just
    // noted at debug level.
    if (dispatched.outcome == protocol::DispatchOutcome::WrongArguments) {
        world_.Fault(player, dispatched.reason);
    } else if (dispatched.outcome == protocol::DispatchOutcome::UnknownProcedure) {
        spdlog::debug("player {}: {}", player.id, dispatched.reason);
    }
}

void Lobby::SendRoomList(Player& player, ListKind kind) {
    // A stake outweighs a password: a room with both appears in the bet list only, so each room
    // belongs to exactly one of the three lists.
    auto wanted = [kind](const Room& room) {
        switch (kind) {
            case ListKind::Bet:
                return room.IsBet();
            case ListKind::Private:
                return room.IsPrivate() && !room.IsBet();
            case ListKind::Open:
                break;
        }
        return !room.IsPrivate() && !room.IsBet();
    };
    // Records are added while the list still fits one text value; the rest are left out.
    std::string list = "[";
    for (const auto& [id, room] : world_.rooms) {
        if (!wanted(room)) {
            continue;
        }
        const std::string record = RoomRecord(room);
        // The 2 stands for a comma and the closing bracket. For a first record of 10 bytes the sum
        // is 1 + 10 + 2 = 13, one more than needed, as no comma precedes it. The first record that
        // does not fit ends the list, even if a later one is shorter; rooms come in rising id
        // order, so the newest are left out.
        if (list.size() + record.size() + 2 > netlib::kMaxTextBytes) {
            break;
        }
        if (list.size() > 1) {
            list += ',';
        }
        list += record;
    }
    list += ']';
    world_.ToLobby(player.id, to_client::ServerList{list});
}

void Lobby::RefuseRoom(Player& player, std::string_view code) {
    world_.ToLobby(player.id, to_client::Error{std::string(code)});
}

void Lobby::CreateRoom(Player& player, const to_server::CreateRoom& call) {
    const auto& config = world_.config;
    const auto& rules = world_.rules;
    const protocol::MapRules* map = rules.FindMap(call.roomMap);
    std::string fault;
    // Only the first fault found is logged, and the client gets the same code for each. The null
    // test on the map must stay ahead of the player count, which reads the map's limit.
    if (!Within(call.roomName, 1, config.roomNameLength)) {
        fault = "room name length";
    } else if (!Within(call.roomPassword, 0, config.roomPasswordLength)) {
        fault = "room password length";
    } else if (map == nullptr) {
        fault = "unknown map " + std::to_string(call.roomMap);
    } else if (call.roomMaxPlayers < 1 || call.roomMaxPlayers > map->playerQuantity) {
        fault = "player count " + std::to_string(call.roomMaxPlayers);
    } else if (!protocol::HasCode(rules.codes.gameModes, call.roomGameMode) ||
               !protocol::HasCode(rules.codes.matches, call.roomMatch) ||
               !protocol::HasCode(rules.codes.characterTypes, call.roomCharacterType) ||
               !protocol::HasCode(rules.codes.gameTypes, call.roomGameType)) {
        fault = "unknown rule code";
    } else if (call.roomApostaValue < 0 || call.roomDiamondType < 0) {
        fault = "negative stake";
    }
    if (!fault.empty()) {
        world_.Refuse(player, "room refused: " + fault);
        RefuseRoom(player, protocol::kInvalidRoom);
        return;
    }
    // Tested before the player leaves its old room, so a refusal does not cost it that room. The
    // old room therefore still counts towards the limit.
    if (world_.rooms.size() >= config.maxRooms) {
        RefuseRoom(player, protocol::kNoRoomSlots);
        return;
    }
    match_.LeaveRoom(player);
    // Ids start at 1 and only rise, which keeps 0 free to mean "in the lobby" and keeps a late
    // request for a closed room from reaching a newer one.
    const std::int32_t id = world_.nextRoomId++;
    Room& room = world_.rooms[id];
    room.id = id;
    room.settings = protocol::RoomFromCreation(call);
    match_.OpenRoom(room);
    spdlog::info("player {} created room {} '{}'", player.id, id, room.settings.roomName);
    PutInRoom(player, room);
}

void Lobby::ConnectRoom(Player& player, const to_server::ConnectRoom& call) {
    Room* room = world_.FindRoom(call.groupID);
    if (room == nullptr) {
        RefuseRoom(player, protocol::kRoomUnavailable);
        return;
    }
    // A repeated request is answered as a success without leaving, which would remove the player's
    // fighter. It comes before the other tests so that a member of a full room is not refused.
    if (player.roomId == room->id) {
        world_.ToLobby(player.id, to_client::ConnectedToRoom{RoomRecord(*room)});
        return;
    }
    // A missing password counts as empty text, which cannot match, since a room is private only
    // when its password is not empty.
    if (room->IsPrivate() && call.roomPassword.value_or("") != room->settings.roomPassword) {
        world_.Refuse(player, "wrong password for room " + std::to_string(room->id));
        RefuseRoom(player, protocol::kWrongRoomPassword);
        return;
    }
    if (room->IsFull()) {
        RefuseRoom(player, protocol::kRoomFull);
        return;
    }
    // Copied because LeaveRoom may erase rooms, after which `room` could point to freed memory.
    const std::int32_t id = room->id;
    match_.LeaveRoom(player);
    // Leaving may have closed a room; look the wanted one up again.
    if (Room* target = world_.FindRoom(id)) {
        PutInRoom(player, *target);
    } else {
        RefuseRoom(player, protocol::kRoomUnavailable);
    }
}

void Lobby::ConnectRandomRoom(Player& player) {
    std::vector<std::int32_t> open;
    for (const auto& [id, room] : world_.rooms) {
        // The player's own room is left out because leaving may close it, and the at() below would
        // then throw.
        if (!room.IsPrivate() && !room.IsBet() && !room.IsFull() && id != player.roomId) {
            open.push_back(id);
        }
    }
    if (open.empty()) {
        RefuseRoom(player, protocol::kRoomUnavailable);
        return;
    }
    // Both bounds are included, hence size - 1; on an empty list that would wrap round, so the
    // return above is needed.
    std::uniform_int_distribution<std::size_t> pick(0, open.size() - 1);
    const std::int32_t id = open[pick(world_.random)];
    match_.LeaveRoom(player);
    PutInRoom(player, world_.rooms.at(id));
}

// Callers must first take the player out of its old room and make sure there is a place; neither
// is tested here. The player is now a member but not yet in the group, which takes a separate
// JoinPlayerToGroup call.
void Lobby::PutInRoom(Player& player, Room& room) {
    room.members.push_back(player.id);
    player.roomId = room.id;
    world_.ToLobby(player.id, to_client::ConnectedToRoom{RoomRecord(room)});
}

void Lobby::Abandon(Player& player) {
    match_.LeaveRoom(player);
    world_.ToLobby(player.id, to_client::AbandonarPartidaCallback{});
}

void Lobby::SetCoinRate(Player& player, const to_server::SetCoinRate& call) {
    // Valid rates run from 1 to maxCoinRate, both included. A refused sender is sent the rate
    // still in force, so it learns that its value was not taken.
    if (!player.isOperator || call.coinRate < 1 || call.coinRate > world_.config.maxCoinRate) {
        world_.Refuse(player, "coin rate " + std::to_string(call.coinRate) + " refused from " +
                                  world_.net.AddressOf(player.id));
        world_.ToLobby(player.id, to_client::CoinEventFeedback{world_.coinRate});
        return;
    }
    world_.coinRate = call.coinRate;
    spdlog::info("operator player {} set the coin rate to {}", player.id, call.coinRate);
    // Goes to every player, those inside rooms included, since the rate is one value for the whole
    // server.
    for (const auto& [id, p] : world_.players) {
        world_.ToLobby(id, to_client::CoinEventFeedback{world_.coinRate});
    }
}

void Lobby::ChangeNickname(Player& player, const to_server::ChangeNickname& call) {
    if (!Within(call.nickname, 1, world_.config.nicknameLength)) {
        world_.Refuse(player, "nickname change refused");
        return;
    }
    // A fighter already in play was created with the old name; the new one shows in later kill
    // lines, lobby messages and fighters. The client gets no answer in either case.
    AssignName(player, call.nickname, world_.config.nicknameLength);
}

void Lobby::ServerMessage(Player& player, const to_server::ServerMessage& call) {
    if (call.message.empty()) {
        return;
    }
    // Empty messages return earlier and cost no token. Going over the rate only drops the message;
    // it is not counted as a fault.
    if (!player.lobbyMessages.TryTake(std::chrono::steady_clock::now())) {
        world_.Refuse(player, "lobby message dropped by the rate limit");
        return;
    }
    std::vector<netlib::PlayerId> lobby;
    for (const auto& [id, p] : world_.players) {
        // Only players outside rooms receive the line, so a sender who is in a room does not get
        // its own message back.
        if (p.roomId == 0) {
            lobby.push_back(id);
        }
    }
    // A message that is too long is cut rather than refused: with the default limit of 100, one of
    // 130 characters loses its last 30.
    protocol::Send(world_.net, lobby, protocol::kLobbyView,
                   to_client::ReceiveMessage{player.name, player.tag,
                                             std::string(base::TruncateToCodePoints(
                                                 call.message, world_.config.lobbyMessageLength)),
                                             player.colour});
}

}  // namespace server
