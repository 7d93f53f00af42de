/*
 * Runs the client's end of one connection: it connects, answers the server's challenge, logs in,
 * exchanges messages and tears everything down again. Poll drives all of this; it services ENet,
 * turns packets into events, answers a waiting challenge, runs the timers and ships what is
 * queued. The sending methods put messages into one of two batches, which leave at the next Flush
 * or Poll. Events that arise outside Poll wait in a second list until the next Poll hands them
 * out.
 */
#include "netlib/net_client.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <unordered_map>

#include "batch.h"
#include "connect_cookie.h"
#include "enet_support.h"
#include "netlib/wire.h"

namespace netlib {
namespace {

using Clock = std::chrono::steady_clock;

// Clock samples kept; the one with the shortest round trip gives the offset, as its half-way
// guess is the least wrong.
constexpr std::size_t kClockSamples = 8;
constexpr int kQuickTimeRequests = 5;
constexpr auto kQuickTimeInterval = std::chrono::milliseconds(100);
constexpr auto kTimeInterval = std::chrono::seconds(2);
// A server that keeps refusing the cookie it gave is not going to take this connection.
constexpr int kMaxChallenges = 3;

}  // namespace

// Between calls, host and peer are either both set or both null; the methods test host alone and
// then use peer, so a path that loses the peer must also tear down the host.
struct NetClient::Impl {
    // Connect leads to Connecting, ENet's connect event to LoggingIn, and the server's welcome to
    // Connected. Teardown returns to Idle from each of them.
    enum class Phase { Idle, Connecting, LoggingIn, Connected };

    // offsetMs is what has to be added to LocalMs to get the server's time.
    struct ClockSample {
        double roundTripMs;
        double offsetMs;
    };

    NetClientOptions options;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    ENetAddress serverAddress{};
    ChallengeCatcher challenges;
    int challengesAnswered = 0;
    Phase phase = Phase::Idle;
    // Set by Connect and again when ENet's connection stands; the login timeout counts from the
    // second.
    Clock::time_point phaseStarted;
    LoginMessage login;
    PlayerId player = 0;

    // Holds what Poll returns by reference, so its contents last until the next Poll clears them.
    std::vector<ClientEvent> events;
    // Connect and Disconnect put their events here, since the clear at the start of Poll would
    // wipe them from the other list.
    std::vector<ClientEvent> pendingEvents;
    Batch reliable{kReliableChannel, kReliableBatchBytes};
    Batch states{kStateChannel, kStateBatchBytes};
    // Follows the server's create and remove messages and is what Owns answers from.
    std::unordered_map<ViewId, PlayerId> viewOwners;

    const Clock::time_point epoch = Clock::now();
    std::deque<ClockSample> samples;
    double offsetMs = 0;
    // Mutable because reading the time, a const operation, has to remember the highest value given
    // out.
    mutable double lastTimeMs = 0;
    Clock::time_point nextTimeRequest;
    int timeRequestsSent = 0;

    TrafficStats traffic;

