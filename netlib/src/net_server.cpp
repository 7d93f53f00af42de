/*
 * Runs the server's end of the connections: it checks logins, passes permitted messages to the
 * handler, keeps the views with the players they are shown to, and queues what goes out. Service
 * takes in one tick's arrivals, and Flush ships the batches that handlers and the application have
 * filled. Ending a connection has two steps: Close marks the peer and lists it, and Depart later
 * informs the handler, removes the peer's views and frees it. Code that holds a peer can therefore
 * go on using it after a Close, but not after a Depart.
 */
#include "netlib/net_server.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <thread>
#include <unordered_map>

#include "batch.h"
#include "connect_cookie.h"
#include "enet_support.h"
#include "half_open.h"
#include "intake.h"
#include "memory_return.h"
#include "outgoing_ledger.h"

namespace netlib {
namespace {

using Clock = std::chrono::steady_clock;

// Connections beyond the player limit are still taken by ENet so that the login can be refused
// with "limited players" instead of going unanswered.
constexpr std::size_t kSparePeers = 32;
// Per peer, only the first malformed packets of a window are logged one by one.
constexpr std::size_t kLoggedStrikes = 3;

// Runs through the longer of the two lengths whatever it finds, so the time taken does not show
// how many leading characters were right. Missing characters count as zero, which is why unequal
// lengths set diff from the start; otherwise a trailing zero byte would go unnoticed.
bool SameSecret(std::string_view a, std::string_view b) {
    const std::size_t n = std::max(a.size(), b.size());
    unsigned diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? a[i] : 0;
        const unsigned char y = i < b.size() ? b[i] : 0;
        diff |= x ^ y;
    }
    return diff == 0;
}

}  // namespace

// Only logs: the asking client gets no answer, and the request does not count as a strike.
void NetServerHandler::OnInstantiateRequest(PlayerId sender,
                                            const InstantiateRequestMessage& request) {
    spdlog::info("refused object '{}' asked by player {}", request.templateName, sender);
}

void NetServerHandler::OnDestroyRequest(PlayerId sender, ViewId view) {
    spdlog::info("refused removal of view {} asked by player {}", view, sender);
}

struct NetServer::Impl {
    // Moves forward only. A closing peer stays in the map until Depart, but its messages are no
    // longer handled and nothing more is queued for it.
    enum class Phase { AwaitingLogin, Playing, Closing };

    // ENet's peer holds a plain pointer to this object, so it is allocated on its own and keeps
    // its address when the map grows. That pointer is cleared before the object is freed.
    struct Peer {
        ENetPeer* enet = nullptr;
        PlayerId id = 0;
        std::string address;
        Phase phase = Phase::AwaitingLogin;
        // Outlives the Playing phase, so that Depart knows whether a closing peer was counted as a
        // player and has to be reported as gone.
        bool loggedIn = false;
        Clock::time_point connectedAt;
        Batch reliable{kReliableChannel, kReliableBatchBytes};
        Batch states{kStateChannel, kStateBatchBytes};
        OutgoingLedger::Handle ledger = OutgoingLedger::Open();
        // Times of recent faults, oldest first, cut to the configured window on each new one.
        std::deque<Clock::time_point> strikes;
        // Raised by CreateView and lowered by RemoveView; the limit on views per player rests on
        // the two staying in step.
        std::size_t ownedViews = 0;
    };

    struct View {
        PlayerId owner = 0;
        // The encoded create message, kept so that showing the view to a further player needs no
        // new encoding.
        std::vector<std::uint8_t> creation;
        // Players who were sent the creation and not yet the removal; each is listed once.
        std::vector<PlayerId> shownTo;
    };

