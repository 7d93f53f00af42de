// Cost of persisting one change to a store that holds many keys (every change is
// written at once, so this is the price of a single SetInt).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage.h"

namespace {

void BM_SaveEncryptedStore(benchmark::State& state) {
    auto dir =
        std::filesystem::temp_directory_path() / ("skyfray-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        engine::Storage storage(dir);
        auto& store = storage.Encrypted();
        for (int i = 0; i < state.range(0); ++i) {
            store.SetInt("mission" + std::to_string(i), i);
        }
        int value = 0;
        for (auto _ : state) {
            store.SetInt("exp", ++value);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveEncryptedStore)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
