/*
 * Fills rooms of a server with simulated players and measures how fast their traffic comes back.
 * RunLoad deals the bots to worker threads by room, waits until they stream, opens a measuring
 * window, then stops the workers and merges their figures into a report. The threads are steered
 * by the atomics in Shared; each worker alone touches its bots and its Counters until it is
 * joined. Latency comes from time stamps that the bots hide in their own messages and read again
 * on arrival.
 */
#include "load_run.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <deque>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "netlib/net_client.h"
#include "protocol/lobby_calls.h"
#include "protocol/match_calls.h"
#include "protocol/names.h"
#include "protocol/object_data.h"
#include "protocol/room_props.h"
#include "protocol/send.h"

namespace netcli {
namespace {

using Clock = std::chrono::steady_clock;
using netlib::Values;
namespace to_server = protocol::to_server;
namespace to_client = protocol::to_client;

// The microsecond stamp the load clients put after a one-letter prefix; none for other texts
// (a real client in the same room streams plain triggers).
std::optional<std::int64_t> Stamp(const std::string* text) {
    // "I1234567" gives 1234567. "I" is too short, "Idle" has no digits after its first letter, and
    // "I12x" stops before the end, so these three give none.
    std::int64_t value = 0;
    if (text == nullptr || text->size() < 2) {
        return std::nullopt;
    }
    const char* end = text->data() + text->size();
    auto [at, error] = std::from_chars(text->data() + 1, end, value);
    if (error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

// Sender and receiver are in the same process, so both ends of a measurement read the same clock
// and no clock comparison between machines is needed.
std::int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

// One per worker, written without locks and read by RunLoad after the join. Sent and received
// figures cover the measuring window; the failure counts cover the whole run.
struct Counters {
    std::uint64_t statesReceived = 0;
    std::uint64_t proceduresReceived = 0;
    std::uint64_t statesSent = 0;
    std::uint64_t proceduresSent = 0;
    std::uint64_t connectFailures = 0;
    std::uint64_t disconnects = 0;
    std::uint64_t refusals = 0;
    std::uint64_t sendFailures = 0;
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;
    // One sample per stamped arrival. 32 bits of microseconds reach about 71 minutes.
    std::vector<std::uint32_t> stateLatencyMicros;
    std::vector<std::uint32_t> roundTripMicros;

    std::uint64_t Errors() const { return connectFailures + disconnects + refusals + sendFailures; }
};

// `streaming` only counts up, once a bot gets its fighter, so it tells how many got that far and
// not how many still run.
struct Shared {
    std::atomic<int> streaming{0};
    std::atomic<bool> measuring{false};
    std::atomic<bool> stop{false};
};

struct RoomSlot {
    // 0 means that the room is not known yet; guests stay in the lobby until the creator has
    // written the id.
    std::int32_t id = 0;
};

// One simulated player, driven entirely by repeated calls of Step on its worker's thread. It moves
// through its phases as replies arrive, and nothing in it blocks, so one thread can run many.
class Bot {
public:
    // Keeps references to the slot and the options, so both must outlive the bot. The client is
    // made here, but nothing connects before Start.
    Bot(int index, RoomSlot& slot, bool creator, const LoadOptions& options)
        : index_(index),
          slot_(slot),
          creator_(creator),
          options_(options),
          name_("load" + std::to_string(index)) {
        netlib::NetClientOptions clientOptions;
        clientOptions.localAddress = LocalAddress(options.host, index, options.peersPerAddress);
        client_ = std::make_unique<netlib::NetClient>(clientOptions);
    }

    void Start() {
        protocol::LoginValues login;
        login.nickname = name_;
        login.userP = index_;
        client_->Connect(options_.host, options_.port, options_.password,
                         protocol::ToValues(login));
    }
    netlib::TrafficStats Traffic() const { return client_->Stats(); }
    void Stop() { client_->Disconnect(); }

    // One turn: handle what arrived, enter the room if it has become known, send what is due, then
    // flush once for all of it.
    void Step(Shared& shared, Counters& counters, std::mt19937& random) {
        // Read once, so everything in this turn is counted by the same rule. Relaxed order is
        // enough because the flag guards no other data.
        const bool measuring = shared.measuring.load(std::memory_order_relaxed);
        for (const auto& event : client_->Poll()) {
            Handle(event, shared, counters, measuring, random);
        }
        // A guest cannot ask for the room before the creator knows its id. The phase changes with
        // the request, so it is sent once.
        if (phase_ == Phase::Lobby && !creator_ && slot_.id != 0) {
            Send(protocol::kLobbyView, to_server::ConnectRoom{slot_.id, std::nullopt}, counters,
                 false);
            phase_ = Phase::Entering;
        }
        if (phase_ == Phase::Streaming) {
            Act(counters, measuring);
        }
        client_->Flush();
    }

private:
    // The order of a normal start, from left to right. Each reply is acted on only in the phase
    // that expects it, so a repeated one does not repeat the step.
    enum class Phase { Connecting, Lobby, Entering, Joining, Respawning, Streaming, Failed };

    // The reason is a pointer to the counter to raise. A bot already failed is not counted again,
    // so a refusal followed by a disconnect is one refusal.
    void Fail(Counters& counters, std::uint64_t Counters::*reason) {
        if (phase_ != Phase::Failed) {
            ++(counters.*reason);
        }
        phase_ = Phase::Failed;
    }

    // A send that is not queued counts as a failure at any time; a queued one is counted only in
    // the window. Setup steps pass false and so stay out of the rate.
    template <protocol::ProcedureCall Call>
    void Send(netlib::ViewId view, const Call& call, Counters& counters, bool measuring) {
        if (protocol::Send(*client_, view, call) != netlib::SendResult::Queued) {
            ++counters.sendFailures;
        } else if (measuring) {
            ++counters.proceduresSent;
        }
    }

    void Handle(const netlib::ClientEvent& event, Shared& shared, Counters& counters,
                bool measuring, std::mt19937& random) {
        const auto now = Clock::now();
        if (std::holds_alternative<netlib::ConnectFailedEvent>(event)) {
            Fail(counters, &Counters::connectFailures);
        } else if (std::holds_alternative<netlib::DisconnectedEvent>(event)) {
            Fail(counters, &Counters::disconnects);
        } else if (const auto* state = std::get_if<netlib::StateEvent>(&event)) {
            // Arrivals outside the window are dropped before decoding, which keeps setup traffic
            // out of the figures.
            if (!measuring) {
                return;
            }
            ++counters.statesReceived;
            auto record = protocol::FromValues<protocol::FighterState>(state->values);
            // The stamp travels in the animation text. States of other clients count as received
            // but give no latency sample.
            if (auto sent = Stamp(record ? &record.Value().animation : nullptr)) {
                // Held at 0 or above, since a negative difference would turn into a huge unsigned
                // number.
                counters.stateLatencyMicros.push_back(
                    static_cast<std::uint32_t>(std::max<std::int64_t>(0, NowMicros() - *sent)));
            }
        } else if (const auto* created = std::get_if<netlib::ViewCreatedEvent>(&event)) {
            if (created->templateName == protocol::kRoomTemplate) {
                roomView_ = created->view;
            } else if (created->templateName == protocol::kFighterTemplate &&
                       created->owner == client_->LocalPlayerId() && phase_ == Phase::Respawning) {
                // Fighters of the whole room are announced to each member, so the owner is
                // compared first; only the bot's own fighter starts the streaming.
                fighter_ = created->view;
                phase_ = Phase::Streaming;
                shared.streaming.fetch_add(1);
                const auto period = StatePeriod();
                // Starts at a random point within one period, up to 50 ms at 20 Hz, so that the
                // bots do not all send at the same moment. The procedures are spread over their
                // first second in the same way.
                nextState_ = now + std::chrono::duration_cast<Clock::duration>(
                                       period * std::uniform_real_distribution<>(0, 1)(random));
                nextProcedure_ = now + std::chrono::milliseconds(
                                           std::uniform_int_distribution<>(0, 999)(random));
            }
        } else if (const auto* rpc = std::get_if<netlib::RpcEvent>(&event)) {
            HandleRpc(*rpc, counters, measuring);
        } else if (std::holds_alternative<netlib::ConnectedEvent>(event)) {
            phase_ = Phase::Lobby;
            // The creator asks for its room at once; a guest stays in the lobby until Step finds
            // the id in the slot.
            if (creator_) {
                Send(protocol::kLobbyView, Creation(options_.room, name_), counters, false);
                phase_ = Phase::Entering;
            }
        }
    }

    void HandleRpc(const netlib::RpcEvent& rpc, Counters& counters, bool measuring) {
        if (measuring && phase_ == Phase::Streaming) {
            ++counters.proceduresReceived;
        }
        if (rpc.name == protocol::NameOf<to_client::Error>) {
            Fail(counters, &Counters::refusals);
        } else if (rpc.name == protocol::NameOf<to_client::ConnectedToRoom> &&
                   phase_ == Phase::Entering) {
            auto entered = protocol::DecodeCall<to_client::ConnectedToRoom>(rpc.args);
            if (creator_ && entered) {
                auto room = protocol::ParseRoomRecord(entered.Value().roomRecord);
                // A record that cannot be read leaves the id at 0. The guests then keep waiting
                // and show up as not streaming.
                slot_.id = room ? room.Value().groupID : 0;
            }
            Send(protocol::kLobbyView, to_server::JoinPlayerToGroup{}, counters, false);
            phase_ = Phase::Joining;
        } else if (rpc.name == protocol::NameOf<to_client::PlayerJoinedGroup> &&
                   phase_ == Phase::Joining) {
            // Sent on the room's view, which must have been announced by a ViewCreatedEvent before
            // this reply.
            Send(roomView_,
                 to_server::RespawPlayer{R"({"data":"","characterTransformation":0,)"
                                         R"("characterSkin":0,"nicknameColor":0})",
                                         "[]", 0, 0},
                 counters, false);
            phase_ = Phase::Respawning;
        } else if (!measuring) {
            // What follows only takes round-trip samples, so outside the window it is skipped.
            return;
        } else if (auto chat = protocol::DecodeCall<to_client::UpdateChat>(rpc)) {
            auto sent = Stamp(&chat.Value().message);
            // Chat reaches the bot from others in the room too; only its own line coming back
            // makes a round trip.
            if (chat.Value().name == name_ && sent) {
                RoundTrip(*sent, counters);
            }
        } else if (rpc.name == protocol::NameOf<to_client::OnRequestTransformation> &&
                   rpc.view == fighter_ && !transformations_.empty()) {
            RoundTrip(transformations_.front(), counters);
            transformations_.pop_front();
        }
    }

    void RoundTrip(std::int64_t sentMicros, Counters& counters) {
        counters.roundTripMicros.push_back(
            static_cast<std::uint32_t>(std::max<std::int64_t>(0, NowMicros() - sentMicros)));
    }

    std::chrono::duration<double> StatePeriod() const {
        return std::chrono::duration<double>(1.0 / options_.rate);
    }

    // Sends at most one state and one procedure per turn, both timed by due times and not by
    // counting turns.
    void Act(Counters& counters, bool measuring) {
        const auto now = Clock::now();
        if (now >= nextState_) {
            // Moves a little with each state. At 20 Hz, the 4 s between two turns give 80 states,
            // a stretch of about 4.0 one way and then back.
            x_ += 0.05f * direction_;
            const protocol::FighterState state{
                {x_, 1.0f, 0}, {}, "I" + std::to_string(NowMicros()), 1.0f};
            if (client_->SendState(fighter_, protocol::ToValues(state)) !=
                netlib::SendResult::Queued) {
                ++counters.sendFailures;
            } else if (measuring) {
                ++counters.statesSent;
            }
            // Steps from the due time to keep the rate. After a longer stall the missed states are
            // skipped, not sent in a burst: at 20 Hz, a state due at 100 ms but sent at 170 ms
            // would put the next at 150 ms, so it is moved to 220 ms.
            nextState_ += std::chrono::duration_cast<Clock::duration>(StatePeriod());
            if (nextState_ < now) {
                nextState_ = now + std::chrono::duration_cast<Clock::duration>(StatePeriod());
            }
        }
        if (now >= nextProcedure_) {
            // One reliable procedure a second: turn, fire, chat, transform, in turn.
            switch (turn_++ % 4) {
                case 0:
                    direction_ = -direction_;
                    Send(fighter_, to_server::Flip{static_cast<std::int32_t>(direction_)}, counters,
                         measuring);
                    break;
                case 1:
                    Send(fighter_, to_server::NetworkSpecial{5.0f, 1}, counters, measuring);
                    break;
                case 2:
                    Send(roomView_, to_server::UpdateChat{"t" + std::to_string(NowMicros())},
                         counters, measuring);
                    break;
                default:
                    transformations_.push_back(NowMicros());
                    // turn_ has already been raised here: it is 4 the first time, 4 / 4 = 1 is odd
                    // and sends false; at 8 the result is 2 and sends true, and so on in turn.
                    Send(fighter_, to_server::UpdateTransformation{(turn_ / 4) % 2 == 0}, counters,
                         measuring);
                    break;
            }
            nextProcedure_ += std::chrono::seconds(1);
        }
    }

    int index_;
    RoomSlot& slot_;
    bool creator_;
    const LoadOptions& options_;
    std::string name_;
    std::unique_ptr<netlib::NetClient> client_;
    Phase phase_ = Phase::Connecting;
    netlib::ViewId roomView_ = 0;
    netlib::ViewId fighter_ = 0;
    Clock::time_point nextState_;
    Clock::time_point nextProcedure_;
    int turn_ = 0;
    float x_ = 0;
    float direction_ = 1;
    std::deque<std::int64_t> transformations_;
};

// One thread's share: whole rooms, so a room's creator and its guests share their room slot
// without locks.
void RunWorker(std::vector<std::unique_ptr<Bot>>& bots, Shared& shared, Counters& counters,
               unsigned seed) {
    // A fixed seed per thread repeats the same sequence of random numbers from run to run.
    std::mt19937 random(seed);
    for (auto& bot : bots) {
        bot->Start();
        bot->Step(shared, counters, random);
    }
    bool wasMeasuring = false;
    // Adds up the clients' own totals since they connected; the bytes of the window are the
    // difference of two such sums.
    auto traffic = [&] {
        netlib::TrafficStats sum;
        for (const auto& bot : bots) {
            const auto t = bot->Traffic();
            sum.bytesReceived += t.bytesReceived;
            sum.bytesSent += t.bytesSent;
        }
        return sum;
    };
    netlib::TrafficStats atStart;
    while (!shared.stop.load()) {
        const bool measuring = shared.measuring.load();
        // The worker takes the starting sum itself when it first sees the flag, so the clients are
        // not read from another thread.
        if (measuring && !wasMeasuring) {
            atStart = traffic();
            wasMeasuring = true;
        }
        for (auto& bot : bots) {
            bot->Step(shared, counters, random);
        }
        // Gives the processor away between rounds. An arrival can wait this long before it is
        // read, and that wait is part of the measured latency.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Taken before the bots disconnect, so the traffic of leaving is not counted.
    const auto atEnd = traffic();
    counters.bytesIn = atEnd.bytesReceived - atStart.bytesReceived;
    counters.bytesOut = atEnd.bytesSent - atStart.bytesSent;
    for (auto& bot : bots) {
        bot->Stop();
    }
}

// CPU seconds (user + system) a process has used, from /proc; negative when unreadable.
double ProcessCpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses, which may itself hold spaces or
    // parentheses, so the fields are counted from the last closing one.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    // Skips the parenthesis and the space after it, so f[0] is the third field of the line and
    // f[11] and f[12] are the 14th and 15th, user and system time. They are in clock ticks: 250
    // and 50 at 100 ticks/s make 3.0 s.
    std::istringstream fields(text.substr(close + 2));
    const std::vector<std::string> f{std::istream_iterator<std::string>(fields),
                                     std::istream_iterator<std::string>()};
    if (f.size() < 13) {
        return -1;
    }
    return (std::stod(f[11]) + std::stod(f[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double OwnCpuSeconds() {
    rusage usage{};
    // Covers all threads of this process, so the share of one core printed later can exceed 100%.
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Percentile(std::vector<std::uint32_t>& samples, double p) {
    if (samples.empty()) {
        return 0;
    }
    // The rank is rounded down: for 200 samples p99 is 0.99 * 199 = 197.01, index 197. With p =
    // 1.0 it is the last one, the maximum. The samples are reordered in place, which does not
    // matter to later calls, and microseconds become milliseconds.
    const auto k = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(k),
                     samples.end());
    return samples[k] / 1000.0;
}

}  // namespace

int RunLoad(const LoadOptions& requested, std::ostream& out) {
    LoadOptions options = requested;
    // Rounded up so that the fullest room has space: 10 clients in 4 rooms give 13 / 4 = 3. The
    // number of rooms must not be 0.
    options.room.maxPlayers = (options.clients + options.rooms - 1) / options.rooms;
    // A room stays on one thread, so more threads than rooms would have nothing to do.
    const int threads = std::max(1, std::min(options.threads, options.rooms));
    std::vector<RoomSlot> slots(static_cast<std::size_t>(options.rooms));
    std::vector<std::vector<std::unique_ptr<Bot>>> shares(static_cast<std::size_t>(threads));
    std::vector<int> roomSize(slots.size(), 0);
    for (int i = 0; i < options.clients; ++i) {
        const int room = i % options.rooms;
        // The first client dealt to a room creates it, and it also comes before its guests in the
        // worker's list.
        const bool creator = roomSize[room]++ == 0;
        // Chosen by room and not by client, which keeps a room together: with 5 rooms and 2
        // threads, the first thread gets rooms 0, 2 and 4.
        shares[room % threads].push_back(std::make_unique<Bot>(i, slots[room], creator, options));
    }
    Shared shared;
    std::vector<Counters> counters(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        // std::thread copies its arguments, so the shared objects go in as references. The vectors
        // behind them must keep their size until the join.
        workers.emplace_back(RunWorker, std::ref(shares[t]), std::ref(shared),
                             std::ref(counters[t]), 1234u + static_cast<unsigned>(t));
    }

    const auto setupEnd = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.setupSeconds));
    // Running out of setup time does not end the run; it is measured with the bots that made it,
    // and the others count as errors at the end.
    while (shared.streaming.load() < options.clients && Clock::now() < setupEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int streaming = shared.streaming.load();
    // Let the last fighters' creations settle before counting.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The processor times are read right at the edges of the window, so setup and shutdown stay
    // out of them.
    const double serverCpuStart = options.serverPid > 0 ? ProcessCpuSeconds(options.serverPid) : -1;
    const double ownCpuStart = OwnCpuSeconds();
    const auto windowStart = Clock::now();
    shared.measuring.store(true);
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    shared.measuring.store(false);
    // The sleep may last longer than asked, so rates are divided by the time that really passed.
    const double window = std::chrono::duration<double>(Clock::now() - windowStart).count();
    const double serverCpuEnd = options.serverPid > 0 ? ProcessCpuSeconds(options.serverPid) : -1;
    const double ownCpu = OwnCpuSeconds() - ownCpuStart;
    shared.stop.store(true);
    // The workers' counters are plain numbers, so they may be read only after the join.
    for (auto& w : workers) {
        w.join();
    }

    Counters total;
    for (auto& c : counters) {
        total.statesReceived += c.statesReceived;
        total.proceduresReceived += c.proceduresReceived;
        total.statesSent += c.statesSent;
        total.proceduresSent += c.proceduresSent;
        total.connectFailures += c.connectFailures;
        total.disconnects += c.disconnects;
        total.refusals += c.refusals;
        total.sendFailures += c.sendFailures;
        total.bytesIn += c.bytesIn;
        total.bytesOut += c.bytesOut;
        total.stateLatencyMicros.insert(total.stateLatencyMicros.end(),
                                        c.stateLatencyMicros.begin(), c.stateLatencyMicros.end());
        total.roundTripMicros.insert(total.roundTripMicros.end(), c.roundTripMicros.begin(),
                                     c.roundTripMicros.end());
    }
    const double perRoom = static_cast<double>(options.clients) / options.rooms;
    // A state goes to everyone in the room but its sender: 40 streaming clients at 20 Hz in rooms
    // of 10 give 40 * 20 * 9 = 7200/s. The average room size is used, so the figure is exact when
    // the clients divide evenly.
    const double expectedStates = streaming * options.rate * (perRoom - 1);
    const std::uint64_t missing = static_cast<std::uint64_t>(options.clients - streaming);

    out << std::fixed << std::setprecision(1);
    out << "load: " << options.clients << " clients in " << options.rooms << " rooms, "
        << options.rate << " Hz, " << window << " s measured, " << threads << " threads\n";
    out << "  streaming clients:       " << streaming << "/" << options.clients << "\n";
    out << "  states sent:             " << total.statesSent / window << "/s\n";
    out << "  states delivered:        " << total.statesReceived / window << "/s (expected "
        << expectedStates << "/s)\n";
    out << "  procedures sent:         " << total.proceduresSent / window << "/s\n";
    out << "  procedures delivered:    " << total.proceduresReceived / window << "/s\n";
    out << std::setprecision(2);
    out << "  state latency (ms):      p50 " << Percentile(total.stateLatencyMicros, 0.5)
        << ", p99 " << Percentile(total.stateLatencyMicros, 0.99) << ", max "
        << Percentile(total.stateLatencyMicros, 1.0) << "\n";
    out << "  procedure round trip (ms): p50 " << Percentile(total.roundTripMicros, 0.5) << ", p99 "
        << Percentile(total.roundTripMicros, 0.99) << " (" << total.roundTripMicros.size()
        << " samples)\n";
    out << std::setprecision(0);
    out << "  bytes per client per second: in " << total.bytesIn / window / options.clients
        << ", out " << total.bytesOut / window / options.clients << "\n";
    out << "  errors: " << total.Errors() + missing << " (connect failures "
        << total.connectFailures << ", disconnects " << total.disconnects << ", refusals "
        << total.refusals << ", send failures " << total.sendFailures << ", not streaming "
        << missing << ")\n";
    out << std::setprecision(1);
    out << "  load tool CPU:           " << 100 * ownCpu / window << "% of one core\n";
    // Left out when no process was given or one of the two readings failed.
    if (serverCpuStart >= 0 && serverCpuEnd >= 0) {
        const double cpu = serverCpuEnd - serverCpuStart;
        // The divisor is at least 1, so a window without a delivered state does not divide by
        // zero.
        out << "  server CPU:              " << 100 * cpu / window << "% of one core, "
            << std::setprecision(2) << 1e6 * cpu / std::max<double>(1, total.statesReceived)
            << " us per delivered state\n";
    }
    // Gives 0 only if nothing failed and all clients reached streaming, so a script can use it as
    // a pass mark; latency plays no part in it.
    return total.Errors() + missing == 0 ? 0 : 1;
}

}  // namespace netcli
