/*
 * Runs missions through their life: registering, scoring defeats, completing steps and loading
 * again from storage. A small database of four missions feeds a manager whose progress is kept as
 * a JSON list, while the step reached in a chain has a stored key of its own. Tests change the
 * character being played through a pointer that the manager's callback reads, and build a second
 * manager to see what survives a load.
 */
#include <gtest/gtest.h>

#include "client/progression/global_mission_manager.h"
#include "client/records/character.h"
#include "client/records/map_list.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

// A map of -1 ties the goal to no map, so defeats count wherever they happen.
std::shared_ptr<MissionObjetive> Goal(int target, int map = -1, std::string character = "") {
    auto goal = std::make_shared<MissionObjetive>();
    goal->target = target;
    goal->mapTarget = map;
    goal->characterTarget = std::move(character);
    return goal;
}

// Each inner list is one step and each number in it one goal's target: {{2}, {3}, {1}} is a chain
// of three steps, {{2, 1}} a single step with two goals.
GlobalMission Mission(int id, GlobalMissionType type, std::vector<std::vector<int>> stepTargets) {
    GlobalMission mission;
    mission.Id = id;
    mission.Type = type;
    for (const auto& targets : stepTargets) {
        GlobalInternalMission& step = mission.Data.emplace_back();
        step.description = "step";
        for (int target : targets) {
            step.Objetive.push_back(Goal(target));
        }
    }
    return mission;
}

class MissionTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ProvideStorage(world);
        // Missions 7 and 8 share a type so that one can block the other; 7 also has the three
        // steps that the chain test walks through.
        database.database.push_back(Mission(7, GlobalMissionType::coin, {{2}, {3}, {1}}));
        database.database.push_back(Mission(8, GlobalMissionType::coin, {{1}}));
        GlobalMission looping = Mission(9, GlobalMissionType::bean, {{1}});
        looping.Loop = true;
        database.database.push_back(looping);
        GlobalMission playing = Mission(10, GlobalMissionType::character, {{2, 1}});
        playing.requireCharacter = true;
        playing.characterId = "10";
        // The second goal now wants one defeat on map 2, the isles, while the first still takes
        // any map.
        playing.Data[0].Objetive[1] = Goal(1, 2);
        database.database.push_back(playing);
        kaio.id = "00";
        tigra.id = "10";
        plains.id = 0;
        isles.id = 2;
        manager = Make();
    }
    // Calling this again acts as a restart: a new manager loads what the same storage holds by
    // then. The world owns the object, and the database must be filled before a load, which checks
    // the stored missions against it.
    GlobalMissionManager* Make() {
        auto& made = world.CreateObject("missions").AddComponent<GlobalMissionManager>();
        made.database = &database;
        // Reads the member at each call, so a test can switch characters after the manager is
        // made.
        made.currentCharacter = [this] { return playing; };
        made.Load();
        return &made;
    }
    // The mission must be in progress, since GetProgress gives null otherwise.
    int Score(int id, size_t objective = 0) {
        return manager->GetProgress(id)->scoreData.at(objective).Score;
    }

    engine::World world;
    MissionDatabase database;
    GlobalAPI::Character kaio, tigra;
    const GlobalAPI::Character* playing = &kaio;
    Map plains, isles;
    GlobalMissionManager* manager = nullptr;
};

TEST_F(MissionTest, OneMissionPerTypeAndNoneTwice) {
    manager->Register(7);
    manager->Register(8);
    manager->Register(7);
    manager->Register(404);
    // Only the first call took effect: 8 has the type 7 already holds, 7 is a duplicate and 404 is
    // not in the database.
    EXPECT_EQ(manager->data.size(), 1u);
    EXPECT_TRUE(manager->AlreadyOnMissionType(GlobalMissionType::coin));
    manager->Register(9);
    EXPECT_EQ(manager->data.size(), 2u);
    EXPECT_EQ(
        Encrypted().GetString("missionData"),
        R"([{"id":7,"index":0,"scoreData":[{"Score":0}]},{"id":9,"index":0,"scoreData":[{"Score":0}]}])");
    manager->DeRegister(7);
    EXPECT_EQ(manager->GetProgress(7), nullptr);
}

