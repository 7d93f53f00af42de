// The client side of a connection to a game server. Not thread-safe: one thread owns a client
// and calls every operation, and every event arrives on that thread from Poll.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "netlib/client_event.h"
#include "netlib/net_types.h"
#include "netlib/value.h"

namespace netlib {

struct NetClientOptions {
    // Time without an answer after which a connection attempt or a connection is given up.
    std::uint32_t timeoutMs = 5000;
    // Local address to send from; empty lets the system choose. Load tools use several loopback
    // addresses to stay within the server's peers-per-address limit.
    std::string localAddress;
};

enum class SendResult {
    Queued,
    NotConnected,
    // A limit of the wire format is broken (name, text length, value count, non-finite number).
    InvalidMessage,
    // States may only be written on views this client owns.
    NotOwner,
};

struct TrafficStats {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint64_t packetsSent = 0;
    std::uint64_t packetsReceived = 0;
};

class NetClient {
public:
    explicit NetClient(NetClientOptions options = {});
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Starts a connection; the outcome arrives from Poll as ConnectedEvent or ConnectFailedEvent.
    // A connection already open is closed first. The host name is resolved here, blocking.
    void Connect(std::string_view host, std::uint16_t port, std::string_view password,
                 Values loginValues);
    // Closes the connection at once; Poll then delivers DisconnectedEvent(Disconnected).
    void Disconnect();
    bool IsConnected() const;

    // Receives and decodes what has arrived, then sends what was queued. The events stay valid
    // until the next call. Call it once per frame.
    const std::vector<ClientEvent>& Poll();
    // Sends what was queued since the last Poll without waiting for the next one (end of frame).
    void Flush();

    // A procedure on a view, addressed to the server, which decides who else receives it.
    SendResult Rpc(ViewId view, std::string_view name, Values args);
    // Asks the server to create an object from a template with this initial data; if it agrees
    // every peer it chooses, this one included, receives ViewCreatedEvent with this client as
    // owner.
    SendResult Instantiate(std::string_view templateName, Values initialData);
    // Asks the server to remove a view this client owns.
    SendResult Destroy(ViewId view);
    // One state record of an owned view, stamped with the current network time.
    SendResult SendState(ViewId view, Values values);

    // Seconds on the network clock, shared with the server (0 before the first connection).
    double Time() const;
    // The id the server gave this connection, 0 when not connected.
    PlayerId LocalPlayerId() const;
    // True when a view this client has seen created belongs to it.
    bool Owns(ViewId view) const;
    TrafficStats Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace netlib
