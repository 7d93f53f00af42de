/*
 * Checks how gained experience turns into level, badge and progress, and how kill counts turn into
 * a rank. The experience tests provide storage to the world before a manager loads, so a total can
 * be checked both in the manager and under the stored key. The ranking test sets thresholds and
 * kills directly.
 */
#include <gtest/gtest.h>

#include "client/progression/experience_manager.h"
#include "client/progression/ranking_character.h"
#include "client/records/others.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

class ExperienceTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ProvideStorage(world);
    }
    ExperienceManager& Manager() {
        auto& manager = world.CreateObject("exp").AddComponent<ExperienceManager>();
        manager.Load();
        return manager;
    }
    engine::World world;
};

TEST_F(ExperienceTest, LevelBadgeAndProgress) {
    ExperienceManager& experience = Manager();
    EXPECT_EQ(experience.Level(), 0);
    EXPECT_EQ(experience.Elo(), 0);
    EXPECT_FLOAT_EQ(experience.CalculeExperienceProgress(0), 0);
    experience.IncreaseExperience(EasyTool::EasyInt(10000));
    EXPECT_EQ(experience.Level(), 11);
    EXPECT_EQ(experience.Elo(), 7);
    EXPECT_EQ(ExperienceManager::CalculeExperienceOnNextLevel(11), 14400);
    // (10000 - 12100) / 2300: the two curves disagree and the value is passed on as it is.
    EXPECT_FLOAT_EQ(experience.CalculeExperienceProgress(11), -2100.0f / 2300.0f);
    // Level 9 runs from 100 * 9 * 9 = 8100 to 100 * 10 * 10 = 10000, so a total of 10000 just
    // fills it.
    EXPECT_FLOAT_EQ(experience.CalculeExperienceProgress(9), 1900.0f / 1900.0f);
    EXPECT_EQ(Encrypted().GetInt("exp"), 10000);
}

TEST_F(ExperienceTest, ATamperedAmountAddsNothingButTheTotalIsSaved) {
    ExperienceManager& experience = Manager();
    experience.IncreaseExperience(EasyTool::EasyInt(50));
    EasyTool::EasyInt forged(500);
    // One flipped masked bit makes the whole amount count as nothing: the total stays 50.
    forged.value.MaskedBits() ^= 0x10;
    experience.IncreaseExperience(forged);
    EXPECT_EQ(experience.experience.GetValue(), 50);
    // With the key gone, reading 50 rather than the fallback -1 shows that the call saves the
    // total even when it adds nothing.
    Encrypted().DeleteKey("exp");
    experience.IncreaseExperience(forged);
    EXPECT_EQ(Encrypted().GetInt("exp", -1), 50);
}

TEST(RankingTest, KillsGiveTheHighestRankReached) {
    Others others;
    RankingCharacter ranking;
    ranking.others = &others;
    struct Case {
        std::vector<int> thresholds;
        int kills;
        int rank;
    };
    // The rank is the index of the last threshold reached, equality included: with {0, 10, 50}, 9
    // kills give 0 and 10 give 1. Below the first threshold, or with no thresholds, it is -1.
    for (const Case& c :
         {Case{{0, 10, 50}, 0, 0}, Case{{0, 10, 50}, 10, 1}, Case{{0, 10, 50}, 9, 0},
          Case{{5, 10}, 3, -1}, Case{{0, 10, 50}, 500, 2}, Case{{}, 3, -1}}) {
        others.rankValues = c.thresholds;
        ranking.killRank = c.kills;
        EXPECT_EQ(ranking.GetPlayerRanking(), c.rank) << c.kills;
    }
    ranking.killRank = 0;
    ranking.IncreaseRank(Rank::Kill);
    ranking.IncreaseRank(Rank::Death);
    ranking.IncreaseRank(Rank::Death);
    // Rank::All raises neither counter checked below.
    ranking.IncreaseRank(Rank::All);
    EXPECT_EQ(ranking.GetKillRank(), 1);
    EXPECT_EQ(ranking.GetDeathRank(), 2);
}

}  // namespace