    NetServerConfig config;
    ENetHost* host = nullptr;
    std::uint16_t port = 0;
    const Clock::time_point epoch = Clock::now();
    // Also used up by connections that never log in. Ids count upwards and are not handed out
    // again when a peer leaves.
    PlayerId nextPlayer = 1;
    ViewId nextView = kFirstDynamicView;
    std::unordered_map<PlayerId, std::unique_ptr<Peer>> peers;
    std::unordered_map<ViewId, View> views;
    // Peers marked as closing whose clean-up is still to be done by Depart.
    std::vector<PlayerId> departures;
    std::size_t playerCount = 0;
    // One encoding buffer for all outgoing messages, cleared before each use. It may be read while
    // queueing to many players because a Close on the way only marks the peer and encodes nothing.
    std::vector<std::uint8_t> scratch;
    ServerTraffic traffic;
    // The count of refused datagrams belongs to the process, so the server remembers where it
    // stood and reports the difference.
    std::uint64_t rejectedSeen = RejectedDatagrams();
    LogLimiter budgetLog;
    HalfOpenPeers halfOpen;
    // Empty until Start has the configuration; Service and TakeTraffic use it without a test.
    std::optional<ConnectGate> gate;
    MemoryReturn memoryReturn;

    // Milliseconds since this object was made, cut to 32 bits, so the value wraps after about 49.7
    // days.
    std::uint32_t TimeMs() const {
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - epoch).count());
    }

    Peer* Find(PlayerId id) const {
        auto it = peers.find(id);
        return it == peers.end() ? nullptr : it->second.get();
    }
    // Finds the peer only if it may be sent messages, which leaves out those before login and
    // those closing.
    Peer* Playing(PlayerId id) const {
        Peer* peer = Find(id);
        return peer != nullptr && peer->phase == Phase::Playing ? peer : nullptr;
    }

    // What becomes of the messages still queued for a peer being closed.
    enum class Queued { Dropped, SentFirst };

    // The phase test makes a second call harmless and keeps a peer from being listed twice. The
    // peer object itself stays alive until Depart.
    void Close(Peer& peer, enet_uint32 code, Queued queued) {
        if (peer.phase == Phase::Closing) {
            return;
        }
        if (queued == Queued::SentFirst) {
            // The batches are not yet known to ENet, so they must be handed over before the
            // delayed disconnect, which waits for ENet's own queue to empty.
            peer.reliable.Ship(peer.enet, peer.ledger.get());
            peer.states.Ship(peer.enet, peer.ledger.get());
            enet_peer_disconnect_later(peer.enet, code);
        } else {
            enet_peer_disconnect(peer.enet, code);
        }
        // Later events for this ENet peer must not find the object, which may be freed before they
        // come.
        peer.enet->data = nullptr;
        peer.phase = Phase::Closing;
        departures.push_back(peer.id);
    }

    // Counts faults in a sliding window and may close the peer, so callers have to check the phase
    // before they go on with it. With a limit of 10, the first three in a window are logged one by
    // one and the tenth disconnects.
    void Strike(Peer& peer, std::string_view reason) {
        ++traffic.malformedPackets;
        const auto now = Clock::now();
        peer.strikes.push_back(now);
        while (!peer.strikes.empty() && now - peer.strikes.front() > config.malformedWindow) {
            peer.strikes.pop_front();
        }
        if (peer.strikes.size() <= kLoggedStrikes) {
            spdlog::warn("player {} ({}): {}", peer.id, peer.address, reason);
        }
        if (static_cast<int>(peer.strikes.size()) >= config.malformedLimit) {
            spdlog::warn("disconnecting player {} ({}): too many malformed packets", peer.id,
                         peer.address);
            Close(peer, static_cast<enet_uint32>(DisconnectReason::Disconnected), Queued::Dropped);
        }
    }

    // What waits to go to the peer, in its batches and in ENet's queues, stays within the bound;
    // a peer that does not keep up is let go instead of buffered for. False when it was.
    bool WithinBound(Peer& peer) {
        const std::size_t queued =
            peer.ledger->Bytes() + peer.reliable.Bytes() + peer.states.Bytes();
        // A peer that is already closing gives false without being counted or closed again.
        if (queued <= config.maxQueuedBytesPerPeer || peer.phase == Phase::Closing) {
            return peer.phase != Phase::Closing;
        }
        ++traffic.overfullPeers;
        spdlog::warn("disconnecting player {} ({}): {} bytes wait to be sent to it, more than {}",
                     peer.id, peer.address, queued, config.maxQueuedBytesPerPeer);
        Close(peer, static_cast<enet_uint32>(DisconnectReason::Disconnected), Queued::Dropped);
        return false;
    }

    // The failure travels as the disconnect code, from which the client tells a full server from
    // another refusal.
    void Refuse(Peer& peer, ConnectFailure failure, std::string_view why) {
        spdlog::info("refused login of {}: {}", peer.address, why);
        Close(peer, static_cast<enet_uint32>(failure), Queued::Dropped);
    }

    // The handler is asked last, so it sees only logins that passed the version, the password and
    // the player limit. Each refusal closes the peer and leaves playerCount as it was.
    void Login(NetServerHandler& handler, Peer& peer, const LoginMessage& login) {
        if (login.wireVersion != kWireVersion) {
            Refuse(peer, ConnectFailure::ConnectionFailed, "other wire version");
            return;
        }
        // With no password configured, whatever the client sent is accepted.
        if (!config.password.empty() && !SameSecret(login.password, config.password)) {
            Refuse(peer, ConnectFailure::ConnectionFailed, "wrong password");
            return;
        }
        if (playerCount >= config.maxPlayers) {
            Refuse(peer, ConnectFailure::LimitedPlayers, "server full");
            return;
        }
        const LoginVerdict verdict = handler.OnLogin({peer.id, peer.address, login.values});
        if (!verdict.accepted) {
            Refuse(peer, verdict.failure, "login values refused");
            return;
        }
        // Phase and welcome come before the callback: the handler may send to the new player at
        // once, which works only in the Playing phase, and those messages then follow the welcome
        // in the same batch.
        peer.phase = Phase::Playing;
        peer.loggedIn = true;
        ++playerCount;
        peer.reliable.Add(WelcomeMessage{peer.id, TimeMs()});
        handler.OnPlayerJoined(peer.id);
    }

    // Which views a peer may call procedures on; a stale view (already removed) is no fault.
    enum class Access { Allowed, Stale, Forged };
    // Static views are open to everyone who is logged in. On a view of the server, a player who is
    // not shown it gets Stale rather than Forged, because the view may have been hidden while the
    // call was on its way. A view of another player is Forged even when it is shown to the sender.
    Access RpcAccess(const Peer& peer, ViewId view) const {
        if (IsStaticView(view)) {
            return Access::Allowed;
        }
        auto it = views.find(view);
        if (it == views.end()) {
            return Access::Stale;
        }
        const View& v = it->second;
        if (v.owner == peer.id) {
            return Access::Allowed;
        }
        const bool shown =
            std::find(v.shownTo.begin(), v.shownTo.end(), peer.id) != v.shownTo.end();
        if (v.owner == kServerPlayer) {
            return shown ? Access::Allowed : Access::Stale;
        }
        return Access::Forged;
    }
    // Stricter than the rule for procedures, as only the owner passes. An unknown static id is
    // Forged, since no removal can explain it, while an unknown dynamic id may just have been
    // removed and is Stale.
    Access OwnerAccess(const Peer& peer, ViewId view) const {
        auto it = views.find(view);
        if (it == views.end()) {
            return IsStaticView(view) ? Access::Forged : Access::Stale;
        }
        return it->second.owner == peer.id ? Access::Allowed : Access::Forged;
    }

    // True when the message may go on; a forged one counts against the peer.
    bool Admit(Peer& peer, Access access, std::string_view forgery) {
        if (access == Access::Forged) {
            Strike(peer, forgery);
        }
        // A stale access is dropped without a strike, so a client is not punished for a message
        // that crossed a removal.
        return access == Access::Allowed;
    }

    // Before login, anything but a login is a fault. After it, messages that name a view pass an
    // access check first, while requests for new objects go to the handler unchecked, which has to
    // judge them itself.
    void Dispatch(NetServerHandler& handler, Peer& peer, const Message& message) {
        ++traffic.messagesIn;
        if (peer.phase == Phase::AwaitingLogin) {
            if (const auto* login = std::get_if<LoginMessage>(&message)) {
                Login(handler, peer, *login);
            } else {
                Strike(peer, "message before login");
            }
            return;
        }
        if (std::holds_alternative<LoginMessage>(message)) {
            Strike(peer, "second login");
        } else if (const auto* rpc = std::get_if<RpcMessage>(&message)) {
            if (Admit(peer, RpcAccess(peer, rpc->view), "procedure on a view of another player")) {
                handler.OnRpc(peer.id, *rpc);
            }
        } else if (const auto* state = std::get_if<StateMessage>(&message)) {
            if (Admit(peer, OwnerAccess(peer, state->view), "state on a view it does not own")) {
                handler.OnState(peer.id, *state);
            }
        } else if (const auto* request = std::get_if<InstantiateRequestMessage>(&message)) {
            handler.OnInstantiateRequest(peer.id, *request);
        } else if (const auto* destroy = std::get_if<DestroyRequestMessage>(&message)) {
            if (Admit(peer, OwnerAccess(peer, destroy->view),
                      "removal of a view it does not own")) {
                handler.OnDestroyRequest(peer.id, destroy->view);
            }
        } else if (const auto* time = std::get_if<TimeRequestMessage>(&message)) {
            // Echoes the client's own stamp, so the client can work out the round trip without
            // remembering its requests.
            peer.states.Add(TimeReplyMessage{time->clientTimeMs, TimeMs()});
        }
    }

    void HandleEvent(NetServerHandler& handler, ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // The peer exists from here on, with an id but without having logged in;
                // ExpireHandshakes closes it if the login does not come in time.
                auto peer = std::make_unique<Peer>();
                peer->enet = event.peer;
                peer->id = nextPlayer++;
                peer->address = AddressText(event.peer->address);
                peer->connectedAt = Clock::now();
                event.peer->data = peer.get();
                ConfigurePeer(event.peer, config.timeoutMs);
                DisableThrottle(event.peer);
                peers.emplace(peer->id, std::move(peer));
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                auto* peer = static_cast<Peer*>(event.peer->data);
                // The pointer is null once a peer was closed, so packets that still arrive for it
                // are just freed below.
                if (peer != nullptr && peer->phase != Phase::Closing) {
                    auto decoded = DecodePacket(
                        std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength),
                        Direction::ToServer);
                    if (!decoded) {
                        Strike(*peer, "malformed packet: " + decoded.Reason());
                    } else {
                        for (const Message& message : decoded.Value()) {
                            // An earlier message of the same packet may have closed the peer,
                            // through a strike, a refusal or the handler; the rest is then
                            // skipped.
                            if (peer->phase == Phase::Closing) {
                                break;
                            }
                            Dispatch(handler, *peer, message);
                        }
                    }
                }
                // ENet leaves the packet to the receiver of the event, so it is freed on each
                // path, handled or not.
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                auto* peer = static_cast<Peer*>(event.peer->data);
                // Null means that the server closed this peer itself and has already listed it.
                if (peer != nullptr) {
                    event.peer->data = nullptr;
                    peer->phase = Phase::Closing;
                    departures.push_back(peer->id);
                }
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    // Must not run while a caller still holds a peer, since this is where peers are freed. It
    // works by index and copies the id, because the list can grow and move during the loop.
    void Depart(NetServerHandler& handler) {
        // OnPlayerLeft may close further peers; those join the list and are handled here too.
        for (std::size_t i = 0; i < departures.size(); ++i) {
            const PlayerId id = departures[i];
            Peer* peer = Find(id);
            if (peer == nullptr) {
                continue;
            }
            if (peer->loggedIn) {
                // Cleared before the callback, so the handler already sees the lower player count.
                // The peer is still in the map then, and its address can still be asked for.
                peer->loggedIn = false;
                --playerCount;
                handler.OnPlayerLeft(id);
            }
            // Gathered first and removed afterwards, because RemoveView erases from the map that
            // this loop walks.
            std::vector<ViewId> owned;
            for (auto& [viewId, view] : views) {
                // Taken off the lists first, so no removal message is queued for the one who left.
                std::erase(view.shownTo, id);
                if (view.owner == id) {
                    owned.push_back(viewId);
                }
            }
            for (ViewId viewId : owned) {
                RemoveView(viewId);
            }
            // Comes last, as RemoveView still looks up the owner to lower its count of views.
            peers.erase(id);
            memoryReturn.NoteDeparture();
        }
        departures.clear();
    }

    // Covers both halves of a slow start with the same limit: connections that ENet never saw
    // acknowledged, which have no Peer yet, and connected peers that have not logged in.
    void ExpireHandshakes() {
        traffic.expiredHandshakes +=
            halfOpen.Expire(host, enet_time_get(), config.handshakeTimeoutMs);
        const auto limit = std::chrono::milliseconds(config.handshakeTimeoutMs);
        const auto now = Clock::now();
        for (auto& [id, peer] : peers) {
            if (peer->phase == Phase::AwaitingLogin && now - peer->connectedAt > limit) {
                ++traffic.expiredHandshakes;
                // Only marks and lists the peer, so the map is not changed while the loop walks
                // it.
                Refuse(*peer, ConnectFailure::ConnectionFailed, "no login in time");
            }
        }
    }

    // Silently skips a player who is gone or not playing, so callers need not check. The bound is
    // tested after adding, and the message that exceeds it closes the peer.
    void QueueReliable(PlayerId to, std::span<const std::uint8_t> bytes) {
        if (Peer* peer = Playing(to)) {
            peer->reliable.AddEncoded(bytes);
            ++traffic.messagesOut;
            WithinBound(*peer);
        }
    }

    void RemoveView(ViewId id) {
        auto it = views.find(id);
        if (it == views.end()) {
            return;
        }
        scratch.clear();
        Encode(RemoveMessage{id}, scratch);
        // A receiver that goes over its bound here is only marked, so the list stays unchanged
        // during the loop.
        for (PlayerId player : it->second.shownTo) {
            QueueReliable(player, scratch);
        }
        // Looks the owner up in whatever phase it is, so the count stays right for one that is
        // closing.
        if (Peer* owner = Find(it->second.owner)) {
            --owner->ownedViews;
        }
        views.erase(it);
    }
};

