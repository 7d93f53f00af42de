// Counts the program's heap allocations (every operator new), for benchmarks that must
// show none in a steady state. Linking allocation_counter.cpp replaces the global
// allocation functions of the whole program.
#pragma once

#include <benchmark/benchmark.h>

namespace benchsupport {

long AllocationCount();

// Times `frame` once an iteration and reports its allocations as "allocs_per_frame".
template <class Frame>
void TimeFramesCountingAllocations(benchmark::State& state, Frame frame) {
    const long before = AllocationCount();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}

}  // namespace benchsupport
