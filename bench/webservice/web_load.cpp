// Load tool for skyfray-web: N keep-alive connections send one kind of request (or a mix) as fast
// as they are answered for S seconds; prints the rate, latency percentiles per request kind, the
// answers that were not what the service promises, and (for a service it starts itself) the
// largest WAL file seen. Beside them it can hold H more connections the way a slow or idle
// client would. Figures go to docs/webservice.md.
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "web_test_support/service_process.h"
#include "webservice/config.h"
#include "webservice/sqlite_store.h"
#include "webservice/web_service.h"

namespace {

using Clock = std::chrono::steady_clock;

// Puts load on a web service and reports how it held up. The main function starts a service of its
// own when no port is given, registers the players, optionally opens held connections, and then
// runs one client thread per connection until a common deadline. Each client writes to its own
// sample slot, so the timings need no lock; they are merged once the threads have been joined.
// Separate threads keep the held connections going and watch the size of the WAL file, sharing
// atomics with the main thread.
struct Options {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: start a service of our own on a fresh database
    int connections = 64;
    int seconds = 10;
    int players = 1000;
    // Reaches only a service started by this tool; it has no effect together with a port.
    int workers = 0;
    std::string mix = "score";
    int hold = 0;
    std::string holdKind = "trickle";
};

// One in-process service on a temporary database, for runs that do not name a port.
class OwnService {
public:
    explicit OwnService(int workers) {
        webservice::ServiceConfig config;
        config.rateLimitPerSecond = 0;
        config.workers = workers;
        // The store opens a file inside folder_, and the service keeps working on the store. The
        // members are declared in that order so that they are destroyed in reverse: service,
        // store, folder.
        store_ = std::make_unique<webservice::SqliteStore>(Database().string());
        store_->EnsureGame(1, "load");
        // An unlimited code, so that every code request of a mixed run is a granted write.
        webservice::GiftCode code;
        code.code = "LOAD";
        code.coinType = 1;
        code.amount = 1;
        store_->AddGiftCode(1, code);
        service_ = std::make_unique<webservice::WebService>(config, *store_);
        // Port 0 lets the system pick a free port, and the result carries the one it chose.
        // Binding happens before the thread starts, so Port() is valid as soon as the constructor
        // returns.
        const auto bound = service_->Bind("127.0.0.1", 0);
        if (!bound) {
            // No thread has been started at this point, so throwing leaves nothing to join.
            throw std::runtime_error(bound.error);
        }
        port_ = bound.port;
        thread_ = std::thread([this] { service_->Run(); });
    }
    ~OwnService() {
        // Run() occupies the thread until the service is stopped, so Stop() has to come before the
        // join.
        service_->Stop();
        thread_.join();
    }
    int Port() const { return port_; }
    std::filesystem::path Database() const { return folder_.Path() / "load.sqlite"; }

private:
    web_test::TempFolder folder_;
    std::unique_ptr<webservice::SqliteStore> store_;
    std::unique_ptr<webservice::WebService> service_;
    std::thread thread_;
    int port_ = 0;
};

struct Request {
    const char* kind;
    const char* path;
    httplib::Params form;
    // A null pointer means the body varies, and then only the status is checked.
    const char* expected;  // the whole answer when the kind has a fixed one
};

// Prepare registers players under this name and NextRequest sends it again, for example "load-7",
// so both must build it here.
std::string Account(int player) {
    return "load-" + std::to_string(player);
}

// The next request of one connection; `turn` counts that connection's requests.
Request NextRequest(const Options& options, int connection, std::int64_t turn) {
    // Spreads the connections over the players without overlap until the numbers wrap. With 64
    // connections and 1000 players, connection 3 on turn 2 takes player 3 + 2 * 64 = 131, and
    // connection 40 on turn 15 reaches 1000 and wraps to player 0. The turn is 64 bits wide, so
    // the product is computed in 64 bits too.
    const int player =
        static_cast<int>((connection + turn * options.connections) % options.players);
    Request score{
        "score",
        "/score",
        {{"score", "3"}, {"userId", Account(player)}, {"uniqueId", "05"}, {"gameId", "1"}},
        "ok"};
    if (options.mix == "score") {
        return score;
    }
    // A mixed run gives every connection the same cycle of four kinds, starting with a score on
    // turn 0.
    switch (turn % 4) {
        case 0:
            return score;
        case 1:
            return {
                "ranking",
                "/ranking",
                {{"ref", "get"}, {"uniqueId", "global"}, {"rankType", "daily"}, {"gameId", "1"}},
                nullptr};
        case 2:
            return {"signin", "/signin", {{"userId", Account(player)}, {"gameId", "1"}}, nullptr};
        default:
            return {"code", "/code", {{"code", "LOAD"}, {"gameId", "1"}}, nullptr};
    }
}

// Connections that hold on to the service without asking it anything useful: "trickle" sends a
// head one byte every two seconds, "idle" sends one request and then nothing. A connection the
// service cuts off is opened again at once, as an attacker would.
class Holders {
public:
    // Keeps a reference to the options, which must outlive this object. The thread starts in the
    // constructor's body, after all members are initialized, and not at all when nothing is to be
    // held.
    Holders(const Options& options, int port) : options_(options), port_(port) {
        if (options.hold > 0) {
            thread_ = std::thread([this] { Run(); });
        }
    }
    ~Holders() {
        // The worker notices the flag after its current 50 ms pause. The sockets are closed only
        // after the join, because until then the worker owns slots_ and may be replacing
        // descriptors in it.
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
        for (const auto& slot : slots_) {
            close(slot.fd);
        }
    }
    int CutOff() const { return cutOff_; }

private:
    struct Slot {
        int fd = -1;
        // Counts the bytes sent on the current connection and picks the next byte of kHead.
        std::size_t sent = 0;
    };
    static constexpr std::string_view kHead =
        "POST /score HTTP/1.1\r\nHost: load\r\nContent-Length: 10\r\n\r\n";