NetServer::NetServer() : impl_(std::make_unique<Impl>()) {}

// Peers not yet closing are told at once, and the flush sends what is left before the host goes.
// No handler is called, so players still connected are not reported as having left.
NetServer::~NetServer() {
    if (impl_->host != nullptr) {
        for (auto& [id, peer] : impl_->peers) {
            if (peer->phase != Impl::Phase::Closing) {
                enet_peer_disconnect_now(peer->enet,
                                         static_cast<enet_uint32>(DisconnectReason::Disconnected));
            }
        }
        enet_host_flush(impl_->host);
        enet_host_destroy(impl_->host);
    }
}

namespace {

// Zero means that ENet failed without a system error, which can be told apart only because Start
// clears errno beforehand.
std::string ListenFailure(int error) {
    switch (error) {
        case EADDRINUSE:
            return "address in use";
        case EADDRNOTAVAIL:
            return "no such local address";
        case EACCES:
            return "permission denied";
        case 0:
            return "could not set up the host";
        default:
            return std::strerror(error);
    }
}

}  // namespace

base::Result<std::unique_ptr<NetServer>> NetServer::Start(const NetServerConfig& config) {
    EnsureEnet();
    ENetAddress address{};
    if (enet_address_set_host(&address, config.bindAddress.c_str()) != 0) {
        return base::Error{"cannot resolve bind address '" + config.bindAddress + "'"};
    }
    address.port = config.port;
    // With maxPlayers at 100, ENet gets 132 slots, so up to 32 further connections can be told
    // that the server is full. ENet's highest peer id caps the sum.
    const std::size_t peerCount =
        std::min<std::size_t>(config.maxPlayers + kSparePeers, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    // Cleared so that an error left by an earlier call is not given as the reason.
    errno = 0;
    ENetHost* host = enet_host_create(&address, peerCount, kChannelCount, 0, 0);
    if (host == nullptr) {
        // ENet keeps the socket's errno; it says why, which the operator needs most.
        return base::Error{"cannot listen on " + config.bindAddress + ":" +
                           std::to_string(config.port) + ": " + ListenFailure(errno)};
    }
    ConfigureHost(host, config.peersPerAddress);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, config.socketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, config.socketBufferBytes);
    ENetAddress bound{};
    // Asks for the port really bound: with a configured port of 0 the system chooses one, and Port
    // must return that.
    enet_socket_get_address(host->socket, &bound);

    std::unique_ptr<NetServer> server(new NetServer());
    server->impl_->config = config;
    server->impl_->host = host;
    server->impl_->port = bound.port;
    // Built only now, as it needs the limits from the configuration; the window is handed over in
    // milliseconds.
    server->impl_->gate.emplace(
        config.connectsPerAddress,
        static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(config.connectWindow).count()),
        server->impl_->halfOpen);
    return server;
}

