// skyfray-netsim between two sockets of the test: what arrives, how late, from whom.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "netsim_run.h"
#include "udp_socket.h"

namespace netsim_test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint32_t kLoopback = 0x7f000001;

// Port 0 makes the system choose a free port, so tests never compete for a fixed one; PortOf reads
// back which it was.
netsim::UdpSocket Loopback() {
    return netsim::UdpSocket::Bind({kLoopback, 0}).Value();
}
std::uint16_t PortOf(const netsim::UdpSocket& socket) {
    return socket.LocalEndpoint().Value().port;
}

// A datagram of the exchange: its number and when it was sent (steady clock, shared by the
// test's two sockets).
struct Stamp {
    std::uint32_t number = 0;
    std::int64_t sentNanos = 0;
};
// Takes the time when called, so it belongs directly in the Send call; any work in between would
// count as delay. The struct is copied as raw memory, which works because the same program reads
// it back.
std::array<std::byte, sizeof(Stamp)> Encode(std::uint32_t number) {
    const Stamp stamp{number, Clock::now().time_since_epoch().count()};
    std::array<std::byte, sizeof(Stamp)> bytes;
    std::memcpy(bytes.data(), &stamp, sizeof stamp);
    return bytes;
}
// Fills stamp as well as returning the delay, so the number may be read only after this call. The
// clock's count is taken as nanoseconds: a difference of 30,000,000 gives 30 ms.
double MillisecondsSince(const std::byte* bytes, Stamp& stamp) {
    std::memcpy(&stamp, bytes, sizeof stamp);
    return static_cast<double>(Clock::now().time_since_epoch().count() - stamp.sentNanos) / 1e6;
}

// One-way delays by datagram number, each direction, and in the order they arrived.
struct Exchange {
    std::map<std::uint32_t, double> upMs;
    std::map<std::uint32_t, double> downMs;
    std::vector<std::uint32_t> upOrder;
    std::size_t sent = 0;
    // The base for losses on the way down, since only a datagram that reached the server is
    // echoed.
    std::size_t echoed = 0;
};

// A client sends `count` numbered datagrams through the relay, `gap` apart; the server socket
// echoes each with a fresh stamp. Ends once nothing came for `quiet`.
Exchange RunExchange(std::uint16_t relayPort, netsim::UdpSocket& server, std::size_t count,
                     std::chrono::microseconds gap, std::chrono::milliseconds quiet = 500ms) {
    // A new socket per exchange, so the relay sees exactly one client address.
    netsim::UdpSocket client = Loopback();
    const netsim::Endpoint relay{kLoopback, relayPort};
    Exchange exchange;
    std::array<std::byte, 64> buffer;
    auto nextSend = Clock::now();
    auto lastActivity = Clock::now();
    // Runs through two phases: while datagrams remain it sends on schedule, then it goes on
    // receiving until nothing has come for quiet. That span must exceed the longest delay in use,
    // or late datagrams would be taken for lost.
    while (exchange.sent < count || Clock::now() - lastActivity < quiet) {
        if (exchange.sent < count && Clock::now() >= nextSend) {
            EXPECT_TRUE(client.Send(Encode(static_cast<std::uint32_t>(exchange.sent)), relay));
            ++exchange.sent;
            // Advances from the planned time rather than from now, so a late wake-up is made up
            // for and the average rate holds. At 500 us, 3000 datagrams take about 1.5 s.
            nextSend += gap;
            lastActivity = Clock::now();
        }
        pollfd sockets[] = {{server.Descriptor(), POLLIN, 0}, {client.Descriptor(), POLLIN, 0}};
        const auto until = exchange.sent < count ? nextSend : lastActivity + quiet;
        // Rounds up because poll counts whole milliseconds: rounding down would turn the last
        // fraction into a wait of 0 and spin. Sends that fall due meanwhile go out one per pass,
        // without waiting.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        // A deadline already past gives a negative wait, which poll would take as waiting forever,
        // hence the floor of 0.
        poll(sockets, 2, static_cast<int>(std::max<std::int64_t>(0, wait.count())));
        // Each stamp's delay goes into `delays`; `then` sees its number and sender.
        const auto drain = [&](netsim::UdpSocket& socket, std::map<std::uint32_t, double>& delays,
                               const auto& then) {
            // Reads until the socket has nothing left: an empty optional means no datagram is
            // waiting, and an error ends the loop as well.
            while (auto got = socket.Receive(buffer)) {
                if (!got->has_value()) {
                    return;
                }
                Stamp stamp;
                const double ms = MillisecondsSince(buffer.data(), stamp);
                // emplace refuses a number that is already there, which is how a datagram
                // delivered twice is noticed.
                EXPECT_TRUE(delays.emplace(stamp.number, ms).second) << "a duplicate";
                lastActivity = Clock::now();
                then(stamp.number, (*got)->from);
            }
        };
        drain(server, exchange.upMs, [&](std::uint32_t number, const netsim::Endpoint& from) {
            exchange.upOrder.push_back(number);
            // The echo keeps the number but carries a new time, so the way down is measured by
            // itself. It goes to the sender the server saw, which is the relay's port for this
            // client.
            EXPECT_TRUE(server.Send(Encode(number), from));
            ++exchange.echoed;
        });
        drain(client, exchange.downMs, [](std::uint32_t, const netsim::Endpoint&) {});
    }
    return exchange;
}

