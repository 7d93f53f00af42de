// One frame of 40 live technique objects flying between two fighters, hitting them, the
// ground and each other, each ended one replaced at once, with the explosions they show:
// CPU per frame and heap allocations per frame once the pools have grown.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "allocation_counter.h"
#include "client/records/effect_property.h"
#include "client/records/technique_property.h"
#include "client/techniques/effect_pooling.h"
#include "client/techniques/object_tags.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_pooling.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace {

constexpr int kLive = 40;
constexpr float kFrame = 1.0f / 60;

TechniqueProperty Asset(const std::string& name, TechniqueType type, TechniqueDamageType damage,
                        float speed, float lifetime) {
    TechniqueProperty p;
    p.name = name;
    p.type = type;
    p.damageType = damage;
    p.attributes.speed = speed;
    p.collider.radius = 0.12f;
    p.explosionSettings = {{0.1f, 0}, {0, 0.1f}, false};
    p.artConfig = {{"white",
                    "technique/" + name + "_white/0",
                    "technique/" + name + "_white",
                    {"technique/blast_head_white/0", "technique/blast_trail_white"}}};
    p.settings.move = true;
    p.destroySettings = {true, lifetime, false};
    return p;
}

enum class Beams { None, OneInTen };

class Arena {
public:
    explicit Arena(Beams beams) : beams(beams) {
        world.GetRandom().Seed(3);
        explosion.name = "explosion";
        explosion.type = EffectType::Explosion;
        explosion.coolDown = 0.4f;
        explosion.data = {{"effect/explosion/0", "effect/explosion"}};
        effects.effectDatabase = {{EffectType::Explosion, {&explosion}}};
        Fixed(ObjectTags::kProxy, {-6, 0}, {0.35f, 3});
        Fixed(ObjectTags::kPlayer, {6, 0}, {0.35f, 3});
        Fixed(ObjectTags::kGround, {0, -1.8f}, {14, 0.4f});
        while (pool.LiveCount() < kLive) {
            LaunchNext();
        }
    }

    // Keeps 40 objects out: each one that ended is replaced in the same frame.
    void Frame() {
        world.Frame(kFrame);
        while (pool.LiveCount() < kLive) {
            LaunchNext();
        }
    }

    engine::World world;

private:
    void Fixed(std::string_view tag, engine::Vec2 at, engine::Vec2 size) {
        engine::GameObject& o = world.CreateObject(std::string(tag));
        o.SetTag(std::string(tag));
        o.GetTransform().SetPosition({at.x, at.y, 0});
        o.AddComponent<engine::BoxCollider2D>().SetSize(size);
    }

    void LaunchNext() {
        // Lanes from both sides, some aimed at the ground; a mix of balls, small balls and
        // blasts, mine and other players'.
        int n = launches++;
        bool fromLeft = n % 2 == 0;
        bool beam = beams == Beams::OneInTen && n % 10 == 9;
        const TechniqueProperty& asset = beam ? blast : (n % 5 == 3 ? small : ball);
        TechniqueRequest request;
        request.property = &asset;
        request.position = {fromLeft ? -5.5f : 5.5f, -1.5f + 0.1f * static_cast<float>(n % 30)};
        request.facing = fromLeft ? 1.0f : -1.0f;
        request.owner = fromLeft ? TechniqueOwner::LocalPlayer : TechniqueOwner::OtherPlayer;
        request.power = 20;
        request.networkId = fromLeft ? 1 : 2;
        pool.RequestTechnique(request);
    }

    engine::GameObject& host = world.CreateObject("Pools");
    EffectPooling& effects = host.AddComponent<EffectPooling>();
    TechniquePooling& pool = host.AddComponent<TechniquePooling>();
    EffectProperty explosion;
    TechniqueProperty ball =
        Asset("ball", TechniqueType::EnergyBall, TechniqueDamageType::EnergyBall, 7, 3);
    TechniqueProperty small =
        Asset("small", TechniqueType::EnergyBall, TechniqueDamageType::SmallBall, 9, 2);
    TechniqueProperty blast =
        Asset("blast", TechniqueType::Blast, TechniqueDamageType::Blast, 10, 2.5f);
    Beams beams;
    int launches = 0;
};

// Argument 0: balls and small balls only; 1: one launch in ten is a blast, whose trail
// records a point each frame.
void BM_FortyTechniqueObjectsFrame(benchmark::State& state) {
    Arena arena(state.range(0) == 0 ? Beams::None : Beams::OneInTen);
    // Long enough (50 s) for both pools and every blast's trail to have reached their largest.
    for (int i = 0; i < 3000; ++i) {
        arena.Frame();
    }
    benchsupport::TimeFramesCountingAllocations(state, [&arena] { arena.Frame(); });
}
BENCHMARK(BM_FortyTechniqueObjectsFrame)->Arg(0)->Arg(1);

}  // namespace