std::uint16_t NetServer::Port() const {
    return impl_->port;
}

// Blocks until the deadline, then handles arrivals for at most about the receive budget. Replies
// and broadcasts are only queued, so a Flush has to follow.
void NetServer::Service(NetServerHandler& handler, Clock::time_point deadline) {
    auto& d = *impl_;
    // Finishes peers closed since the last call, by Flush or by the application, before the wait
    // instead of after it.
    d.Depart(handler);
    // Arrivals wait in the socket buffer until the deadline and are then taken in one pass:
    // ENet walks its whole peer table on every service call that finds its queue empty, so
    // waking for each datagram would cost a walk per datagram. Answers leave at the tick's flush
    // either way, so this adds no latency.
    std::this_thread::sleep_until(deadline);
    // The socket is emptied each tick, so a flood costs only what its datagrams cost to drop;
    // past the budget the rest waits for the next tick and the game keeps its pace.
    Intake intake(d.host, Clock::now() + d.config.receiveBudget);
    ENetEvent event;
    {
        // Installed for the loop alone, so the gate sees the datagrams read by these service calls
        // on this thread.
        ScopedInterceptHook hook(d.host, *d.gate);
        while (intake.Next(event)) {
            d.HandleEvent(handler, event);
            // Run after each event, so the handler hears of a departure before it gets the next
            // message.
            d.Depart(handler);
        }
    }
    if (intake.End() == IntakeEnd::BudgetSpent && d.budgetLog.Allow()) {
        spdlog::warn("receive budget of {} ms spent; the rest of the arrivals wait a tick",
                     d.config.receiveBudget.count());
    }
    d.ExpireHandshakes();
    // Peers that were just refused for a late login are cleared in this same tick.
    d.Depart(handler);
    d.memoryReturn.MaybeTrim(Clock::now());
}

