// Encoding and decoding costs of the messages that dominate traffic.
#include <benchmark/benchmark.h>

#include "netlib/wire.h"

namespace {

// Times packing and unpacking of two sample messages, a procedure call and a fighter's state. The
// encoding loops refill one buffer, while the decoding loops read bytes encoded once before timing
// starts. Encode appends to its buffer, which the batch benchmark relies on and the encoding loops
// undo with clear().
netlib::RpcMessage Procedure() {
    return {1005, "NetworkSpecial", {1.5f, std::int32_t{3}}};
}

netlib::StateMessage State() {
    return {1005, 123456, {netlib::Vec3{1.5f, -2, 0}, netlib::Vec3{}, std::string("CO1"), 0.75f}};
}

void EncodeProcedure(benchmark::State& state) {
    const netlib::Message message = Procedure();
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later rounds reuse the memory and measure
        // encoding rather than allocation.
        out.clear();
        benchmark::DoNotOptimize(netlib::Encode(message, out));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(EncodeProcedure);

void DecodeProcedure(benchmark::State& state) {
    std::vector<std::uint8_t> bytes;
    netlib::Encode(Procedure(), bytes);
    for (auto _ : state) {
        auto decoded = netlib::DecodePacket(bytes, netlib::Direction::ToServer);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(DecodeProcedure);

void EncodeState(benchmark::State& state) {
    const netlib::Message message = State();
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(netlib::Encode(message, out));
    }
    // Reports the size of one encoded message, since the buffer held just the last round's output.
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(EncodeState);

// A tick's batch for one peer: the states of nine other fighters.
void DecodeStateBatch(benchmark::State& state) {
    std::vector<std::uint8_t> bytes;
    // Nine messages end up back to back in one buffer, hence the factor of 9 in the item count
    // below.
    for (int i = 0; i < 9; ++i) {
        netlib::Encode(State(), bytes);
    }
    for (auto _ : state) {
        auto decoded = netlib::DecodePacket(bytes, netlib::Direction::ToClient);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 9));
}
BENCHMARK(DecodeStateBatch);

}  // namespace