// Takes the value at position q * (n - 1), rounded down: for 2700 delays and q = 0.1 that is
// 269.9, so index 269. An empty map gives 0, which fails the lower bounds in the test instead of
// reading past the end.
double Percentile(const std::map<std::uint32_t, double>& delays, double q) {
    std::vector<double> values;
    for (const auto& [number, ms] : delays) {
        values.push_back(ms);
    }
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[static_cast<std::size_t>(q * double(values.size() - 1))];
}

// Reduces an exchange to which datagrams arrived, because their delays differ between runs even
// when the losses are the same.
std::set<std::uint32_t> Numbers(const std::map<std::uint32_t, double>& delays) {
    std::set<std::uint32_t> numbers;
    for (const auto& [number, ms] : delays) {
        numbers.insert(number);
    }
    return numbers;
}

TEST(NetsimRelay, DelaysAndLossesFollowTheSettingsEachWay) {
    netsim::UdpSocket server = Loopback();
    NetsimRun relay(PortOf(server),
                    {"--delay", "30", "--jitter", "10", "--loss", "0.1", "--seed", "7"});
    ASSERT_NE(relay.Port(), 0) << relay.Log();
    const Exchange exchange = RunExchange(relay.Port(), server, 3000, 500us);
    // The exchange has ended with a quiet spell, so no datagram is still held back when the relay
    // stops and its counters can match the sockets exactly.
    const auto counts = relay.Stop();
    ASSERT_TRUE(counts) << counts.Reason();

    // Losses: 10 % each way; three per cent either side is more than five standard deviations.
    const double upDelivered = double(exchange.upMs.size()) / double(exchange.sent);
    // Measured against the echoes: of 3000 sent about 2700 reach the server, and about 2430 of
    // those come back.
    const double downDelivered = double(exchange.downMs.size()) / double(exchange.echoed);
    EXPECT_NEAR(upDelivered, 0.9, 0.03);
    EXPECT_NEAR(downDelivered, 0.9, 0.03);

    // Delays: uniform in 20..40 ms. Nothing may come early; lateness beyond that is the
    // machine's, so the upper bounds leave room for a loaded host.
    for (const auto* delays : {&exchange.upMs, &exchange.downMs}) {
        const std::string way = delays == &exchange.upMs ? "to server" : "to client";
        EXPECT_GE(Percentile(*delays, 0), 19.9) << way;
        // For a uniform spread over 20..40 ms the 10th percentile is 22, the median 30 and the
        // 90th percentile 38.
        EXPECT_NEAR(Percentile(*delays, 0.1), 22, 1.9) << way;
        EXPECT_NEAR(Percentile(*delays, 0.5), 30, 5) << way;
        EXPECT_GE(Percentile(*delays, 0.9), 37) << way;
        EXPECT_LE(Percentile(*delays, 0.9), 48) << way;
        // Ideally 38 - 22 = 16 ms. A host that is late by a constant amount shifts both
        // percentiles and leaves the difference alone, so this shows the jitter itself.
        EXPECT_GE(Percentile(*delays, 0.9) - Percentile(*delays, 0.1), 12)
            << way << ": the jitter spread";
    }
    // Jitter wider than the gap between datagrams reorders them.
    EXPECT_FALSE(std::is_sorted(exchange.upOrder.begin(), exchange.upOrder.end()));

    // What the relay counted is what the sockets saw.
    EXPECT_EQ(counts->toServer.relayed, exchange.upMs.size());
    // Relayed and dropped must add up to everything sent, so a datagram that vanished without
    // being counted fails here.
    EXPECT_EQ(counts->toServer.relayed + counts->toServer.dropped, exchange.sent);
    EXPECT_EQ(counts->toClient.relayed, exchange.downMs.size());
    EXPECT_EQ(counts->toClient.relayed + counts->toClient.dropped, exchange.echoed);
    EXPECT_EQ(counts->toServer.unsent + counts->toClient.unsent, 0u);
    EXPECT_EQ(counts->clients, 1u);
}

