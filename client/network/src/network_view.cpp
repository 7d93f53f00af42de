/*
 * Gives a game object its end of a network view: the connection, the shared clock, the local
 * player's id and the sending of states. The registry is held weakly and locked for each use, so a
 * view may outlive it; it then answers not connected, time 0 and player 0, and sends no state.
 * Report turns the result of a send into a log line and a plain yes or no.
 */
#include "client/network/network_view.h"

#include <spdlog/spdlog.h>

#include "client/network/view_registry.h"

// The registry itself only refers to the client, so the pointer carries no ownership: ask again
// for each use instead of storing it.
netlib::NetClient* NetworkView::Connection() const {
    std::shared_ptr<ViewRegistry> views = registry.lock();
    return views ? &views->Connection() : nullptr;
}

bool NetworkView::IsConnected() const {
    netlib::NetClient* connection = Connection();
    return connection && connection->IsConnected();
}

double NetworkView::NetworkTime() const {
    std::shared_ptr<ViewRegistry> views = registry.lock();
    return views ? views->Now() : 0;
}

netlib::PlayerId NetworkView::LocalPlayerId() const {
    netlib::NetClient* connection = Connection();
    return connection ? connection->LocalPlayerId() : 0;
}

void NetworkView::SendState(netlib::Values values) {
    if (netlib::NetClient* connection = Connection()) {
        Report("state", connection->SendState(id, std::move(values)));
    }
}

bool NetworkView::Report(std::string_view procedure, netlib::SendResult sent) const {
    switch (sent) {
        case netlib::SendResult::Queued:
            return true;
        case netlib::SendResult::NotConnected:
            // Logged at debug level, unlike the cases below, because a lost connection is no
            // mistake of the caller and states are sent many times a second.
            spdlog::debug("'{}' on view {} not sent: no connection", procedure, id);
            return false;
        case netlib::SendResult::InvalidMessage:
            spdlog::error("'{}' on view {} not sent: an argument breaks a limit of the wire",
                          procedure, id);
            return false;
        case netlib::SendResult::NotOwner:
            spdlog::error("'{}' on view {} not sent: the view is another player's", procedure, id);
            return false;
    }
    return false;
}

void NetworkView::OnDestroy() {
    // Needed when the object is destroyed by something other than a removal event; after a removal
    // the entry is already gone and this changes nothing.
    if (std::shared_ptr<ViewRegistry> views = registry.lock()) views->Forget(id);
}
