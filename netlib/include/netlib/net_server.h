// The server side: peers named by player id, views with owners, batched sends. Single-threaded:
// the thread that runs Service calls every other operation too.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "netlib/net_client.h"
#include "netlib/net_types.h"
#include "netlib/value.h"
#include "netlib/wire.h"

namespace netlib {

struct NetServerConfig {
    std::string bindAddress = "127.0.0.1";
    // 0 picks a free port; Port() tells which.
    std::uint16_t port = 7777;
    std::size_t maxPlayers = 1000;
    // ENet's own limit of connections from one address (its duplicatePeers).
    std::size_t peersPerAddress = 4;
    // Empty: any password is accepted.
    std::string password;
    // A peer that sends this many malformed or forged packets within malformedWindow is dropped.
    int malformedLimit = 5;
    std::chrono::seconds malformedWindow{10};
    std::uint32_t timeoutMs = 5000;
    // A connection the other side never completes, or that sends no login, is dropped after this.
    std::uint32_t handshakeTimeoutMs = 1500;
    // Connection requests one address may make in connectWindow (beyond the peers-per-address
    // limit on connections open at once).
    int connectsPerAddress = 30;
    std::chrono::seconds connectWindow{10};
    // Socket buffers: a tick's worth of datagrams from every peer must fit while the server is
    // busy sending, or the kernel drops them (the system caps this at net.core.rmem_max).
    int socketBufferBytes = 4 * 1024 * 1024;
    // Longest time one Service spends taking arrivals after its deadline; what is left waits for
    // the next call, so a flood delays a tick by this much at most.
    std::chrono::milliseconds receiveBudget{8};
    // Bytes that may wait to be sent to one peer (queued, or sent reliably and not yet
    // acknowledged); a peer past this is disconnected. A player joining a full room needs some
    // 150 KiB at once.
    std::size_t maxQueuedBytesPerPeer = std::size_t{1024} * 1024;
};

struct LoginRequest {
    PlayerId player = 0;
    std::string address;
    const Values& values;
};

struct LoginVerdict {
    bool accepted = true;
    ConnectFailure failure = ConnectFailure::ConnectionFailed;

    static LoginVerdict Accept() { return {}; }
    static LoginVerdict Refuse(ConnectFailure failure) { return {false, failure}; }
};

// The application's side of the server; called only from within Service.
class NetServerHandler {
public:
    virtual ~NetServerHandler() = default;

    // The password and the player limit are already checked.
    virtual LoginVerdict OnLogin(const LoginRequest& request) = 0;
    virtual void OnPlayerJoined(PlayerId player) = 0;
    // Every departure, whatever its cause, arrives here once; the player's own views are removed
    // right after.
    virtual void OnPlayerLeft(PlayerId player) = 0;
    // A procedure on a static view, on a server-owned view shown to the sender, or on a view the
    // sender owns; every other one is refused before it gets here.
    virtual void OnRpc(PlayerId sender, const RpcMessage& rpc) = 0;
    // A state record of a view the sender owns.
    virtual void OnState(PlayerId sender, const StateMessage& state) = 0;
    // Defaults refuse client-made objects with a log line.
    virtual void OnInstantiateRequest(PlayerId sender, const InstantiateRequestMessage& request);
    virtual void OnDestroyRequest(PlayerId sender, ViewId view);
};

struct ServerTraffic {
    TrafficStats enet;
    std::uint64_t messagesIn = 0;
    std::uint64_t messagesOut = 0;
    std::uint64_t malformedPackets = 0;
    std::uint64_t rejectedDatagrams = 0;
    // Connection requests answered with a cookie challenge, refused by the per-address limit,
    // and connections dropped half-open or for want of a login.
    std::uint64_t challengedConnects = 0;
    std::uint64_t limitedConnects = 0;
    std::uint64_t expiredHandshakes = 0;
    // Peers disconnected for having more than maxQueuedBytesPerPeer waiting to be sent.
    std::uint64_t overfullPeers = 0;
};

class NetServer {
public:
    static base::Result<std::unique_ptr<NetServer>> Start(const NetServerConfig& config);
    ~NetServer();
    NetServer(const NetServer&) = delete;
    NetServer& operator=(const NetServer&) = delete;

    std::uint16_t Port() const;
    // Waits until the deadline, then receives and handles everything that arrived, for at most
    // the receive budget.
    void Service(NetServerHandler& handler, std::chrono::steady_clock::time_point deadline);
    // Sends every peer's waiting messages: one packet per channel, unless a batch outgrows one.
    void Flush();
    // Milliseconds on the network clock (since the server started).
    std::uint32_t TimeMs() const;

    std::size_t PlayerCount() const;
    std::string AddressOf(PlayerId player) const;
    // Closes the connection after what is queued for it; OnPlayerLeft follows from Service.
    void Disconnect(PlayerId player);
    // Counts a fault of the player's own making (a procedure with arguments of the wrong types,
    // say) as a malformed packet counts: logged, the first few per window, and too many within
    // the window disconnect the player.
    void Strike(PlayerId player, std::string_view reason);

    // Registers a view; nobody sees it until ShowView. None when the owner has too many views.
    std::optional<ViewId> CreateView(PlayerId owner, std::string_view templateName,
                                     Values initialData);
    // Sends the creation to one player (once; again does nothing).
    void ShowView(ViewId view, PlayerId player);
    // Sends the removal to one player who was shown the view.
    void HideView(ViewId view, PlayerId player);
    // Sends the removal to everyone shown the view and forgets it.
    void RemoveView(ViewId view);

    void SendRpc(PlayerId to, ViewId view, std::string_view name, const Values& args);
    // The same procedure to several players, encoded once.
    void SendRpc(std::span<const PlayerId> to, ViewId view, std::string_view name,
                 const Values& args);
    void RelayState(std::span<const PlayerId> to, const StateMessage& state);

    // Counters since the last call.
    ServerTraffic TakeTraffic();

private:
    NetServer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace netlib