TEST_F(MissionTest, ScoresCountMatchingDefeatsAndStopAtTheTarget) {
    manager->Register(10);
    playing = &kaio;
    // The beaten character has the required id 10 and the map suits both goals, so a score here
    // would mean the wrong character was compared.
    manager->InsertScore(&tigra, &isles);
    EXPECT_EQ(Score(10), 0) << "the character played is the one counted";
    playing = &tigra;
    manager->InsertScore(nullptr, &plains);
    EXPECT_EQ(Score(10, 0), 1);
    EXPECT_EQ(Score(10, 1), 0) << "another map does not count";
    EXPECT_FALSE(manager->IsFinishedMission());
    // Four more defeats would bring the goals to 5 and 4; they stop at their targets, 2 and 1.
    for (int i = 0; i < 4; ++i) {
        manager->InsertScore(nullptr, &isles);
    }
    EXPECT_EQ(Score(10, 0), 2);
    EXPECT_EQ(Score(10, 1), 1);
    EXPECT_TRUE(manager->IsFinishedMission(*database.GetData(10)));
}

TEST_F(MissionTest, CompletingAdvancesTheChainUntilItEnds) {
    for (int expectedStep = 0; expectedStep < 3; ++expectedStep) {
        ASSERT_TRUE(manager->MissionAvaiable(*database.GetData(7)));
        manager->Register(7);
        ASSERT_NE(manager->GetProgress(7), nullptr);
        EXPECT_EQ(manager->GetProgress(7)->index, expectedStep);
        EXPECT_EQ(Score(7), 0);
        EXPECT_NE(manager->CompleteMission(7), nullptr);
        EXPECT_EQ(manager->GetProgress(7), nullptr);
    }
    // The key joins the mission's id and type name. Its value 3 is one past the last step, index
    // 2, which is how an ended chain is told from one still open.
    EXPECT_EQ(Encrypted().GetInt("missionIndex7coin"), 3);
    EXPECT_FALSE(manager->MissionAvaiable(*database.GetData(7)));
    manager->Register(7);
    EXPECT_EQ(manager->GetProgress(7), nullptr);
    EXPECT_EQ(manager->CompleteMission(7), nullptr);
}

TEST_F(MissionTest, ALoopMissionKeepsItsStep) {
    // The second round works because the index stays 0; moving on to 1 would end this one-step
    // mission.
    for (int i = 0; i < 2; ++i) {
        manager->Register(9);
        EXPECT_NE(manager->CompleteMission(9), nullptr);
    }
    EXPECT_EQ(manager->Step(9, GlobalMissionType::bean), 0);
}

TEST_F(MissionTest, LoadingDropsRemovedMissionsAndFitsScoresToTheStep) {
    // The stored step 1 contradicts index 0 in the list. Step 1 has one goal, so of mission 7's
    // scores 2 and 5 just the first is kept; mission 10 has two goals and one score, so a 0 is
    // added.
    Encrypted().SetInt("missionIndex7coin", 1);
    Encrypted().SetString("missionData",
                          R"([{"id":7,"index":0,"scoreData":[{"Score":2},{"Score":5}]},)"
                          R"({"id":55,"index":0,"scoreData":[]},)"
                          R"({"id":10,"index":0,"scoreData":[{"Score":1}]}])");
    manager = Make();
    ASSERT_EQ(manager->data.size(), 2u);
    EXPECT_EQ(manager->GetProgress(7)->index, 1) << "the stored step wins";
    EXPECT_EQ(manager->GetProgress(7)->scoreData.size(), 1u);
    EXPECT_EQ(Score(7), 2);
    EXPECT_EQ(manager->GetProgress(10)->scoreData.size(), 2u);
    EXPECT_EQ(Score(10, 1), 0);
    EXPECT_EQ(manager->GetProgress(55), nullptr);
}

TEST_F(MissionTest, ADamagedStoredListMeansNoMissionInProgress) {
    // The text breaks off inside an object, so it cannot be parsed; loading must end with an empty
    // list.
    Encrypted().SetString("missionData", "[{\"id\":7,");
    manager = Make();
    EXPECT_TRUE(manager->data.empty());
}

TEST_F(MissionTest, TheKKeyCountsADefeatWithoutAMap) {
    manager->Register(9);
    // One frame passes with K up, so the next is the first to see it down and one defeat is
    // counted.
    world.Frame(0.02f);
    world.GetInput().SetKey(engine::Key::K, true);
    world.Frame(0.02f);
    EXPECT_EQ(Score(9), 1);
}

}  // namespace
