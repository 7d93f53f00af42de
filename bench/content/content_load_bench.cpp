// Loading, resolving and checking the whole authored content set, as the game does at start.
#include <benchmark/benchmark.h>

#include "client/content/content_loader.h"

namespace {

void BM_LoadContent(benchmark::State& state) {
    for (auto _ : state) {
        content::LoadResult result = content::LoadContent(SKYFRAY_SOURCE_DATA_DIR);
        if (!result.Ok()) state.SkipWithError("the authored content has issues");
        benchmark::DoNotOptimize(result.content.get());
    }
}
BENCHMARK(BM_LoadContent)->Unit(benchmark::kMillisecond);

}  // namespace
