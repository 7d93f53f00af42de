#include "raw_peer.h"

#include <enet/enet.h>

#include "netlib/wire.h"

namespace netlib_test {

struct RawPeer::Impl {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool closed = false;
};

RawPeer::RawPeer() : impl_(std::make_unique<Impl>()) {
    enet_initialize();
    impl_->host = enet_host_create(nullptr, 1, netlib::kChannelCount, 0, 0);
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
    impl_->peer = enet_host_connect(impl_->host, &address, netlib::kChannelCount, 0);
}

void RawPeer::SendReliable(const std::vector<std::uint8_t>& bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(impl_->peer, netlib::kReliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
    enet_host_flush(impl_->host);
}

bool RawPeer::Pump() {
    ENetEvent event;
    while (impl_->host != nullptr && enet_host_service(impl_->host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            impl_->connected = true;
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            impl_->closed = impl_->connected;
            impl_->connected = false;
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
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
