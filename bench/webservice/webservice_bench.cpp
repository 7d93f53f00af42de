// Throughput of the web service on loopback, each figure next to a do-nothing handler served
// in the same run by cpp-httplib's own server and by the service's front; and eight threads
// claiming rewards for 10 s.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "http_answerer.h"
#include "http_front.h"
#include "listening_socket.h"
#include "web_test_support/service_process.h"
#include "webservice/config.h"
#include "webservice/sqlite_store.h"
#include "webservice/web_service.h"

namespace {

constexpr int kClaimPlayers = 4000;
// Players with a score in the ranking the list benchmark reads (the claim players among them).
constexpr int kRankedPlayers = 10000;

webservice::ServiceConfig BenchConfig() {
    webservice::ServiceConfig config;
    config.rateLimitPerSecond = 0;
    config.workers = 32;
    return config;
}

std::string PlayerAccount(int i) {
    return "player-" + std::to_string(i);
}

void Empty(const httplib::Request&, httplib::Response& response) {
    response.set_content("", "text/plain");
}

// An empty handler behind the service's own front and its request parsing, with the service's
// limits and pool: what the front alone costs a request.
struct FrontNoop {
    FrontNoop() {
        answerer.Get("/noop", Empty);
        answerer.Post("/noop", Empty);
        const auto socket =
            webservice::OpenListeningSocket("127.0.0.1", 0, BenchConfig().listenBacklog);
        webservice::FrontLimits limits;
        limits.workers = BenchConfig().WorkerCount();
        front = std::make_unique<webservice::HttpFront>(
            socket.fd, limits,
            [this](const webservice::FrontRequest& request) { return answerer.Answer(request); });
        port = socket.port;
        thread = std::thread([this] { front->Run(); });
    }
    ~FrontNoop() {
        front->Stop();
        thread.join();
    }

    webservice::HttpAnswerer answerer;
    std::unique_ptr<webservice::HttpFront> front;
    int port = 0;
    std::thread thread;
};

// The service and the two servers with one empty handler, all on free loopback ports.
struct Servers {
    Servers() {
        store =
            std::make_unique<webservice::SqliteStore>((folder.Path() / "bench.sqlite").string());
        store->EnsureGame(1, "bench");
        store->SetText(1, webservice::TextKey::Version, "1.0.0");
        store->Register(1, "bench-player", "Bench");
        const auto today = webservice::CalendarKeys::At(std::chrono::system_clock::now());
        store->SetDailyReward(1, today.weekday, "bench-reward");
        webservice::GiftCode code;
        code.code = "UNLIMITED";
        code.coinType = 1;
        code.amount = 1;
        store->AddGiftCode(1, code);
        for (int i = 0; i < kRankedPlayers; ++i) {
            const auto account = PlayerAccount(i);
            store->Register(1, account, "Player" + std::to_string(i));
            store->AddScore(1, account, "05", 1 + (i * 7919) % 5000, today);
        }

        service = std::make_unique<webservice::WebService>(BenchConfig(), *store);
        servicePort = service->Bind("127.0.0.1", 0).port;
        serviceThread = std::thread([this] { service->Run(); });

        const int workers = BenchConfig().WorkerCount();
        bare.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
        bare.set_tcp_nodelay(true);
        bare.set_keep_alive_max_count(static_cast<size_t>(BenchConfig().keepAliveMaxRequests));
        bare.set_keep_alive_timeout(BenchConfig().keepAliveSeconds);
        bare.Get("/noop", Empty);
        bare.Post("/noop", Empty);
        barePort = bare.bind_to_any_port("127.0.0.1");
        bareThread = std::thread([this] { bare.listen_after_bind(); });
        while (!bare.is_running()) {
            std::this_thread::yield();
        }
    }

    ~Servers() {
        service->Stop();
        bare.stop();
        serviceThread.join();
        bareThread.join();
    }

