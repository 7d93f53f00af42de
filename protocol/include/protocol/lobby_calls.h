// The lobby procedures, on the lobby view: room lists, creating and entering rooms, the player
// group, leaving a match, the coin rate, the nickname and the lobby chat.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "protocol/procedure.h"

namespace protocol {

namespace to_server {

// Each record in these two namespaces pairs a kProcedure, which says where the call travels, with
// a Fields() tuple that gives its arguments in order. Arguments() turns a filled record into wire
// values, and DecodeCall() turns arrived values back into the record or a reason. A call without
// arguments, like this one, still needs its own type, because ProcedureTable::On picks the
// procedure by type.
struct OpenServerList {
    // The view picks one of the table's maps and the name is the key within it, so registering a
    // second handler for the same pair throws std::logic_error. The direction is checked at
    // compile time against the side that receives.
    static constexpr Procedure kProcedure{"OpenServerList", ViewKind::Lobby, Direction::ToServer};
    // The empty tuple means the signature has no arguments; Fields() must still exist, as generic
    // code reads the signature through it.
    static constexpr auto Fields() { return std::tuple{}; }
    // The defaulted comparison covers the non-static members. There are none here, so two of these
    // calls are always equal.
    bool operator==(const OpenServerList&) const = default;
};

struct PrivateServerList {
    static constexpr Procedure kProcedure{"PrivateServerList", ViewKind::Lobby,
                                          Direction::ToServer};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const PrivateServerList&) const = default;
};

// Has the same shape as the two list requests above. Only the procedure name tells them apart on
// the wire, so the name alone decides which handler runs.
struct BetServerList {
    static constexpr Procedure kProcedure{"BetServerList", ViewKind::Lobby, Direction::ToServer};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const BetServerList&) const = default;
};

// The room creation form; each value becomes the room record member of the same name.
struct CreateRoom {
    static constexpr Procedure kProcedure{"CreateRoom", ViewKind::Lobby, Direction::ToServer};
    std::string roomName;
    // Empty for an open room.
    std::string roomPassword;
    // The numbers and flags have initializers, so a form filled in only partly holds definite
    // values and can be compared or sent.
    std::int32_t roomMap = 0;
    std::int32_t roomMaxPlayers = 0;
    std::string roomGameMode;
    std::string roomMatch;
    std::string roomCharacterType;
    bool roomCanFly = false;
    bool roomGadgets = false;
    bool ignoreAttributes = false;
    bool reverseTransformation = false;
    // The game's own form always sends false, 0 and 0 for these three.
    bool roomGorvan = false;
    std::int32_t roomApostaValue = 0;
    std::int32_t roomDiamondType = 0;
    std::string roomGameType;

    static constexpr auto Fields() {
        // The order here is the argument order, not the order of declaration, although the two
        // agree. Swapping neighbours of one type, such as roomMap and roomMaxPlayers, still
        // compiles and still fits by type, but a peer with the old order reads a room for 8
        // players on map 2 as map 8 with 2 players. A member left out of the tuple would not
        // travel, yet operator== would still compare it.
        return std::tuple{&CreateRoom::roomName,
                          &CreateRoom::roomPassword,
                          &CreateRoom::roomMap,
                          &CreateRoom::roomMaxPlayers,
                          &CreateRoom::roomGameMode,
                          &CreateRoom::roomMatch,
                          &CreateRoom::roomCharacterType,
                          &CreateRoom::roomCanFly,
                          &CreateRoom::roomGadgets,
                          &CreateRoom::ignoreAttributes,
                          &CreateRoom::reverseTransformation,
                          &CreateRoom::roomGorvan,
                          &CreateRoom::roomApostaValue,
                          &CreateRoom::roomDiamondType,
                          &CreateRoom::roomGameType};
    }
    bool operator==(const CreateRoom&) const = default;
};

