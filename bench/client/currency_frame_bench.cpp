// One frame in which ten currency changes are made (a match paying several rewards at once),
// against a store holding 1,000 other keys: each change written at once, and the frame's
// changes written together when it ends.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "client/economy/coin_manager.h"
#include "client/frame/storage_writes.h"
#include "engine/game_object.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

class Rewarder : public engine::Component {
public:
    CoinData* coin = nullptr;

protected:
    void Update() override {
        for (int i = 0; i < 10; ++i) {
            coin->Increase(EasyTool::EasyInt(1));
        }
    }
};

enum class Writes { EachChange, OncePerFrame };

void RunFrames(benchmark::State& state, Writes writes) {
    auto dir = std::filesystem::temp_directory_path() /
               ("skyfray-bench-currency-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        engine::Storage storage(dir);
        for (int i = 0; i < 1000; ++i) {
            storage.Encrypted().SetInt("mission" + std::to_string(i), i);
        }
        engine::World world;
        if (writes == Writes::OncePerFrame) WriteStorageOncePerFrame(world, storage);
        CoinData gold;
        gold.name = "Gold";
        gold.property.cryptoKey = "coin";
        gold.Load(storage.Encrypted(), "123456789");
        world.CreateObject("rewards").AddComponent<Rewarder>().coin = &gold;
        for (auto _ : state) {
            world.Frame(0.016f);
        }
    }
    std::filesystem::remove_all(dir);
}

void BM_FrameOfTenCurrencyChangesWrittenEach(benchmark::State& state) {
    RunFrames(state, Writes::EachChange);
}
void BM_FrameOfTenCurrencyChangesWrittenOnce(benchmark::State& state) {
    RunFrames(state, Writes::OncePerFrame);
}
BENCHMARK(BM_FrameOfTenCurrencyChangesWrittenEach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfTenCurrencyChangesWrittenOnce)->Unit(benchmark::kMillisecond);

}  // namespace
