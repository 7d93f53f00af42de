// Cost of one frame's routine walk while many routines wait.
#include <benchmark/benchmark.h>

#include "engine/world.h"

namespace {

engine::Routine Waiter(float seconds) {
    for (;;) {
        co_await engine::WaitForSeconds{seconds};
    }
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    // Most wait far ahead; one in a hundred wakes every frame, as timers do in a match.
    for (int i = 0; i < count; ++i) {
        world.Routines().Start(Waiter(i % 100 == 0 ? 0.0f : 1000.0f));
    }
    for (auto _ : state) {
        world.Frame(0.016f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000);

}  // namespace