void NetServer::Flush() {
    auto& d = *impl_;
    for (auto& [id, peer] : d.peers) {
        // A closing peer had its batches shipped or given up in Close, so there is nothing left to
        // do for it.
        if (peer->phase == Impl::Phase::Closing ||
            (peer->reliable.Empty() && peer->states.Empty())) {
            continue;
        }
        // A peer ENet is already letting go of takes nothing; its departure follows.
        if (peer->enet->state != ENET_PEER_STATE_CONNECTED) {
            peer->reliable.Clear();
            peer->states.Clear();
            continue;
        }
        if (!d.WithinBound(*peer)) {
            continue;
        }
        // The result is kept while the second batch is tried, so both are offered to ENet before a
        // refusal closes the peer.
        const bool ok = peer->reliable.Ship(peer->enet, peer->ledger.get());
        if (!peer->states.Ship(peer->enet, peer->ledger.get()) || !ok) {
            spdlog::warn("disconnecting player {} ({}): the connection refused a packet", id,
                         peer->address);
            // Leaves the peer in the map, which keeps this loop valid; the next Service removes
            // it.
            d.Close(*peer, static_cast<enet_uint32>(DisconnectReason::Disconnected),
                    Impl::Queued::Dropped);
        }
    }
    enet_host_flush(d.host);
}