    web_test::TempFolder folder;
    std::unique_ptr<webservice::SqliteStore> store;
    std::unique_ptr<webservice::WebService> service;
    httplib::Server bare;
    FrontNoop frontNoop;
    int servicePort = 0;
    int barePort = 0;
    std::thread serviceThread;
    std::thread bareThread;
};

Servers& Running() {
    static Servers servers;
    return servers;
}

httplib::Client KeepAliveClient(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    return client;
}

// Counts answers that are not a plain 200, so that a busy store cannot hide in the figures.
void Check(const httplib::Result& result, std::int64_t& failures) {
    if (!result || result->status != 200) {
        ++failures;
    }
    benchmark::DoNotOptimize(result);
}

const httplib::Params& SignInForm() {
    static const httplib::Params form = {{"userId", "bench-player"}, {"gameId", "1"}};
    return form;
}

// One keep-alive client per benchmark thread sends the same request over and over.
template <class Send>
void Repeat(benchmark::State& state, int port, Send send) {
    auto client = KeepAliveClient(port);
    std::int64_t failures = 0;
    for (auto _ : state) {
        Check(send(client), failures);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}

void BM_NoopGet(benchmark::State& state) {
    Repeat(state, Running().barePort, [](httplib::Client& c) { return c.Get("/noop"); });
}

void BM_VersionGet(benchmark::State& state) {
    Repeat(state, Running().servicePort, [](httplib::Client& c) { return c.Get("/version"); });
}

void BM_NoopPost(benchmark::State& state) {
    Repeat(state, Running().barePort,
           [](httplib::Client& c) { return c.Post("/noop", SignInForm()); });
}

void BM_FrontNoopPost(benchmark::State& state) {
    Repeat(state, Running().frontNoop.port,
           [](httplib::Client& c) { return c.Post("/noop", SignInForm()); });
}

void BM_SignInPost(benchmark::State& state) {
    Repeat(state, Running().servicePort,
           [](httplib::Client& c) { return c.Post("/signin", SignInForm()); });
}

// The global daily list of kRankedPlayers players, at the service's default of 50 rows.
void BM_RankingList(benchmark::State& state) {
    static const httplib::Params form = {
        {"ref", "get"}, {"uniqueId", "global"}, {"rankType", "daily"}, {"gameId", "1"}};
    Repeat(state, Running().servicePort,
           [](httplib::Client& c) { return c.Post("/ranking", form); });
}

// Every iteration redeems a code (a write) and claims a daily reward (a write the first time
// each player claims, a locked read afterwards).
void BM_ClaimRewards(benchmark::State& state) {
    auto client = KeepAliveClient(Running().servicePort);
    const httplib::Params code = {{"code", "UNLIMITED"}, {"gameId", "1"}};
    std::int64_t failures = 0;
    int player = state.thread_index();
    for (auto _ : state) {
        Check(client.Post("/code", code), failures);
        const httplib::Params daily = {{"userId", PlayerAccount(player)}, {"gameId", "1"}};
        Check(client.Post("/daily", daily), failures);
        player = (player + state.threads()) % kClaimPlayers;
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}

BENCHMARK(BM_NoopGet)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_VersionGet)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_NoopPost)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_FrontNoopPost)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SignInPost)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RankingList)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ClaimRewards)->Threads(8)->UseRealTime()->MinTime(10);

// Prints each request's rate as a share of the do-nothing handler's rate of the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const auto found = run.counters.find("items_per_second");
            if (found != run.counters.end()) {
                rates_[run.run_name.function_name] = found->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("BM_VersionGet", "BM_NoopGet");
        Ratio("BM_SignInPost", "BM_NoopPost");
        Ratio("BM_FrontNoopPost", "BM_NoopPost");
        Ratio("BM_RankingList", "BM_NoopPost");
        Ratio("BM_RankingList", "BM_FrontNoopPost");
    }

private:
    void Ratio(const std::string& measured, const std::string& baseline) {
        const auto a = rates_.find(measured);
        const auto b = rates_.find(baseline);
        if (a != rates_.end() && b != rates_.end() && b->second > 0) {
            GetOutputStream() << measured << " / " << baseline << " = " << a->second / b->second
                              << '\n';
        }
    }

    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Running();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
