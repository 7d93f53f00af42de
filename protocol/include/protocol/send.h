// Sending typed calls through netlib: a client calls the server, the server calls clients.
#pragma once

#include <span>

#include "netlib/net_client.h"
#include "netlib/net_server.h"
#include "protocol/procedure.h"

namespace protocol {

template <ProcedureCall Call>
netlib::SendResult Send(netlib::NetClient& client, netlib::ViewId view, const Call& call) {
    // A record whose direction is not ToServer stops the build here, because the direction is a
    // constant of its type.
    static_assert(Call::kProcedure.direction == Direction::ToServer, "a client sends to servers");
    // The name and the values both come from Call, so they belong to the same procedure. The
    // caller gets Rpc's own result back.
    return client.Rpc(view, NameOf<Call>, Arguments(call));
}

template <ProcedureCall Call>
void Send(netlib::NetServer& server, netlib::PlayerId to, netlib::ViewId view, const Call& call) {
    static_assert(Call::kProcedure.direction == Direction::ToClient, "a server sends to clients");
    // Unlike the client overload this returns nothing, so the caller gets no result to check.
    server.SendRpc(to, view, NameOf<Call>, Arguments(call));
}

// Encoded once for every recipient.
template <ProcedureCall Call>
void Send(netlib::NetServer& server, std::span<const netlib::PlayerId> to, netlib::ViewId view,
          const Call& call) {
    static_assert(Call::kProcedure.direction == Direction::ToClient, "a server sends to clients");
    server.SendRpc(to, view, NameOf<Call>, Arguments(call));
}

}  // namespace protocol