    double LocalMs() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - epoch).count();
    }
    // Gives 0 while idle without samples. Teardown leaves samples and offset alone, so once a time
    // reply has come the clock goes on running after the connection ends.
    double NetworkMs() const {
        if (phase == Phase::Idle && samples.empty()) {
            return 0;
        }
        // Never runs backwards when a better sample moves the offset a little.
        lastTimeMs = std::max(lastTimeMs, LocalMs() + offsetMs);
        return lastTimeMs;
    }

    // Does nothing harmful without a host and reports no event; that is left to the caller. The
    // counters live in the host, so they are drained before it is destroyed. Clearing the batches
    // keeps messages of this connection from reaching the next one.
    void Teardown() {
        if (host != nullptr) {
            DrainTraffic(host, traffic);
            enet_host_destroy(host);
        }
        host = nullptr;
        peer = nullptr;
        phase = Phase::Idle;
        player = 0;
        viewOwners.clear();
        reliable.Clear();
        states.Clear();
    }

    // Writes straight to events, so it belongs inside Poll, after the lists were swapped.
    void Fail(ConnectFailure kind) {
        Teardown();
        events.push_back(ConnectFailedEvent{kind});
    }

    // Takes the server's stamp as made half-way through the round trip. A request sent at local
    // 1000 and answered at 1080 with server time 5000 gives a round trip of 80, a server time of
    // 5040 now, and an offset of 3960.
    void AddClockSample(std::uint32_t clientMs, std::uint32_t serverMs) {
        const auto now = static_cast<std::uint32_t>(LocalMs());
        const double roundTrip = static_cast<std::uint32_t>(now - clientMs);
        // The subtraction is unsigned, so an echoed time ahead of the local clock becomes a huge
        // round trip and is dropped here as well.
        if (roundTrip > 10000) {
            return;
        }
        samples.push_back({roundTrip, serverMs + roundTrip / 2 - LocalMs()});
        if (samples.size() > kClockSamples) {
            samples.pop_front();
        }
        auto best = std::min_element(samples.begin(), samples.end(), [](auto& a, auto& b) {
            return a.roundTripMs < b.roundTripMs;
        });
        offsetMs = best->offsetMs;
    }

    void Handle(Message& message) {
        if (auto* welcome = std::get_if<WelcomeMessage>(&message)) {
            // A welcome counts only while a login is pending; a later one would reset the clock
            // and report a second connection.
            if (phase != Phase::LoggingIn) {
                return;
            }
            phase = Phase::Connected;
            player = welcome->player;
            // Samples of an earlier connection measure another clock, and the old highest time
            // would hold the new clock back if the server's time is lower.
            samples.clear();
            lastTimeMs = 0;
            // A first guess that ignores the welcome's travel time: server time 5000 at local 200
            // gives 4800. The time replies then replace it.
            offsetMs = welcome->serverTimeMs - LocalMs();
            timeRequestsSent = 0;
            // Already due, so RunTimers queues the first time request in this same Poll.
            nextTimeRequest = Clock::now();
            events.push_back(ConnectedEvent{player});
        } else if (auto* rpc = std::get_if<RpcMessage>(&message)) {
            events.push_back(std::move(*rpc));
        } else if (auto* create = std::get_if<CreateMessage>(&message)) {
            // Recorded before the application sees the event, so Owns is right by the time it
            // reacts.
            viewOwners[create->view] = create->owner;
            events.push_back(std::move(*create));
        } else if (auto* remove = std::get_if<RemoveMessage>(&message)) {
            viewOwners.erase(remove->view);
            events.push_back(*remove);
        } else if (auto* state = std::get_if<StateMessage>(&message)) {
            // The stamp goes from milliseconds to seconds, the unit that Time returns.
            events.push_back(
                StateEvent{state->view, state->sendTimeMs / 1000.0, std::move(state->values)});
        } else if (auto* reply = std::get_if<TimeReplyMessage>(&message)) {
            AddClockSample(reply->clientTimeMs, reply->serverTimeMs);
        }
    }

    void HandleEvent(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                phase = Phase::LoggingIn;
                phaseStarted = Clock::now();
                // Only queued here; the flush at the end of the same Poll sends it.
                reliable.Add(login);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                auto decoded = DecodePacket(
                    std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength),
                    Direction::ToClient);
                // Freed before the messages are handled, so nothing in them may point into the
                // packet.
                enet_packet_destroy(event.packet);
                // One undecodable packet is dropped whole, but the connection stays up.
                if (!decoded) {
                    spdlog::warn("dropped a malformed packet from the server: {}",
                                 decoded.Reason());
                    break;
                }
                for (Message& message : decoded.Value()) {
                    Handle(message);
                }
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                // This and the verdict below read the phase, so both must come before Teardown
                // sets it to Idle.
                const bool wasConnected = phase == Phase::Connected;
                // The server closes a connection it refuses with its verdict as the code; ENet's
                // own timeouts carry 0.
                const bool refused =
                    phase == Phase::LoggingIn &&
                    (event.data == static_cast<enet_uint32>(ConnectFailure::ConnectionFailed) ||
                     event.data == static_cast<enet_uint32>(ConnectFailure::LimitedPlayers));
                Teardown();
                if (wasConnected) {
                    // A code other than the two tested below is reported as a plain disconnect.
                    DisconnectReason reason = DisconnectReason::Disconnected;
                    if (event.data == static_cast<enet_uint32>(DisconnectReason::LostConnection)) {
                        reason = DisconnectReason::LostConnection;
                    } else if (event.data ==
                               static_cast<enet_uint32>(DisconnectReason::Redirecting)) {
                        reason = DisconnectReason::Redirecting;
                    }
                    events.push_back(DisconnectedEvent{reason});
                } else {
                    const bool full =
                        event.data == static_cast<enet_uint32>(ConnectFailure::LimitedPlayers);
                    events.push_back(ConnectFailedEvent{
                        full ? ConnectFailure::LimitedPlayers : ConnectFailure::ConnectionFailed,
                        refused ? ServerAnswer::Refused : ServerAnswer::None});
                }
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    // Asks again with the cookie of the server's challenge; ENet's connection starts afresh.
    void AnswerChallenge(std::uint32_t cookie) {
        // The count rises only while connecting. The fourth challenge of one Connect is ignored,
        // and the attempt is left to time out.
        if (phase != Phase::Connecting || ++challengesAnswered > kMaxChallenges) {
            return;
        }
        // The host has a single peer slot, so it must be freed before ENet can begin another
        // connection. A reset raises no event.
        enet_peer_reset(peer);
        peer = enet_host_connect(host, &serverAddress, kChannelCount, cookie);
        if (peer == nullptr) {
            Fail(ConnectFailure::ConnectionFailed);
            return;
        }
        StartConnecting();
    }

    // Timeout and connection id belong to the one ENet connection, so both are set again after
    // each new request. The flush sends the request now instead of at the next service call.
    void StartConnecting() {
        ConfigurePeer(peer, options.timeoutMs);
        challenges.Expect(serverAddress, peer->connectID);
        enet_host_flush(host);
    }

    void RunTimers() {
        const auto now = Clock::now();
        // ENet's own timeout does not cover this phase: a server that acknowledges packets but
        // never answers the login would keep the client waiting for good.
        if (phase == Phase::LoggingIn &&
            now - phaseStarted > std::chrono::milliseconds(options.timeoutMs)) {
            enet_peer_disconnect_now(peer,
                                     static_cast<enet_uint32>(DisconnectReason::Disconnected));
            Fail(ConnectFailure::ConnectionFailed);
            return;
        }
        if (phase == Phase::Connected && now >= nextTimeRequest) {
            states.Add(TimeRequestMessage{static_cast<std::uint32_t>(LocalMs())});
            ++timeRequestsSent;
            // The count was raised just above, so the first four requests are followed by a wait
            // of 100 ms and the fifth by one of 2 s.
            nextTimeRequest =
                now + (timeRequestsSent < kQuickTimeRequests ? kQuickTimeInterval : kTimeInterval);
        }
    }

    void Flush() {
        if (host == nullptr) {
            return;
        }
        // Only the server bounds its peers' queues; a client's ends with its connection.
        if (!reliable.Ship(peer, nullptr) || !states.Ship(peer, nullptr)) {
            spdlog::warn("the connection refused a packet");
        }
        enet_host_flush(host);
    }
};