    void Open(Slot& slot) {
        // Also resets the byte count, so a reopened connection starts again at the first byte of
        // the head.
        slot = {socket(AF_INET, SOCK_STREAM, 0), 0};
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(slot.fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        if (options_.holdKind == "idle") {
            const std::string_view request = "GET /health HTTP/1.1\r\nHost: load\r\n\r\n";
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
            // SIGPIPE would end the whole tool.
            send(slot.fd, request.data(), request.size(), MSG_NOSIGNAL);
        } else {
            Trickle(slot);
        }
    }
    void Trickle(Slot& slot) {
        // The head has 56 bytes. The first goes out on opening and the rest at two-second steps,
        // so it takes about 110 seconds to complete; after that the modulo starts over at the
        // first byte.
        send(slot.fd, kHead.data() + slot.sent % kHead.size(), 1, MSG_NOSIGNAL);
        ++slot.sent;
    }
    // Reads whatever came; true when the service closed the connection.
    static bool Closed(int fd) {
        char buffer[4096];
        while (true) {
            // The socket is a blocking one, so MSG_DONTWAIT is what keeps a quiet connection from
            // stalling the loop over all slots. Zero means an orderly close, EAGAIN or EWOULDBLOCK
            // means nothing more to read for now, and other errors count as closed.
            const auto got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                return true;
            }
            if (got < 0) {
                return false;
            }
        }
    }
    void Run() {
        slots_.resize(static_cast<std::size_t>(options_.hold));
        for (auto& slot : slots_) {
            Open(slot);
        }
        auto nextByte = Clock::now() + std::chrono::seconds(2);
        while (running_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Decided once per round, so every slot in the round is treated alike.
            const bool trickleNow = Clock::now() >= nextByte;
            for (auto& slot : slots_) {
                if (Closed(slot.fd)) {
                    close(slot.fd);
                    ++cutOff_;
                    // Opening already sends the first byte or the request, which is why a reopened
                    // slot is left out of this round's trickle.
                    Open(slot);
                } else if (trickleNow && options_.holdKind == "trickle") {
                    Trickle(slot);
                }
            }
            if (trickleNow) {
                // Advancing from the planned time rather than from now keeps the 50 ms polling
                // delay from adding up.
                nextByte += std::chrono::seconds(2);
            }
        }
    }

