// Configuring a fighter's rig from a full outfit (every item type on both layers, from the
// authored database, with the built art), and the rebuild of a transformation step.
#include <benchmark/benchmark.h>

#include "client/appearance/animator_pooling.h"
#include "client/appearance/controller_animation.h"
#include "client/appearance/customize_character.h"
#include "client/content/content_loader.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

const content::ContentSet& Content() {
    static content::LoadResult result = content::LoadContent(SKYFRAY_SOURCE_DATA_DIR);
    return *result.content;
}

// The first item of every Layer1 section and its first second piece, in every colour 1.
std::vector<CharacterOutfitParam> FullOutfit(const CustomizationDatabase& database) {
    std::vector<CharacterOutfitParam> look;
    for (const CustomizationDatabaseProperty& section : database.Database) {
        if (section.Layer != ItemLayer::Layer1 || section.Data.empty()) continue;
        const DatabaseItem& first = section.Data.front();
        look.push_back({section.Type, ItemLayer::Layer1, first.id, std::vector<int>(4, 1)});
        if (!first.optionalData.empty()) {
            look.push_back({section.Type, ItemLayer::Layer2, 0, std::vector<int>(4, 1)});
        }
    }
    return look;
}

struct Arena {
    Arena() {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR, SKYFRAY_SOURCE_ASSETS_DIR});
        pool = &world.CreateObject("Animator Pool").AddComponent<AnimatorPooling>();
    }
    CustomizeCharacter& Fighter() {
        engine::GameObject& fighter = world.CreateObject("Fighter");
        auto& animation = fighter.AddComponent<ControllerAnimation>();
        auto& rig = fighter.AddComponent<CustomizeCharacter>();
        rig.UseDatabase(&Content().customDatabase);
        rig.animation = engine::HandleOf(animation);
        rig.pool = engine::HandleOf(*pool);
        return rig;
    }
    engine::World world;
    AnimatorPooling* pool = nullptr;
};

void Apply(CustomizeCharacter& rig, const std::vector<CharacterOutfitParam>& look, int level) {
    rig.Init(level, Race::Tigerman, Transformation::Neutral);
    rig.Configure(look);
    rig.ConfigureElement();
    rig.ConfigureTransformationProperty();
}

// A new fighter each time, its slots lent by the pool as in a match after the first life;
// the art is read before (the first configuration of a run reads the atlases).
void BM_ConfigureARigFromAFullOutfit(benchmark::State& state) {
    Arena arena;
    const auto look = FullOutfit(Content().customDatabase);
    CustomizeCharacter& first = arena.Fighter();
    Apply(first, look, 0);
    first.OnDeath();
    arena.world.Destroy(first.GetGameObject());
    size_t slots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CustomizeCharacter& rig = arena.Fighter();
        state.ResumeTiming();
        Apply(rig, look, 0);
        state.PauseTiming();
        slots = rig.slotData.size();
        rig.OnDeath();
        arena.world.Destroy(rig.GetGameObject());
        arena.world.Frame(0.02f);
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(look.size());
    state.counters["slots"] = static_cast<double>(slots);
}
BENCHMARK(BM_ConfigureARigFromAFullOutfit)->Unit(benchmark::kMicrosecond);

// Up one level and back: the rig rebuilt twice, redrawing only what changes.
void BM_RebuildARigForATransformationStep(benchmark::State& state) {
    Arena arena;
    const auto look = FullOutfit(Content().customDatabase);
    CustomizeCharacter& rig = arena.Fighter();
    Apply(rig, look, 0);
    for (auto _ : state) {
        Apply(rig, look, 3);
        Apply(rig, look, 0);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RebuildARigForATransformationStep)->Unit(benchmark::kMicrosecond);

}  // namespace