// The game's client sends the group id alone; a password for a private room may follow it.
struct ConnectRoom {
    static constexpr Procedure kProcedure{"ConnectRoom", ViewKind::Lobby, Direction::ToServer};
    std::int32_t groupID = 0;
    // An absent password differs from an empty one: {7, nullopt} and {7, ""} are unequal calls. It
    // stays the last field because a call may end after groupID, and values are matched by
    // position.
    std::optional<std::string> roomPassword;
    static constexpr auto Fields() {
        return std::tuple{&ConnectRoom::groupID, &ConnectRoom::roomPassword};
    }
    bool operator==(const ConnectRoom&) const = default;
};

struct ConnectRandomRoom {
    static constexpr Procedure kProcedure{"ConnectRandomRoom", ViewKind::Lobby,
                                          Direction::ToServer};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const ConnectRandomRoom&) const = default;
};

// The arena has been set up from the room record.
struct JoinPlayerToGroup {
    // Carries no room id or team, so a handler has to take both from its own context rather than
    // from the call.
    static constexpr Procedure kProcedure{"JoinPlayerToGroup", ViewKind::Lobby,
                                          Direction::ToServer};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const JoinPlayerToGroup&) const = default;
};

struct AbandonarPartida {
    // to_client has a procedure of the same name on the same view. The direction keeps the two
    // apart: FindProcedure takes it as part of the key, and a ProcedureTable holds a single
    // arriving direction, so they never meet in one map.
    static constexpr Procedure kProcedure{"AbandonarPartida", ViewKind::Lobby, Direction::ToServer};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const AbandonarPartida&) const = default;
};

struct SetCoinRate {
    static constexpr Procedure kProcedure{"SetCoinRate", ViewKind::Lobby, Direction::ToServer};
    // A signed value for which this record sets no range; zero and negative rates can be
    // represented, so any limit belongs to the handler.
    std::int32_t coinRate = 0;
    static constexpr auto Fields() { return std::tuple{&SetCoinRate::coinRate}; }
    bool operator==(const SetCoinRate&) const = default;
};

struct ChangeNickname {
    static constexpr Procedure kProcedure{"ChangeNickname", ViewKind::Lobby, Direction::ToServer};
    std::string nickname;
    static constexpr auto Fields() { return std::tuple{&ChangeNickname::nickname}; }
    bool operator==(const ChangeNickname&) const = default;
};

// A line of the lobby chat.
struct ServerMessage {
    static constexpr Procedure kProcedure{"ServerMessage", ViewKind::Lobby, Direction::ToServer};
    // The text is the only argument. The name, tag and colour that accompany a chat line are
    // fields of to_client::ReceiveMessage, not of this request.
    std::string message;
    static constexpr auto Fields() { return std::tuple{&ServerMessage::message}; }
    bool operator==(const ServerMessage&) const = default;
};

}  // namespace to_server

namespace to_client {

// The login was accepted.
struct ConectadoComSucesso {
    static constexpr Procedure kProcedure{"ConectadoComSucesso", ViewKind::Lobby,
                                          Direction::ToClient};
    std::int32_t coinRate = 0;
    static constexpr auto Fields() { return std::tuple{&ConectadoComSucesso::coinRate}; }
    bool operator==(const ConectadoComSucesso&) const = default;
};

// The client speaks another protocol version; the server closes the connection after it.
struct FailedVersion {
    static constexpr Procedure kProcedure{"FailedVersion", ViewKind::Lobby, Direction::ToClient};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const FailedVersion&) const = default;
};

// A room request was refused; the text is one of the codes of names.h.
struct Error {
    static constexpr Procedure kProcedure{"Error", ViewKind::Lobby, Direction::ToClient};
    // Carries the code, such as "#02" for a full room, and not a sentence for display; the client
    // chooses the wording from it.
    std::string text;
    static constexpr auto Fields() { return std::tuple{&Error::text}; }
    bool operator==(const Error&) const = default;
};

// A JSON array of room records (room_props.h), or the empty text.
struct ServerList {
    static constexpr Procedure kProcedure{"ServerList", ViewKind::Lobby, Direction::ToClient};
    // The whole array travels as one text argument. To the record layer it is an ordinary string,
    // so decoding the call does not parse the JSON; that is left to whoever reads roomList.
    std::string roomList;
    static constexpr auto Fields() { return std::tuple{&ServerList::roomList}; }
    bool operator==(const ServerList&) const = default;
};

