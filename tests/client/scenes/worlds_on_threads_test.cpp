// Several client worlds in one process, each on its own thread (as the bots run): every
// class-wide hub and pool is the world's of the thread asking, and what happens in one
// world stays there.
#include <gtest/gtest.h>

#include <barrier>
#include <filesystem>
#include <memory>
#include <thread>

#include "client/arena/arena_components.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/easy_damage_calculator.h"
#include "client/fighter/player_instance.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/scenes/scenes.h"
#include "client/scenes/training_scene.h"
#include "client/scenes/training_server.h"
#include "client/stores/user_data.h"
#include "client/techniques/effect_pooling.h"
#include "client/techniques/technique_pooling.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

using testsupport::AuthoredContent;

// Two threads each build, step and clear a training world of their own, and a barrier keeps their
// frames side by side. One thread defeats its dummy half-way; the other does nothing of the kind,
// so whatever leaks across shows up in its results. Each thread notes what it saw in its own Seen
// record, and the main thread compares the records after both have been joined.
constexpr float kFrame = 1.0f / 60;

// One training world with its own data folder, built, stepped and cleared on one thread.
class ThreadWorld {
public:
    // Opens only the storage. Load does the rest and has to run on the thread that will step the
    // world, since the class-wide handles answer for the thread asking.
    explicit ThreadWorld(const std::filesystem::path& folder) : storage(folder) {}

    // What the thread saw of the class-wide handles before its world had a scene.
    struct Before {
        bool hub = false;
        bool arena = false;
        bool techniques = false;
        bool effects = false;
    };

    // Returns what the handles held before anything was registered, and leaves the outcome of the
    // load in `loaded`. After a failed load `server` stays null, which Dummy() allows for.
    Before Load() {
        // Has to come first: the registration and loading below are what fill these handles.
        Before before{
            StaticComponents::instance.Get() != nullptr, ArenaComponents::instance.Get() != nullptr,
            TechniquePooling::instance.Get() != nullptr, EffectPooling::instance.Get() != nullptr};
        world.Provide(storage);
        RegisterStaticComponentsTemplate(world, AuthoredContent());
        scenes::RegisterScenes(world, AuthoredContent());
        scenes::RegisterTrainingScene(
            world, AuthoredContent(),
            scenes::ResolveTrainingOptions(AuthoredContent(), {}).Value());
        loaded = world.LoadSceneNow(scenes::kTrainingBuildIndex);
        if (loaded) server = world.Find("Training")->GetComponent<TrainingServer>();
        return before;
    }
    // Whether every class-wide handle names a part of this world.
    bool HandlesAreMine() {
        StaticComponents* hub = StaticComponents::instance.Get();
        ArenaComponents* arena = ArenaComponents::instance.Get();
        TechniquePooling* techniques = TechniquePooling::instance.Get();
        EffectPooling* effects = EffectPooling::instance.Get();
        // A null handle counts as not mine, and worlds are compared by address, so a hub or pool
        // of the other thread's world fails the check.
        return hub && &hub->GetWorld() == &world && arena && &arena->GetWorld() == &world &&
               techniques && &techniques->GetWorld() == &world && effects &&
               &effects->GetWorld() == &world;
    }
    // Null when the scene did not load, when the seat is empty after a defeat, or when the fighter
    // has no local part.
    PlayerInstance* Dummy() {
        BasePlayerInstance* fighter = server ? server->Seats()[1]->Fighter() : nullptr;
        return fighter ? fighter->Local() : nullptr;
    }

    // Declared before the world, so it is destroyed after it and outlives the objects that use it.
    engine::Storage storage;
    engine::World world;
    bool loaded = false;
    TrainingServer* server = nullptr;
};

class WorldsOnThreadsTest : public testsupport::DataDirTest {};

