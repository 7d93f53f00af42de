// Fighter state streams through a real netlib server: the owner's fighter writes its states at
// the stream's rate, and a copy follows the states the server relays, with their life and
// animation triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "client/appearance/controller_animation.h"
#include "client/fighter/base_player_instance.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/player_instance.h"
#include "client/network/network_sync.h"
#include "client/network/network_view.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "match_fixture.h"
#include "web/log_capture.h"

namespace match_test {
namespace {

TEST_F(MatchTest, TheOwnersFighterWritesItsStateAtTheStreamsRateWithItsRealVelocity) {
    engine::GameObject* mine = CreateAndWait(FighterInitialData("Ana", 1), Player());
    ASSERT_NE(mine, nullptr);
    const netlib::ViewId view = mine->GetComponent<NetworkView>()->Id();
    side.states.clear();
    // Two seconds in frames of 20 ms, at the clock's pace as the game plays them; there is no
    // floor, so the fighter falls.
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 100; ++frame) {
        world->Frame(0.02f);
        next += 20ms;
        server->Service(side, next);
        server->Flush();
    }
    // What was sent is in flight: the server takes it in, the fighter writes no more.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (side.states.size() < 40 && std::chrono::steady_clock::now() < deadline) {
        server->Service(side, std::chrono::steady_clock::now() + 1ms);
    }
    std::vector<protocol::FighterState> states;
    for (const netlib::StateMessage& state : side.states) {
        ASSERT_EQ(state.view, view);
        auto record = protocol::FromValues<protocol::FighterState>(state.values);
        ASSERT_TRUE(record) << record.Reason();
        states.push_back(record.Value());
    }
    EXPECT_NEAR(static_cast<double>(states.size()), 2 / NetworkSync::kSendInterval, 1.5);
    ASSERT_GE(states.size(), 10u);
    const protocol::FighterState& a = states[states.size() - 2];
    const protocol::FighterState& b = states.back();
    // The owner's real velocity: what it moved between two records, two or three fixed steps
    // apart, over that time.
    EXPECT_LT(b.velocity.y, -1);
    const float moved = b.position.y - a.position.y;
    const float intervals[] = {0.04f, 0.06f};
    EXPECT_TRUE(std::any_of(std::begin(intervals), std::end(intervals),
                            [&](float dt) {
                                return std::abs(moved / dt - b.velocity.y) <=
                                       std::abs(b.velocity.y) * 0.1f;
                            }))
        << "moved " << moved << " at " << b.velocity.y;
    EXPECT_FLOAT_EQ(b.life, mine->GetComponent<PlayerInstance>()->Health()->HealthReference());
    EXPECT_EQ(b.animation, mine->GetComponent<PlayerInstance>()->Animation()->LastAnimation());

    // A state for the owner's own view (a server relaying it back) never moves it.
    LogCapture log;
    const engine::Vec3 here = mine->GetTransform().Position();
    const netlib::PlayerId to[] = {Player()};
    server->RelayState(to, {view, server->TimeMs(),
                            protocol::ToValues(protocol::FighterState{{40, 40, 0}, {}, "I", 1})});
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("only its copies read them"); }));
    EXPECT_LT(std::abs(mine->GetTransform().Position().x - here.x), 1);
}
class CopyTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        if (HasFatalFailure()) return;
        view = Create(FighterInitialData("Bea", 2));
        Settle();
        ASSERT_NE(Object(view), nullptr);
        copy = Object(view)->GetComponent<BasePlayerInstance>();
    }
    void Write(engine::Vec3 at, engine::Vec3 velocity, const std::string& trigger, float life) {
        protocol::FighterState state{
            {at.x, at.y, at.z}, {velocity.x, velocity.y, velocity.z}, trigger, life};
        const netlib::PlayerId to[] = {Player()};
        server->RelayState(to, {view, server->TimeMs(), protocol::ToValues(state)});
    }
    engine::Vec3 Shown() const { return copy->GetTransform().Position(); }

    netlib::ViewId view = 0;
    BasePlayerInstance* copy = nullptr;
};

