// A world with the arena's two pools, small authored-style assets whose art sprites are
// registered under names of their own, and helpers to launch and to place bodies.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/records/effect_property.h"
#include "client/records/technique_property.h"
#include "client/techniques/effect_configuration.h"
#include "client/techniques/effect_pooling.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_configuration.h"
#include "client/techniques/technique_pooling.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/sprite_library.h"
#include "engine/world.h"

namespace techtest {

// The pool tests count on a step of 0.02 s: ten frames make 0.2 s and twenty-four make 0.48 s.
inline constexpr float kFrame = engine::FrameTime::kFixedDeltaTime;

class TechniqueWorld : public ::testing::Test {
protected:
    // A sprite of its own small texture, made once per name and known to this world.
    std::shared_ptr<engine::Sprite> TestSprite(const std::string& name) {
        // Static, so the sprites outlive a single test and later tests in the same run find them
        // by name.
        static std::map<std::string, std::shared_ptr<engine::Sprite>> made;
        auto it = made.find(name);
        if (it == made.end()) {
            auto texture = std::make_shared<engine::Texture>(engine::Image(4, 2));
            it = made.emplace(name, engine::Sprite::FromTexture(texture, 100, name)).first;
        }
        // Runs for a cached sprite too. The cache is shared by tests while each test has a world
        // of its own, so a hit in the map does not mean that this world's library knows the
        // sprite.
        engine::SpriteLibrary::Of(world).Add(it->second);
        return it->second;
    }

    // A still ball: it stays where it is placed, so contacts are set up by placement alone.
    TechniqueProperty Ball(TechniqueDamageType damage = TechniqueDamageType::EnergyBall) {
        TechniqueProperty p;
        p.name = "test_ball";
        p.type = TechniqueType::EnergyBall;
        p.damageType = damage;
        // Has no effect while the ball rests. A test that sets settings.move gets 5 units a
        // second, so 1 unit in ten frames.
        p.attributes.speed = 5;
        p.collider.radius = 0.2f;
        p.explosionSettings.position = {0.1f, 0.05f};
        p.explosionSettings.playerOffset = {0.3f, 0.4f};
        // Three art entries make 0 to 2 the colour indexes a launch can ask for.
        for (int i = 0; i < 3; ++i) {
            std::string name = "test/ball_" + std::to_string(i);
            TestSprite(name);
            p.artConfig.push_back({name, name, "", {}});
        }
        return p;
    }

    // Starts from Ball and so shares its speed, radius and explosion offsets. Unlike the ball it
    // moves, so a test that wants it still has to turn settings.move off.
    TechniqueProperty Blast() {
        TechniqueProperty p = Ball(TechniqueDamageType::Blast);
        p.name = "test_blast";
        p.type = TechniqueType::Blast;
        p.blastSettings = {0.3f, 0.1f, 0.25f};
        p.settings.move = true;
        p.settings.finishByCallback = true;
        // Adds head and trail to the entries Ball already made, index by index, so no colour is
        // left without its two blast sprites.
        for (size_t i = 0; i < p.artConfig.size(); ++i) {
            std::string head = "test/blast_head_" + std::to_string(i);
            std::string trail = "test/blast_trail_" + std::to_string(i);
            TestSprite(head);
            TestSprite(trail);
            p.artConfig[i].blastRenderer = {head, trail};
        }
        return p;
    }

    TechniqueWorld() {
        // A fixed seed gives the same random draws in each run, so a failure can be repeated.
        world.GetRandom().Seed(7);
        explosion.name = "test_explosion";
        explosion.type = EffectType::Explosion;
        explosion.coolDown = 0.4f;
        explosion.data = {{"test/explosion", ""}};
        TestSprite("test/explosion");
        // The database is given the address of the fixture's member, which therefore has to stay
        // in place while the pool can use it.
        effects.effectDatabase = {{EffectType::Explosion, {&explosion}}};
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Frame(kFrame);
        }
    }

    // The request points at the caller's property. Pass a named one that lives as long as the
    // launch: a temporary would be gone at the end of the statement.
    TechniqueRequest Request(const TechniqueProperty& property, engine::Vec2 at) const {
        TechniqueRequest request;
        request.property = &property;
        request.position = at;
        request.owner = TechniqueOwner::LocalPlayer;
        request.power = 20;
        request.networkId = 4;
        return request;
    }

    // The result is null when the pool refuses the request, so rule that out before using it.
    TechniqueComponent* Launch(const TechniqueProperty& property, engine::Vec2 at = {}) {
        return pool.RequestTechnique(Request(property, at));
    }

    // A fixed box with that engine tag; `parent` makes it part of another object.
    engine::GameObject& Body(const std::string& tag, engine::Vec2 at,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& o =
            world.CreateObject(tag + " body", parent ? &parent->GetTransform() : nullptr);
        o.SetTag(tag);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        o.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
        return o;
    }

    // The explosions showing now, by position.
    std::vector<engine::Vec2> Explosions() const {
        // Reads the pool's own list, where a handle may be empty and an ended effect stays as a
        // disabled entry; both are skipped. The order is that of the list, not of the explosions
        // in time.
        std::vector<engine::Vec2> at;
        for (const auto& handle : effects.objectData) {
            if (const EffectConfiguration* e = handle.Get(); e && e->enable) {
                at.push_back(e->Transform().Position().XY());
            }
        }
        return at;
    }

    // Declaration order matters here: the world comes first, then the host made in it, then the
    // two pools added to the host. The constructor's body can rely on all of them.
    engine::World world;
    engine::GameObject& host = world.CreateObject("Pools");
    EffectPooling& effects = host.AddComponent<EffectPooling>();
    TechniquePooling& pool = host.AddComponent<TechniquePooling>();
    EffectProperty explosion;
};

// The tolerance leaves room for float rounding, which builds up when a position is summed over
// many frames.
inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

}  // namespace techtest
