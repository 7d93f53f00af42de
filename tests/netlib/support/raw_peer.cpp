/*
 * Drives one outgoing ENet connection by hand and gets past the server's connect challenge without
 * a NetClient. Connect only starts the first attempt; Pump then services the host, and when the
 * intercept has stored a cookie it starts a second attempt that carries the cookie as connect
 * data. Callers repeat Pump until it returns true before they send.
 */
#include "raw_peer.h"

#include <enet/enet.h>

#include <optional>

#include "netlib/connect_challenge.h"
#include "netlib/wire.h"

namespace netlib_test {

struct RawPeer::Impl {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    ENetAddress server{};
    std::optional<std::uint32_t> cookie;
    bool connected = false;
    bool closed = false;
};

namespace {

// The peer being pumped on this thread; ENet's intercept is given only the host.
thread_local RawPeer::Impl* g_pumping = nullptr;

// Takes the server's cookie challenge out of the way, as a NetClient does.
int ENET_CALLBACK CatchChallenge(ENetHost* host, ENetEvent*) {
    // Returning 0 leaves the datagram to ENet's normal handling.
    if (g_pumping == nullptr || g_pumping->peer == nullptr) {
        return 0;
    }
    auto cookie = netlib::ReadChallenge(
        std::span<const std::uint8_t>(host->receivedData, host->receivedDataLength),
        g_pumping->peer->connectID);
    if (!cookie) {
        return 0;
    }
    // Only the cookie is stored here; Pump reconnects later, because resetting the peer inside the
    // intercept would change it in the middle of ENet's receive.
    g_pumping->cookie = cookie;
    return 1;
}

}  // namespace

RawPeer::RawPeer() : impl_(std::make_unique<Impl>()) {
    enet_initialize();
    impl_->host = enet_host_create(nullptr, 1, netlib::kChannelCount, 0, 0);
    impl_->host->intercept = CatchChallenge;
}

RawPeer::~RawPeer() {
    if (impl_->peer != nullptr && impl_->connected) {
        enet_peer_disconnect_now(impl_->peer, 0);
    }
    if (impl_->host != nullptr) {
        enet_host_destroy(impl_->host);
    }
}

void RawPeer::Connect(std::uint16_t port) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    impl_->server = address;
    impl_->peer = enet_host_connect(impl_->host, &address, netlib::kChannelCount, 0);
}

void RawPeer::SendReliable(const std::vector<std::uint8_t>& bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet only when the send succeeds, so a refused one is freed here.
    if (enet_peer_send(impl_->peer, netlib::kReliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
    enet_host_flush(impl_->host);
}

bool RawPeer::Pump() {
    ENetEvent event;
    g_pumping = impl_.get();
    while (impl_->host != nullptr && enet_host_service(impl_->host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            impl_->connected = true;
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            // Must read connected before it is cleared: an attempt that fails before coming up
            // leaves closed false.
            impl_->closed = impl_->connected;
            impl_->connected = false;
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
    }
    g_pumping = nullptr;
    if (impl_->cookie && !impl_->connected) {
        // The host has a single peer slot, so the first attempt must give it up before
        // enet_host_connect can succeed again.
        enet_peer_reset(impl_->peer);
        impl_->peer =
            enet_host_connect(impl_->host, &impl_->server, netlib::kChannelCount, *impl_->cookie);
        impl_->cookie.reset();
    }
    return impl_->connected;
}

bool RawPeer::Connected() const {
    return impl_->connected;
}

bool RawPeer::Closed() const {
    return impl_->closed;
}

}  // namespace netlib_test