std::uint32_t NetServer::TimeMs() const {
    return impl_->TimeMs();
}

std::size_t NetServer::PlayerCount() const {
    return impl_->playerCount;
}

// Empty for an unknown player. It still answers inside OnPlayerLeft, as the peer is erased after
// that call.
std::string NetServer::AddressOf(PlayerId player) const {
    const auto* peer = impl_->Find(player);
    return peer != nullptr ? peer->address : std::string();
}

// Messages queued so far still go out. The handler is told at a later Depart, not during this
// call.
void NetServer::Disconnect(PlayerId player) {
    if (auto* peer = impl_->Find(player)) {
        impl_->Close(*peer, static_cast<enet_uint32>(DisconnectReason::Disconnected),
                     Impl::Queued::SentFirst);
    }
}

// Lets the application count faults of its own towards the same limit; ignored unless the player
// is playing.
void NetServer::Strike(PlayerId player, std::string_view reason) {
    if (auto* peer = impl_->Playing(player)) {
        impl_->Strike(*peer, reason);
    }
}

// Registers a view without telling anyone; ShowView sends it. Gives nothing when the owner is not
// playing or has reached its limit, or when the message breaks a wire limit.
std::optional<ViewId> NetServer::CreateView(PlayerId owner, std::string_view templateName,
                                            Values initialData) {
    auto& d = *impl_;
    Impl::Peer* peer = nullptr;
    if (owner != kServerPlayer) {
        peer = d.Playing(owner);
        if (peer == nullptr || peer->ownedViews >= kMaxViewsPerPlayer) {
            return std::nullopt;
        }
    }
    Impl::View view;
    view.owner = owner;
    const ViewId id = d.nextView;
    if (!Encode(CreateMessage{id, owner, std::string(templateName), std::move(initialData)},
                view.creation)) {
        return std::nullopt;
    }
    // Taken only once the encoding has succeeded, so a failed call changes neither the next id nor
    // the owner's count.
    ++d.nextView;
    if (peer != nullptr) {
        ++peer->ownedViews;
    }
    d.views.emplace(id, std::move(view));
    return id;
}