TEST_F(CopyTest, TheFirstStatePlacesTheCopyAndLaterOnesAreFollowedCloselyAtSpeed) {
    Write({1, 2, 0}, {}, "I", 1);
    ASSERT_TRUE(PumpUntil([&] { return Shown().x == 1; }));
    EXPECT_EQ(Shown(), (engine::Vec3{1, 2, 0}));

    // Twenty units a second, far past the old fixed chase speed, for a second and a half.
    constexpr float kSpeed = 20;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    };
    float lastX = Shown().x;
    float lastWrite = -1;
    bool backwards = false;
    while (elapsed() < 1.5f) {
        const float t = elapsed();
        if (t - lastWrite >= NetworkSync::kSendInterval) {
            Write({1 + kSpeed * t, 2, 0}, {kSpeed, 0, 0}, "I", 1);
            lastWrite = t;
        }
        server->Service(side, std::chrono::steady_clock::now() + 1ms);
        server->Flush();
        world->Frame(0.02f);
        backwards = backwards || Shown().x < lastX - 1e-4f;
        lastX = Shown().x;
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(backwards);
    // Behind its owner by the interpolation delay and the trip (more when this machine's frames
    // come late), never by more every second as a chase at a fixed speed would fall behind.
    const float owner = 1 + kSpeed * elapsed();
    EXPECT_LT(owner - Shown().x, kSpeed * 0.8f);
    EXPECT_GT(owner - Shown().x, 0);

    // The owner goes quiet: a short carry, then the copy holds still.
    PumpFor(600ms);
    const engine::Vec3 held = Shown();
    PumpFor(200ms);
    EXPECT_EQ(Shown(), held);
}

TEST_F(CopyTest, StreamedLifeAndTriggersChangeTheCopyOnlyWhenTheyDiffer) {
    Write({0, 0, 0}, {}, "E", 0.75f);
    ASSERT_TRUE(PumpUntil([&] { return copy->Health()->HealthReference() == 0.75f; }));
    EXPECT_EQ(copy->Animation()->LastAnimation(), "E");
    // The copy's own bar moved without a stream (a hit seen here); an equal stream leaves it.
    copy->Health()->UpdateOpponentHealth(0.5f);
    Write({0, 0, 0}, {}, "E", 0.5f);
    PumpFor(100ms);
    EXPECT_EQ(copy->Health()->HealthReference(), 0.5f);
    Write({0, 0, 0}, {}, "D", 0);
    ASSERT_TRUE(PumpUntil([&] { return copy->Animation()->LastAnimation() == "D"; }));
    EXPECT_EQ(copy->Health()->HealthReference(), 0);
    EXPECT_EQ(copy->GetGameObject().Layer(), 19);
}

TEST_F(CopyTest, AStateThatIsNotAFighterStateOrOutOfBoundsIsDroppedWithALogLine) {
    LogCapture log;
    const netlib::PlayerId to[] = {Player()};
    server->RelayState(to, {view, server->TimeMs(), {std::string("far away")}});
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("dropped"); }));
    EXPECT_TRUE(log.Contains("1 values, expected vec3, vec3, text, float"));
    // Records out of any arena's bounds, as a broken or hostile owner might send them, move
    // nothing and set no life.
    Write({1, 1, 0}, {}, "I", 1);
    ASSERT_TRUE(PumpUntil([&] { return Shown().x == 1; }));
    struct Bad {
        engine::Vec3 at;
        engine::Vec3 velocity;
        float life;
    };
    for (const Bad& bad : {Bad{{1e30f, -1e30f, 0}, {}, 1}, Bad{{2, 1, 0}, {3e38f, 0, 0}, 1},
                           Bad{{2, 1, 0}, {}, 1e30f}, Bad{{2, 1, 0}, {}, -0.5f}}) {
        Write(bad.at, bad.velocity, "I", bad.life);
        PumpFor(100ms);
        EXPECT_EQ(Shown(), (engine::Vec3{1, 1, 0}));
        EXPECT_EQ(copy->Health()->HealthReference(), 1);
    }
    EXPECT_TRUE(log.Contains("out of bounds"));
    // The stream goes on with the next good state.
    Write({3, 0, 0}, {}, "I", 1);
    ASSERT_TRUE(PumpUntil([&] { return Shown().x == 3; }));
}

}  // namespace
}  // namespace match_test