NetClient::NetClient(NetClientOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    EnsureEnet();
}

// Sends what is still queued and a notice to the server; no event is made, as nobody can poll for
// it any more.
NetClient::~NetClient() {
    if (impl_->host != nullptr) {
        impl_->Flush();
        enet_peer_disconnect_now(impl_->peer,
                                 static_cast<enet_uint32>(DisconnectReason::Disconnected));
        impl_->Teardown();
    }
}

// Ends a running connection first, so its disconnect event comes before those of the new attempt.
// Failures are not returned but arrive as an event at the next Poll. Looking up the host name can
// block the caller.
void NetClient::Connect(std::string_view host, std::uint16_t port, std::string_view password,
                        Values loginValues) {
    Disconnect();
    auto& d = *impl_;
    LoginMessage login{kWireVersion, std::string(password), std::move(loginValues)};
    std::vector<std::uint8_t> probe;
    ENetAddress address{};
    const std::string hostName(host);
    // Encoding into probe only tests that the login fits the wire limits; the bytes are thrown
    // away and the message itself is queued once ENet has connected.
    if (!Encode(login, probe) || enet_address_set_host(&address, hostName.c_str()) != 0) {
        d.pendingEvents.push_back(ConnectFailedEvent{ConnectFailure::ConnectionFailed});
        return;
    }
    address.port = port;
    ENetAddress local{};
    local.host = ENET_HOST_ANY;
    if (!d.options.localAddress.empty() &&
        enet_address_set_host_ip(&local, d.options.localAddress.c_str()) != 0) {
        d.pendingEvents.push_back(ConnectFailedEvent{ConnectFailure::ConnectionFailed});
        return;
    }
    // A null address lets the system choose address and port; the two zeros set no bandwidth
    // limit.
    d.host =
        enet_host_create(d.options.localAddress.empty() ? nullptr : &local, 1, kChannelCount, 0, 0);
    if (d.host == nullptr) {
        spdlog::warn("could not open a client socket");
        d.pendingEvents.push_back(ConnectFailedEvent{ConnectFailure::ConnectionFailed});
        return;
    }
    ConfigureHost(d.host, 1);
    // The first request has no cookie yet; the server's challenge brings one.
    d.peer = enet_host_connect(d.host, &address, kChannelCount, 0);
    if (d.peer == nullptr) {
        // Destroys the new host too, since a host without a peer would break the other methods.
        d.Teardown();
        d.pendingEvents.push_back(ConnectFailedEvent{ConnectFailure::ConnectionFailed});
        return;
    }
    d.serverAddress = address;
    d.challengesAnswered = 0;
    d.login = std::move(login);
    d.phase = Impl::Phase::Connecting;
    d.phaseStarted = std::chrono::steady_clock::now();
    d.StartConnecting();
}