void NetServer::ShowView(ViewId id, PlayerId player) {
    auto& d = *impl_;
    auto it = d.views.find(id);
    if (it == d.views.end() || d.Playing(player) == nullptr) {
        return;
    }
    auto& shown = it->second.shownTo;
    // Showing a view twice must not send a second creation, and one removal must be enough to undo
    // it.
    if (std::find(shown.begin(), shown.end(), player) != shown.end()) {
        return;
    }
    shown.push_back(player);
    d.QueueReliable(player, it->second.creation);
}

void NetServer::HideView(ViewId id, PlayerId player) {
    auto& d = *impl_;
    auto it = d.views.find(id);
    if (it == d.views.end()) {
        return;
    }
    auto& shown = it->second.shownTo;
    auto pos = std::find(shown.begin(), shown.end(), player);
    // The removal goes only to a player who was sent the creation.
    if (pos == shown.end()) {
        return;
    }
    shown.erase(pos);
    d.scratch.clear();
    Encode(RemoveMessage{id}, d.scratch);
    d.QueueReliable(player, d.scratch);
}

void NetServer::RemoveView(ViewId id) {
    impl_->RemoveView(id);
}

void NetServer::SendRpc(PlayerId to, ViewId view, std::string_view name, const Values& args) {
    SendRpc(std::span<const PlayerId>(&to, 1), view, name, args);
}

// Encodes once and queues the same bytes for each receiver. A message that breaks a wire limit
// reaches nobody.
void NetServer::SendRpc(std::span<const PlayerId> to, ViewId view, std::string_view name,
                        const Values& args) {
    auto& d = *impl_;
    d.scratch.clear();
    if (!Encode(RpcMessage{view, std::string(name), args}, d.scratch)) {
        spdlog::error("procedure '{}' breaks a wire limit and was not sent", name);
        return;
    }
    for (PlayerId player : to) {
        d.QueueReliable(player, d.scratch);
    }
}

// Works like SendRpc but fills the batch for states, so the message travels on that channel. The
// bound applies here too, and a receiver that cannot keep up is closed.
void NetServer::RelayState(std::span<const PlayerId> to, const StateMessage& state) {
    auto& d = *impl_;
    d.scratch.clear();
    if (!Encode(state, d.scratch)) {
        return;
    }
    for (PlayerId player : to) {
        if (auto* peer = d.Playing(player)) {
            peer->states.AddEncoded(d.scratch);
            ++d.traffic.messagesOut;
            d.WithinBound(*peer);
        }
    }
}

// Returns what was counted since the last call and starts again from zero, so a single caller
// should collect it.
ServerTraffic NetServer::TakeTraffic() {
    auto& d = *impl_;
    ServerTraffic result = d.traffic;
    DrainTraffic(d.host, result.enet);
    const std::uint64_t rejected = RejectedDatagrams();
    // With 40 seen at the last call and 55 now, 15 are reported.
    result.rejectedDatagrams = rejected - d.rejectedSeen;
    const ConnectGateCounts gate = d.gate->TakeCounts();
    result.challengedConnects = gate.challenged;
    result.limitedConnects = gate.limited;
    // Half-open connections displaced by newer requests are added to those that ran out of time.
    result.expiredHandshakes += gate.displaced;
    d.rejectedSeen = rejected;
    d.traffic = {};
    return result;
}

}  // namespace netlib
