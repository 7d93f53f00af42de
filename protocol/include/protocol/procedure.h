// What a procedure is: its name, the kind of view it travels on, its direction and its argument
// signature. Each procedure is a record type (lobby_calls.h, match_calls.h) whose kProcedure
// says where it travels; the catalogue lists every one of them.
#pragma once

#include <span>
#include <string_view>

#include "base/result.h"
#include "netlib/wire.h"
#include "protocol/record.h"

namespace protocol {

// Which object a procedure is called on: the lobby client's static view, or one of the objects
// the server creates in a room.
enum class ViewKind { Lobby, RoomObject, Chat, Gadget, Fighter };
inline constexpr std::size_t kViewKindCount = 5;

// ToServer: the client sends it and the server receives it; ToClient the reverse.
using netlib::Direction;

struct Procedure {
    std::string_view name;
    ViewKind view = ViewKind::Lobby;
    Direction direction = Direction::ToServer;
};

template <class Call>
concept ProcedureCall = ValueRecord<Call> && requires {
    { Call::kProcedure } -> std::convertible_to<Procedure>;
};

template <ProcedureCall Call>
inline constexpr std::string_view NameOf = Call::kProcedure.name;

struct ProcedureSpec {
    Procedure procedure;
    std::span<const ValueSlot> arguments;
};

// Every procedure of the lobby and the match, lobby first, in the order of docs/protocol.md.
std::span<const ProcedureSpec> Procedures();
// None when no procedure of that name travels that way on that kind of view.
const ProcedureSpec* FindProcedure(ViewKind view, Direction direction, std::string_view name);

// "lobby", "room", "chat", "gadget", "fighter".
std::string_view ViewKindName(ViewKind view);
// "to server", "to client".
std::string_view DirectionName(Direction direction);

// The arguments of a call, in order.
template <ProcedureCall Call>
netlib::Values Arguments(const Call& call) {
    return ToValues(call);
}

// The call, or why the arguments do not fit it ("'Death': value 0 is text, expected int32").
template <ProcedureCall Call>
base::Result<Call> DecodeCall(const netlib::Values& args) {
    auto call = FromValues<Call>(args);
    if (!call) {
        return base::Error{"'" + std::string(NameOf<Call>) + "': " + call.Reason()};
    }
    return call;
}

// As above for an arrived procedure; a procedure of another name is refused too.
template <ProcedureCall Call>
base::Result<Call> DecodeCall(const netlib::RpcMessage& rpc) {
    if (rpc.name != NameOf<Call>) {
        return base::Error{"'" + rpc.name + "' is not '" + std::string(NameOf<Call>) + "'"};
    }
    return DecodeCall<Call>(rpc.args);
}

}  // namespace protocol
