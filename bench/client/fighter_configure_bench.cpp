// Configuring a fighter from its announcement (the rig built from a full outfit: 13 items of
// skin 0 of character "12"), and one transformation step of a configured fighter (look,
// numbers and technique colours rebuilt for the new level).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "client/appearance/animator_pooling.h"
#include "client/appearance/controller_renderer.h"
#include "client/appearance/customize_character.h"
#include "client/content/content_loader.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/fighter_assembly.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/player_instance.h"
#include "client/fighter/rpcs.h"
#include "client/records/custom_network_data.h"
#include "client/records/user_network_data.h"
#include "engine/resources.h"
#include "engine/rigidbody.h"
#include "engine/world.h"

namespace {

// Times Configure on a newly assembled fighter and OnRequestTransformation on a configured one.
// Each benchmark takes its fighters from an Arena, which holds the world and the slot pool, and
// passes Configure a JSON announcement built from the authored content. The first keeps one arena
// so that later fighters can reuse pooled slots, the second makes a new arena for each pass, and
// the third keeps one fighter and moves it between levels. Assembly and teardown stay outside the
// measured time.
const content::ContentSet& Content() {
    // Loaded on the first call and kept for the whole run, so the database pointers handed to
    // fighters outlive every Arena.
    static content::LoadResult result = content::LoadContent(SKYFRAY_SOURCE_DATA_DIR);
    return *result.content;
}

std::string FullOutfitAnnouncement() {
    const GlobalAPI::Character& character = *Content().FindCharacter("12");
    const GlobalAPI::CharacterSkinShop& skin = character.SkinShop.at(0);
    CustomNetworkData custom;
    custom.customizeData = OutfitListJson(skin.OutfitData);
    custom.techniqueData = TechniqueListJson(skin.TechniqueData);
    // Four levels, 0 to 3; the three steps each way in BM_TransformationStep depend on this count.
    custom.transformationData = "[0, 1, 2, 3]";
    custom.raceType = character.Race;
    custom.transformationType = character.Transformation;
    // JSON within JSON: the outfit and technique lists are strings inside the custom record, which
    // is itself serialised and carried as a string by the user record.
    return UserNetworkData(custom.ToJson(), 0, 0, 0).ToJson();
}

struct Arena {
    Arena() {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
        pool = &world.CreateObject("slot pool").AddComponent<AnimatorPooling>();
    }

    PlayerInstance& NewFighter() {
        engine::GameObject& body = world.CreateObject("fighter");
        engine::GameObject& visual = world.CreateObject("visual", &body.GetTransform());
        engine::GameObject& feet = world.CreateObject("feet", &body.GetTransform());
        auto& f = body.AddComponent<PlayerInstance>();
        // Both Add calls come before the wiring below, which dereferences the fighter's
        // configuration, attributes, customizer and renderer.
        AddFighterComponents(f, visual.GetTransform());
        AddLocalControllers(f, body.AddComponent<engine::Rigidbody2D>(), feet.GetTransform());
        f.configuration->UseDatabase(&Content().customDatabase);
        f.attributes->UseDatabases(&Content().customDatabase, nullptr);
        f.Customize()->UseDatabase(&Content().customDatabase);
        // Every fighter of an arena shares this one pool, so slots returned by one can serve the
        // next.
        f.Customize()->pool = engine::HandleOf(*pool);
        f.Renderer()->UseTables(&Content().others);
        return f;
    }

    engine::World world;
    AnimatorPooling* pool = nullptr;
};

void BM_ConfigureFighter(benchmark::State& state) {
    Arena arena;
    const std::string announcement = FullOutfitAnnouncement();
    // The first fighter loads the outfit's animator controllers; a match has them by then.
    PlayerInstance& first = arena.NewFighter();
    first.Configuration()->Configure("Shenza", "NT", announcement, "[]", 3, 0);
    DestroyFighter(first);
    arena.world.Frame(0.016f);
    for (auto _ : state) {
        state.PauseTiming();
        PlayerInstance& fighter = arena.NewFighter();
        state.ResumeTiming();
        fighter.Configuration()->Configure("Shenza", "NT", announcement, "[]", 3, 0);
        state.PauseTiming();
        DestroyFighter(fighter);
        arena.world.Frame(0.016f);
        // The timer has to be running again here, because the next pass opens with PauseTiming.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConfigureFighter)->Unit(benchmark::kMicrosecond);

// The first fighter of an arena: every slot of its rig is made anew.
void BM_ConfigureFighterWithNewSlots(benchmark::State& state) {
    const std::string announcement = FullOutfitAnnouncement();
    {
        Arena warm;
        warm.NewFighter().Configuration()->Configure("Shenza", "NT", announcement, "[]", 3, 0);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that reset() can destroy the world while the timer is paused; a plain
        // local would be destroyed after ResumeTiming and be counted.
        auto arena = std::make_unique<Arena>();
        PlayerInstance& fighter = arena->NewFighter();
        state.ResumeTiming();
        fighter.Configuration()->Configure("Shenza", "NT", announcement, "[]", 3, 0);
        state.PauseTiming();
        arena.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConfigureFighterWithNewSlots)->Unit(benchmark::kMicrosecond);

void BM_TransformationStep(benchmark::State& state) {
    Arena arena;
    PlayerInstance& fighter = arena.NewFighter();
    fighter.Configuration()->Configure("Shenza", "NT", FullOutfitAnnouncement(), "[]", 3, 0);
    bool up = true;
    int steps = 0;
    for (auto _ : state) {
        // The fighter carries its level from pass to pass. From level 0, steps 1 to 3 climb to 3
        // and the third flips the direction; steps 4 to 6 return to 0 and the sixth flips it back.
        fighter.NetworkPlayer()->OnRequestTransformation(up);
        // Up and down across the four levels, so every step changes the level.
        if (++steps % 3 == 0) up = !up;
    }
}
BENCHMARK(BM_TransformationStep)->Unit(benchmark::kMicrosecond);

}  // namespace