// Starts a new relay for each run, so every run begins from its seed. Two runs with seed 5 must
// lose the same numbers in both directions, and seed 6 must lose others.
TEST(NetsimRelay, TheSameSeedLosesTheSameDatagrams) {
    netsim::UdpSocket server = Loopback();
    const auto run = [&](const std::string& seed) {
        NetsimRun relay(PortOf(server), {"--delay", "2", "--loss", "0.3", "--seed", seed});
        // ASSERT_NE cannot be used here, because it returns without a value and this lambda
        // returns an Exchange.
        EXPECT_NE(relay.Port(), 0) << relay.Log();
        Exchange exchange = RunExchange(relay.Port(), server, 400, 200us, 200ms);
        EXPECT_TRUE(relay.Stop());
        return exchange;
    };
    const Exchange first = run("5");
    const Exchange again = run("5");
    const Exchange other = run("6");
    EXPECT_EQ(Numbers(first.upMs), Numbers(again.upMs));
    EXPECT_EQ(Numbers(first.downMs), Numbers(again.downMs));
    EXPECT_NE(Numbers(first.upMs), Numbers(other.upMs));
    // At 30 % loss about 280 of 400 arrive, and the limit is 320. Without this check, equal sets
    // could simply mean that nothing was lost.
    EXPECT_LT(first.upMs.size(), 400u * 8 / 10) << "losses happened at all";
    // Without jitter nothing overtakes.
    EXPECT_TRUE(std::is_sorted(first.upOrder.begin(), first.upOrder.end()));
}

// Reads one datagram within a second: its text and sender.
std::pair<std::string, netsim::Endpoint> ReceiveText(netsim::UdpSocket& socket) {
    std::array<std::byte, 256> buffer;
    pollfd waiting{socket.Descriptor(), POLLIN, 0};
    // The result of poll is not needed: after a timeout Receive finds nothing and the failure is
    // reported below. The caller then goes on with an empty text and a default endpoint.
    poll(&waiting, 1, 1000);
    auto got = socket.Receive(buffer);
    if (!got || !got->has_value()) {
        ADD_FAILURE() << "nothing arrived";
        return {};
    }
    return {std::string(reinterpret_cast<const char*>(buffer.data()), (*got)->size), (*got)->from};
}
// Only a view of the text, which must outlive the Send call; the string literals used here do.
std::span<const std::byte> Bytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

TEST(NetsimRelay, EachClientReachesTheServerFromItsOwnPortAndHearsOnlyItsAnswers) {
    netsim::UdpSocket server = Loopback();
    NetsimRun relay(PortOf(server), {"--delay", "1"});
    ASSERT_NE(relay.Port(), 0) << relay.Log();
    const netsim::Endpoint relayAddress{kLoopback, relay.Port()};
    netsim::UdpSocket ana = Loopback();
    netsim::UdpSocket bea = Loopback();

    // Each datagram is received before the other client sends, so the sender the server sees can
    // be matched to its client without relying on arrival order.
    ASSERT_TRUE(ana.Send(Bytes("from ana"), relayAddress));
    const auto [anaText, anaPeer] = ReceiveText(server);
    ASSERT_TRUE(bea.Send(Bytes("from bea"), relayAddress));
    const auto [beaText, beaPeer] = ReceiveText(server);
    EXPECT_EQ(anaText, "from ana");
    EXPECT_EQ(beaText, "from bea");
    EXPECT_NE(anaPeer, beaPeer);
    EXPECT_NE(anaPeer.port, relay.Port());

    // A second datagram keeps its client's mapping.
    ASSERT_TRUE(ana.Send(Bytes("ana again"), relayAddress));
    EXPECT_EQ(ReceiveText(server).second, anaPeer);

    ASSERT_TRUE(server.Send(Bytes("to bea"), beaPeer));
    // Answered in the opposite order to the reads below, so an answer delivered to the wrong
    // client would show up in the text.
    ASSERT_TRUE(server.Send(Bytes("to ana"), anaPeer));
    const auto [toAna, anaHeard] = ReceiveText(ana);
    const auto [toBea, beaHeard] = ReceiveText(bea);
    EXPECT_EQ(toAna, "to ana");
    EXPECT_EQ(toBea, "to bea");
    EXPECT_EQ(anaHeard, relayAddress) << "answers come from the address the client sent to";

    const auto counts = relay.Stop();
    ASSERT_TRUE(counts) << counts.Reason();
    EXPECT_EQ(counts->clients, 2u);
    // Two datagrams from ana and one from bea went up, and one answer to each came down.
    EXPECT_EQ(counts->toServer.relayed, 3u);
    EXPECT_EQ(counts->toClient.relayed, 2u);
}