// The player was put into a room: one JSON room record.
struct ConnectedToRoom {
    // The wire name differs from the type name. Lookup and decoding compare this string, so
    // renaming the struct is harmless while changing the string breaks peers that use the present
    // one.
    static constexpr Procedure kProcedure{"qWire_ConnectedToRoom", ViewKind::Lobby,
                                          Direction::ToClient};
    std::string roomRecord;
    static constexpr auto Fields() { return std::tuple{&ConnectedToRoom::roomRecord}; }
    bool operator==(const ConnectedToRoom&) const = default;
};

struct PlayerJoinedGroup {
    static constexpr Procedure kProcedure{"qWire_PlayerJoinedGroup", ViewKind::Lobby,
                                          Direction::ToClient};
    std::int32_t scoreTeamOne = 0;
    std::int32_t scoreTeamTwo = 0;
    static constexpr auto Fields() {
        // Both scores are int32, so only their position tells the teams apart: values 3 and 5 mean
        // team one has 3 and team two has 5.
        return std::tuple{&PlayerJoinedGroup::scoreTeamOne, &PlayerJoinedGroup::scoreTeamTwo};
    }
    bool operator==(const PlayerJoinedGroup&) const = default;
};

// Tells the client to leave its match as if the player had asked to.
struct AbandonarPartida {
    // The receiving counterpart of to_server::AbandonarPartida. The namespaces let both types
    // share a name in C++, while routing depends on the direction given here.
    static constexpr Procedure kProcedure{"AbandonarPartida", ViewKind::Lobby, Direction::ToClient};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const AbandonarPartida&) const = default;
};

struct AbandonarPartidaCallback {
    static constexpr Procedure kProcedure{"AbandonarPartidaCallback", ViewKind::Lobby,
                                          Direction::ToClient};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const AbandonarPartidaCallback&) const = default;
};

struct CoinEventFeedback {
    static constexpr Procedure kProcedure{"CoinEventFeedback", ViewKind::Lobby,
                                          Direction::ToClient};
    std::int32_t coinRate = 0;
    static constexpr auto Fields() { return std::tuple{&CoinEventFeedback::coinRate}; }
    bool operator==(const CoinEventFeedback&) const = default;
};

// A line of the lobby chat.
struct ReceiveMessage {
    static constexpr Procedure kProcedure{"ReceiveMessage", ViewKind::Lobby, Direction::ToClient};
    std::string name;
    std::string tag;
    std::string message;
    std::int32_t colorId = 0;
    static constexpr auto Fields() {
        // Three texts come first and the colour last, the same order as to_client::UpdateChat in
        // the arena. A mix-up among the texts would pass the type check and show up only as a
        // wrong chat line.
        return std::tuple{&ReceiveMessage::name, &ReceiveMessage::tag, &ReceiveMessage::message,
                          &ReceiveMessage::colorId};
    }
    bool operator==(const ReceiveMessage&) const = default;
};

struct GetServerInfos {
    static constexpr Procedure kProcedure{"GetServerInfos", ViewKind::Lobby, Direction::ToClient};
    std::int32_t playerCount = 0;
    std::int32_t roomCount = 0;
    static constexpr auto Fields() {
        // Players come before rooms; with two int32 values the position is the only thing that
        // distinguishes them.
        return std::tuple{&GetServerInfos::playerCount, &GetServerInfos::roomCount};
    }
    bool operator==(const GetServerInfos&) const = default;
};

struct ObjectCount {
    static constexpr Procedure kProcedure{"ObjectCount", ViewKind::Lobby, Direction::ToClient};
    std::int32_t count = 0;
    static constexpr auto Fields() { return std::tuple{&ObjectCount::count}; }
    bool operator==(const ObjectCount&) const = default;
};

struct DebugList {
    static constexpr Procedure kProcedure{"DebugList", ViewKind::Lobby, Direction::ToClient};
    std::string text;
    static constexpr auto Fields() { return std::tuple{&DebugList::text}; }
    bool operator==(const DebugList&) const = default;
};

}  // namespace to_client

}  // namespace protocol
