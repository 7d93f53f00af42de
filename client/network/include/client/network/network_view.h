// A created object's network view: its id, its kind, whose it is, and the sends on it. The view
// registry attaches it to every object a creation handler builds; when the object goes the
// registry forgets the view.
#pragma once

#include <memory>
#include <string_view>

#include "engine/component.h"
#include "netlib/net_client.h"
#include "protocol/procedure.h"
#include "protocol/send.h"

class ViewRegistry;

class NetworkView : public engine::Component {
public:
    netlib::ViewId Id() const { return id; }
    protocol::ViewKind Kind() const { return kind; }
    // The view belongs to this connection.
    bool IsMine() const { return mine; }
    // The connection is up.
    bool IsConnected() const;
    // Seconds on the network clock; 0 without a connection.
    double NetworkTime() const;
    // The local connection's player id, 0 without a connection.
    netlib::PlayerId LocalPlayerId() const;

    // A procedure on this view; false, logged, when it cannot leave (no connection, a broken
    // limit).
    template <protocol::ProcedureCall Call>
    bool Send(const Call& call) {
        static_assert(Call::kProcedure.direction == protocol::Direction::ToServer);
        netlib::NetClient* connection = Connection();
        return connection && Report(protocol::NameOf<Call>, protocol::Send(*connection, id, call));
    }
    // One state record; only the owner's copy writes them.
    void SendState(netlib::Values values);

    netlib::ViewId id = 0;
    protocol::ViewKind kind = protocol::ViewKind::RoomObject;
    bool mine = false;
    std::weak_ptr<ViewRegistry> registry;

protected:
    void OnDestroy() override;

private:
    netlib::NetClient* Connection() const;
    // True when it was queued.
    bool Report(std::string_view procedure, netlib::SendResult sent) const;
};
