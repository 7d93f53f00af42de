// What a client's Poll delivers: connection changes and everything the server sent.
#pragma once

#include <variant>

#include "netlib/net_types.h"
#include "netlib/value.h"
#include "netlib/wire.h"

namespace netlib {

// The server accepted the login; LocalPlayerId() is valid from now on.
struct ConnectedEvent {
    PlayerId player = 0;
};
// Whether the server answered a failed attempt: Refused when it closed the connection with its
// verdict on the login (password, wire version, login values, a full server), None when nothing
// came back in time (no server, an unreachable address, a request it ignored).
enum class ServerAnswer { None, Refused };
struct ConnectFailedEvent {
    ConnectFailure kind = ConnectFailure::ConnectionFailed;
    ServerAnswer answer = ServerAnswer::None;
};
struct DisconnectedEvent {
    DisconnectReason reason = DisconnectReason::LostConnection;
};
// A procedure the server called on a view, as it came off the wire.
using RpcEvent = RpcMessage;
// A network creation: make the object for the template and read its initial data.
using ViewCreatedEvent = CreateMessage;
// The server removed a view.
using ViewRemovedEvent = RemoveMessage;
// One state record of a view written by its owner; sendTime is on the network clock (seconds),
// so Time() - sendTime is the record's age.
struct StateEvent {
    ViewId view = 0;
    double sendTime = 0;
    Values values;
};

using ClientEvent = std::variant<ConnectedEvent, ConnectFailedEvent, DisconnectedEvent, RpcEvent,
                                 ViewCreatedEvent, ViewRemovedEvent, StateEvent>;

}  // namespace netlib