// An attempt that is still connecting or logging in ends without an event; only an established
// connection reports its end.
void NetClient::Disconnect() {
    auto& d = *impl_;
    if (d.host == nullptr) {
        return;
    }
    const bool wasConnected = d.phase == Impl::Phase::Connected;
    // Ships the queued messages first, as nothing can be sent after the disconnect.
    d.Flush();
    enet_peer_disconnect_now(d.peer, static_cast<enet_uint32>(DisconnectReason::Disconnected));
    enet_host_flush(d.host);
    d.Teardown();
    if (wasConnected) {
        d.pendingEvents.push_back(DisconnectedEvent{DisconnectReason::Disconnected});
    }
}

bool NetClient::IsConnected() const {
    return impl_->phase == Impl::Phase::Connected;
}

const std::vector<ClientEvent>& NetClient::Poll() {
    auto& d = *impl_;
    d.events.clear();
    d.events.swap(d.pendingEvents);
    ENetEvent event;
    if (d.host != nullptr) {
        // The hook sees datagrams from inside ENet's service call, so it has to be in place for
        // the whole loop.
        ScopedInterceptHook hook(d.host, d.challenges);
        // Handling a disconnect destroys the host, hence the test before each further service
        // call.
        while (d.host != nullptr && enet_host_service(d.host, &event, 0) > 0) {
            d.HandleEvent(event);
        }
    }
    if (d.host != nullptr) {
        // The cookie is used only after the loop, because answering resets the peer, which must
        // not happen in the middle of a service call.
        if (auto cookie = d.challenges.Take()) {
            d.AnswerChallenge(*cookie);
        }
    }
    if (d.host != nullptr) {
        d.RunTimers();
        d.Flush();
    }
    if (d.host != nullptr) {
        DrainTraffic(d.host, d.traffic);
    }
    return d.events;
}

void NetClient::Flush() {
    impl_->Flush();
}

// Queued means that the message fits and waits in the batch, not that it was sent or arrived.
SendResult NetClient::Rpc(ViewId view, std::string_view name, Values args) {
    if (!IsConnected()) {
        return SendResult::NotConnected;
    }
    return impl_->reliable.Add(RpcMessage{view, std::string(name), std::move(args)})
               ? SendResult::Queued
               : SendResult::InvalidMessage;
}

SendResult NetClient::Instantiate(std::string_view templateName, Values initialData) {
    if (!IsConnected()) {
        return SendResult::NotConnected;
    }
    return impl_->reliable.Add(
               InstantiateRequestMessage{std::string(templateName), std::move(initialData)})
               ? SendResult::Queued
               : SendResult::InvalidMessage;
}

// Only asks the server. The view stays owned here until the server's remove message arrives.
SendResult NetClient::Destroy(ViewId view) {
    if (!IsConnected()) {
        return SendResult::NotConnected;
    }
    if (!Owns(view)) {
        return SendResult::NotOwner;
    }
    return impl_->reliable.Add(DestroyRequestMessage{view}) ? SendResult::Queued
                                                            : SendResult::InvalidMessage;
}

SendResult NetClient::SendState(ViewId view, Values values) {
    if (!IsConnected()) {
        return SendResult::NotConnected;
    }
    if (!Owns(view)) {
        return SendResult::NotOwner;
    }
    // Stamped with the estimated server time, rounded to whole milliseconds.
    const auto sendTime = static_cast<std::uint32_t>(std::llround(impl_->NetworkMs()));
    return impl_->states.Add(StateMessage{view, sendTime, std::move(values)})
               ? SendResult::Queued
               : SendResult::InvalidMessage;
}

double NetClient::Time() const {
    return impl_->NetworkMs() / 1000.0;
}

PlayerId NetClient::LocalPlayerId() const {
    return impl_->player;
}

// The player id is 0 until the welcome, so the last test keeps a view recorded with owner 0 from
// passing as the client's own.
bool NetClient::Owns(ViewId view) const {
    auto it = impl_->viewOwners.find(view);
    return it != impl_->viewOwners.end() && it->second == impl_->player && impl_->player != 0;
}

TrafficStats NetClient::Stats() const {
    // Adds the live counters to a copy and leaves the host's own untouched, so repeated calls
    // count nothing twice.
    TrafficStats stats = impl_->traffic;
    if (impl_->host != nullptr) {
        AddTraffic(*impl_->host, stats);
    }
    return stats;
}

}  // namespace netlib