TEST_F(WorldsOnThreadsTest, TwoWorldsSteppingAtOnceKeepTheirOwnHubsPoolsAndFighters) {
    engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
    // The defeat comes in frame 75, which leaves 74 frames: enough for the report and removal
    // after about 60, too few for the respawn some 60 later. The first world therefore ends
    // without a dummy, and another count could change that.
    constexpr int kFrames = 150;
    // Both step their frames together; the first defeats its dummy half-way through.
    std::barrier step(2);
    struct Seen {
        ThreadWorld::Before before;
        bool loaded = false;
        bool handlesMineAtStart = false;
        // Starts true because each frame's check is ANDed into it; the other flags must be earned.
        bool handlesMineAtEnd = true;
        bool dummyAlive = false;
        bool dummyReplaced = false;
        // Starts at -1 because 0 is the value expected of the second world, and a record never
        // filled in must not pass for it.
        float damageReference = -1;
        int nicknameColor = -1;
    };
    // Each thread writes only its own element and the main thread reads them after the joins, so
    // no lock is needed.
    Seen seen[2];
    auto run = [&](int index) {
        Seen& mine = seen[index];
        {
            // Separate folders, "0" and "1", keep the two stored profiles apart.
            ThreadWorld w(dir / std::to_string(index));
            mine.before = w.Load();
            mine.loaded = w.loaded;
            step.arrive_and_wait();
            if (w.loaded) {
                mine.handlesMineAtStart = w.HandlesAreMine();
                // Each world's player carries its own profile.
                StaticComponents::instance->UserData->nicknameColor = 3 + index;
            }
            engine::Handle<BasePlayerInstance> firstDummy;
            bool firstDummySeen = false;
            for (int frame = 0; frame < kFrames; ++frame) {
                // Comes before the check for a failed load: both threads must arrive equally
                // often, once before the loop and 150 times in it, or the other would wait
                // forever.
                step.arrive_and_wait();
                if (!w.loaded) continue;
                w.world.Frame(kFrame);
                PlayerInstance* dummy = w.Dummy();
                if (frame == 5 && dummy) {
                    firstDummy = engine::HandleOf(static_cast<BasePlayerInstance&>(*dummy));
                    firstDummySeen = true;
                }
                if (frame == kFrames / 2 && index == 0 && dummy) {
                    // Called for its effect on damageReference, which must become positive in this
                    // world and stay 0 in the other.
                    EasyTool::EasyDamageCalculator::CalculeMeleeDamage(4, 1, Guard::Open);
                    dummy->Health()->OnDamage(5, 1);
                }
                // Looked at after every frame, so even a brief mix-up of the worlds is kept.
                mine.handlesMineAtEnd = mine.handlesMineAtEnd && w.HandlesAreMine();
            }
            if (w.loaded) {
                PlayerInstance* dummy = w.Dummy();
                mine.dummyAlive = dummy && !dummy->Dead;
                // A handle that was never set is empty too, so the flag is needed to show that
                // there was a first dummy and that it went. It does not say that a new one stands.
                mine.dummyReplaced = !firstDummy && firstDummySeen;
                mine.damageReference = EasyTool::EasyDamageCalculator::damageReference;
                mine.nicknameColor = StaticComponents::instance->UserData->nicknameColor;
            }
            // Cleared on the thread that built it, where the class-wide handles still lead to this
            // world.
            w.world.Clear();
        }
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    first.join();
    second.join();

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The loads are not in step, so one thread may look while the other already has its hub;
        // it must see nothing even then.
        EXPECT_FALSE(seen[i].before.hub);
        EXPECT_FALSE(seen[i].before.arena);
        EXPECT_FALSE(seen[i].before.techniques);
        EXPECT_FALSE(seen[i].before.effects);
        // Stops here when a load failed, since the values below would only be the record's
        // defaults.
        ASSERT_TRUE(seen[i].loaded);
        EXPECT_TRUE(seen[i].handlesMineAtStart);
        EXPECT_TRUE(seen[i].handlesMineAtEnd);
    }
    // The defeat, its report and the server's removal happened in the first world only.
    EXPECT_FALSE(seen[0].dummyAlive);
    EXPECT_TRUE(seen[0].dummyReplaced);
    EXPECT_TRUE(seen[1].dummyAlive);
    EXPECT_FALSE(seen[1].dummyReplaced);
    EXPECT_GT(seen[0].damageReference, 0);
    EXPECT_EQ(seen[1].damageReference, 0);
    EXPECT_EQ(seen[0].nicknameColor, 3);
    EXPECT_EQ(seen[1].nicknameColor, 4);
}

}  // namespace