TEST(NetsimRelay, AnIdleClientComesBackThroughANewPort) {
    netsim::UdpSocket server = Loopback();
    NetsimRun relay(PortOf(server), {"--idle-timeout", "0.2"});
    ASSERT_NE(relay.Port(), 0) << relay.Log();
    const netsim::Endpoint relayAddress{kLoopback, relay.Port()};
    netsim::UdpSocket client = Loopback();

    ASSERT_TRUE(client.Send(Bytes("one"), relayAddress));
    const netsim::Endpoint before = ReceiveText(server).second;
    // Well past the 0.2 s timeout, so the mapping is gone before the second datagram even on a
    // slow host.
    std::this_thread::sleep_for(700ms);
    ASSERT_TRUE(client.Send(Bytes("two"), relayAddress));
    const auto [text, after] = ReceiveText(server);
    EXPECT_EQ(text, "two");
    EXPECT_NE(after, before);

    const auto counts = relay.Stop();
    ASSERT_TRUE(counts) << counts.Reason();
    // One socket counts as two clients here, since the relay counts it again once its mapping has
    // expired.
    EXPECT_EQ(counts->clients, 2u);
    // At least one, because the second mapping may also run out before the relay stops.
    EXPECT_GE(counts->expired, 1u);
    // The log can still be read after Stop, as its file is removed only when relay is destroyed.
    EXPECT_NE(relay.Log().find("idle, mapping closed"), std::string::npos) << relay.Log();
}

TEST(NetsimProgram, StopsCleanlyOnEitherSignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // No server is needed behind the relay, because this test sends no datagrams.
        NetsimRun relay(9, {});
        ASSERT_NE(relay.Port(), 0) << relay.Log();
        // Stop gives an error for a non-zero exit as well as for missing counters, so this one
        // check covers both.
        const auto counts = relay.Stop(signal);
        EXPECT_TRUE(counts) << "signal " << signal << ": " << counts.Reason();
    }
}

TEST(NetsimProgram, BadOptionsExitWithTwoAndListenNowhere) {
    // The first two lack a required option and the others spoil one setting. In the case with
    // --delay 300, each number is fine alone, but the idle timeout of 200 ms is shorter than the
    // delay.
    const std::vector<std::vector<std::string>> cases = {
        {"--listen", "0"},
        {"--to", "127.0.0.1:9"},
        {"--listen", "0", "--to", "127.0.0.1"},
        {"--listen", "0", "--to", "127.0.0.1:0"},
        {"--listen", "0", "--to", "127.0.0.1:70000"},
        {"--listen", "0", "--to", "127.0.0.1:9", "--loss", "1.5"},
        {"--listen", "0", "--to", "127.0.0.1:9", "--jitter", "-1"},
        {"--listen", "0", "--to", "127.0.0.1:9", "--delay", "fast"},
        {"--listen", "0", "--to", "127.0.0.1:9", "--delay", "300", "--idle-timeout", "0.2"},
        {"--listen", "70000", "--to", "127.0.0.1:9"},
        {"--listen", "0", "--to", ":9"},
        {"--listen", "0", "--to", "127.0.0.1:9", "--colour"},
    };
    for (const auto& arguments : cases) {
        std::string line;
        for (const auto& argument : arguments) {
            line += argument + " ";
        }
        const Finished finished = RunToExit(arguments);
        EXPECT_EQ(finished.status, 2) << line << "\n" << finished.output;
        // A bad option must be found before the port is opened, so the output may not mention
        // listening.
        EXPECT_EQ(finished.output.find("listening"), std::string::npos) << line;
        EXPECT_FALSE(finished.output.empty()) << line << ": says what is wrong";
    }
    EXPECT_EQ(RunToExit({"--help"}).status, 0);
}

}  // namespace
}  // namespace netsim_test
