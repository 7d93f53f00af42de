// One dispatcher walk over many registered objects, and the same objects driven by the
// world's own per-component Update instead, for comparison.
#include <benchmark/benchmark.h>

#include "client/frame/controller_update.h"
#include "engine/world.h"

namespace {

struct Mover : engine::Component, IEasyUpdate {
    float x = 0;
    bool viaWorld = false;
    void EasyUpdate() override { x += 0.016f; }
    void Update() override {
        if (viaWorld) EasyUpdate();
    }
};

void BM_DispatcherWalk(benchmark::State& state) {
    engine::World world;
    auto& dispatcher = world.CreateObject("dispatcher").AddComponent<ControllerUpdate>();
    // The registered components live on one object so that the frame costs the walk,
    // not the world's visit of thousands of objects.
    engine::GameObject& holder = world.CreateObject("movers");
    for (int i = 0; i < state.range(0); ++i) {
        dispatcher.InsertUpdate(&holder.AddComponent<Mover>());
    }
    world.Frame(0.016f);
    holder.SetActive(false);  // the world no longer visits them; the dispatcher still does
    for (auto _ : state) {
        world.Frame(0.016f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatcherWalk)->Arg(10000);

void BM_WorldUpdateWalk(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) {
        world.CreateObject("mover").AddComponent<Mover>().viaWorld = true;
    }
    world.Frame(0.016f);
    for (auto _ : state) {
        world.Frame(0.016f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldUpdateWalk)->Arg(10000);

}  // namespace