    const Options& options_;
    int port_;
    std::vector<Slot> slots_;
    std::atomic<bool> running_ = true;
    std::atomic<int> cutOff_ = 0;
    std::thread thread_;
};

struct Samples {
    std::map<std::string, std::vector<double>> millis;
    std::int64_t failures = 0;
};

void Prepare(const Options& options, int port) {
    std::atomic<int> next = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            httplib::Client client(options.host, port);
            client.set_keep_alive(true);
            // The shared atomic counter hands each player number to exactly one of the 16 threads.
            // A thread stops when it draws a number at or beyond the player count.
            for (int player = next++; player < options.players; player = next++) {
                client.Post("/register",
                            httplib::Params{{"userName", "Load" + std::to_string(player)},
                                            {"userId", Account(player)},
                                            {"gameId", "1"}});
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

// Takes its own copy because sorting reorders the values.
std::string Percentiles(std::vector<double> values) {
    if (values.empty()) {
        return "none";
    }
    std::sort(values.begin(), values.end());
    auto at = [&](double share) {
        // Uses the element at the truncated position. For 10 values, p50 reads index 5, the sixth
        // smallest, while p90 and p99 both read index 9, the largest. The minimum keeps the index
        // inside the vector.
        return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
    };
    return fmt::format("p50 {:.2f} ms  p90 {:.2f} ms  p99 {:.2f} ms  max {:.2f} ms", at(0.50),
                       at(0.90), at(0.99), values.back());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("webservice_load: keep-alive connections sending requests to skyfray-web");
    app.add_option("--host", options.host, "address of a running service")->capture_default_str();
    app.add_option("--port", options.port, "its port; 0 starts a service on a fresh database")
        ->capture_default_str();
    app.add_option("--connections", options.connections, "concurrent keep-alive connections")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    app.add_option("--seconds", options.seconds, "length of the run")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--players", options.players, "registered players the scores go to")
        ->check(CLI::Range(1, 1'000'000))
        ->capture_default_str();
    app.add_option("--workers", options.workers, "worker threads of the service it starts")
        ->capture_default_str();
    app.add_option("--mix", options.mix, "score: only scores; mixed: score, ranking, sign-in, code")
        ->check(CLI::IsMember({"score", "mixed"}))
        ->capture_default_str();
    app.add_option("--hold", options.hold, "further connections held the way --hold-kind says")
        ->check(CLI::Range(0, 4096))
        ->capture_default_str();
    app.add_option("--hold-kind", options.holdKind,
                   "trickle: a head byte every 2 s; idle: one request, then nothing")
        ->check(CLI::IsMember({"trickle", "idle"}))
        ->capture_default_str();
    // The macro returns from main by itself when parsing fails or help was asked for.
    CLI11_PARSE(app, argc, argv);

    std::unique_ptr<OwnService> own;
    int port = options.port;
    if (port == 0) {
        own = std::make_unique<OwnService>(options.workers);
        port = own->Port();
    }
    Prepare(options, port);
    // Declared after the service, so the held connections are closed before the service is
    // stopped.
    Holders holders(options, port);
    // The held connections are in place before the measured ones start.
    std::this_thread::sleep_for(std::chrono::milliseconds(options.hold > 0 ? 500 : 0));

    std::atomic<bool> running = true;
    std::atomic<std::uintmax_t> largestWal = 0;
    std::thread walWatch([&] {
        // Ends at once when the service is not our own, since its database file is then unknown.
        while (own && running) {
            std::error_code ignored;
            const auto size =
                std::filesystem::file_size(own->Database().string() + "-wal", ignored);
            // The error has to be tested first: on failure file_size returns the largest possible
            // value, which would otherwise become the maximum. The file may simply not exist yet.
            if (!ignored && size > largestWal) {
                largestWal = size;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    // Sized before the threads start and not resized later, so the references they take to their
    // slots stay valid.
    std::vector<Samples> samples(static_cast<std::size_t>(options.connections));
    std::vector<std::thread> clients;
    const auto deadline = Clock::now() + std::chrono::seconds(options.seconds);
    for (int c = 0; c < options.connections; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client(options.host, port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(std::chrono::seconds(30));
            auto& mine = samples[static_cast<std::size_t>(c)];
            // The deadline is checked only between requests, so one that has begun is finished and
            // counted.
            for (std::int64_t turn = 0; Clock::now() < deadline; ++turn) {
                const auto request = NextRequest(options, c, turn);
                const auto start = Clock::now();
                const auto answer = client.Post(request.path, request.form);
                const std::chrono::duration<double, std::milli> took = Clock::now() - start;
                // Failed requests are timed too, so they appear in both the percentiles and the
                // failure count.
                mine.millis[request.kind].push_back(took.count());
                if (!answer || answer->status != 200 ||
                    (request.expected && answer->body != request.expected)) {
                    ++mine.failures;
                }
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    // The watcher keeps sampling until the last client is done, and only then is it told to stop.
    running = false;
    walWatch.join();

    Samples all;
    std::size_t total = 0;
    for (auto& one : samples) {
        all.failures += one.failures;
        for (auto& [kind, values] : one.millis) {
            total += values.size();
            auto& into = all.millis[kind];
            into.insert(into.end(), values.begin(), values.end());
        }
    }
    std::cout << fmt::format(
        "{} connections, {} s, mix {}: {} requests, {:.0f} per second, {} failed\n",
        options.connections, options.seconds, options.mix, total,
        static_cast<double>(total) / options.seconds, all.failures);
    for (const auto& [kind, values] : all.millis) {
        std::cout << fmt::format("  {:8} {:8} requests  {}\n", kind, values.size(),
                                 Percentiles(values));
    }
    if (options.hold > 0) {
        std::cout << fmt::format("  {} {} connections held, cut off by the service {} times\n",
                                 options.hold, options.holdKind, holders.CutOff());
    }
    if (own) {
        std::error_code ignored;
        const auto walNow = std::filesystem::file_size(own->Database().string() + "-wal", ignored);
        std::cout << fmt::format("  WAL: largest {:.1f} MB, at the end {:.1f} MB\n",
                                 static_cast<double>(largestWal) / 1e6,
                                 ignored ? 0.0 : static_cast<double>(walNow) / 1e6);
    }
    // A single unexpected answer makes the exit code 1, so scripts can detect a bad run.
    return all.failures == 0 ? 0 : 1;
}
