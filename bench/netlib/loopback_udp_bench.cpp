// What the kernel charges the sender for one game datagram on loopback, with no ENet and no game
// around it: the floor under the server's cost per delivered batch. Datagrams of 200 bytes in
// three pieces (ENet's header, command and payload) go round-robin to N sockets on 127.1.x.y,
// bound four to an address as the load tool's clients are; the batched form hands the kernel 64
// at a time. "receivers" drains the sockets from a second thread while the sender works, as the
// load tool's clients do; without it the sockets are drained between runs of the timer.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kDatagramBytes = 200;
constexpr std::size_t kPieces = 3;
constexpr std::size_t kBatch = 64;

class Receivers {
public:
    explicit Receivers(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const int fd = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            const auto host = static_cast<std::uint32_t>(i / 4);
            address.sin_addr.s_addr = htonl((127u << 24) | (1u << 16) | host);
            if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                if (fd >= 0) {
                    close(fd);
                }
                continue;
            }
            socklen_t length = sizeof address;
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
            sockets_.push_back(fd);
            addresses_.push_back(address);
        }
    }
    ~Receivers() {
        StopDraining();
        for (int fd : sockets_) {
            close(fd);
        }
    }
    Receivers(const Receivers&) = delete;
    Receivers& operator=(const Receivers&) = delete;

    const std::vector<sockaddr_in>& Addresses() const { return addresses_; }

    void Drain() {
        std::array<char, 2048> buffer{};
        for (int fd : sockets_) {
            while (recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT) > 0) {
            }
        }
    }

    void StartDraining() {
        draining_ = true;
        drainer_ = std::thread([this] {
            while (draining_.load(std::memory_order_relaxed)) {
                Drain();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    void StopDraining() {
        if (drainer_.joinable()) {
            draining_ = false;
            drainer_.join();
        }
    }

private:
    std::vector<int> sockets_;
    std::vector<sockaddr_in> addresses_;
    std::atomic<bool> draining_{false};
    std::thread drainer_;
};

struct Datagram {
    std::array<char, kDatagramBytes> bytes{};
    std::array<iovec, kPieces> pieces{};

    Datagram() {
        const std::size_t piece = kDatagramBytes / kPieces;
        for (std::size_t i = 0; i < kPieces; ++i) {
            pieces[i].iov_base = bytes.data() + i * piece;
            pieces[i].iov_len = i + 1 < kPieces ? piece : kDatagramBytes - i * piece;
        }
    }
};

enum class Sending { OneCallEach, Batched };

void Run(benchmark::State& state, Sending sending) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const bool concurrent = state.range(1) != 0;
    Receivers receivers(count);
    const auto& to = receivers.Addresses();
    if (to.empty()) {
        state.SkipWithError("no loopback sockets could be bound");
        return;
    }
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    Datagram datagram;
    std::array<mmsghdr, kBatch> batch{};
    if (concurrent) {
        receivers.StartDraining();
    }
    std::size_t next = 0;
    std::int64_t sent = 0;
    for (auto _ : state) {
        if (sending == Sending::Batched) {
            for (auto& message : batch) {
                message.msg_hdr = {};
                message.msg_hdr.msg_name = const_cast<sockaddr_in*>(&to[next++ % to.size()]);
                message.msg_hdr.msg_namelen = sizeof(sockaddr_in);
                message.msg_hdr.msg_iov = datagram.pieces.data();
                message.msg_hdr.msg_iovlen = kPieces;
            }
            sent += sendmmsg(sender, batch.data(), kBatch, 0);
        } else {
            for (std::size_t i = 0; i < kBatch; ++i) {
                msghdr message{};
                message.msg_name = const_cast<sockaddr_in*>(&to[next++ % to.size()]);
                message.msg_namelen = sizeof(sockaddr_in);
                message.msg_iov = datagram.pieces.data();
                message.msg_iovlen = kPieces;
                sent += sendmsg(sender, &message, 0) > 0 ? 1 : 0;
            }
        }
        if (!concurrent && next % (16 * kBatch) == 0) {
            state.PauseTiming();
            receivers.Drain();
            state.ResumeTiming();
        }
    }
    receivers.StopDraining();
    close(sender);
    state.SetItemsProcessed(sent);
    // The sender's CPU time per datagram handed to the kernel.
    state.counters["per_datagram"] = benchmark::Counter(
        static_cast<double>(sent), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoopbackSendmsg(benchmark::State& state) {
    Run(state, Sending::OneCallEach);
}
void BM_LoopbackSendmmsg(benchmark::State& state) {
    Run(state, Sending::Batched);
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"sockets", "receivers"});
    for (std::int64_t sockets : {64, 1000}) {
        for (std::int64_t receivers : {0, 1}) {
            bench->Args({sockets, receivers});
        }
    }
    bench->MinTime(1.0);
}

BENCHMARK(BM_LoopbackSendmsg)->Apply(Sizes);
BENCHMARK(BM_LoopbackSendmmsg)->Apply(Sizes);

}  // namespace
