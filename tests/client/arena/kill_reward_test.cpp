/*
 * Pays kills through the arena's reward controller and checks what each one leaves behind: coins,
 * experience, ranking score, banner, sound and stored values. The expected amounts are read from
 * the authored kill content, so retuning the rewards does not break the checks. Kills mostly go
 * through a helper that pays first and logs second, the order the mission test depends on. The
 * controller moves through its entries by a running count that wraps at the end of the list.
 */
#include <gtest/gtest.h>

#include "client/arena/defeat_enemy_controller.h"
#include "client/progression/experience_manager.h"
#include "client/progression/global_mission_manager.h"
#include "client/progression/ranking_character.h"
#include "client/ui/sound_manager.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "match_rewards_fixture.h"

namespace match_rewards_test {
namespace {

// Authored: the first mission asks for five defeats anywhere.
constexpr int kFiveDefeatsMission = 1;

// What the room does with a kill line naming the local player: the reward, then the line.
void KillLine(ArenaChat& chat, DefeatEnemyController& rewards, const std::string& line) {
    // The reward must come first: a mission finished by this kill writes its own line to the log
    // while the reward is handled, and that line has to stand above the kill line.
    rewards.OnDefeatPlayer();
    chat.UpdateLog(line);
}

TEST_F(MatchRewardsTest, KillsEarnTheEntriesInTurnOncePerKillLine) {
    const std::vector<KillProps>& entries = content.kills.defeatConfig;
    ASSERT_EQ(entries.size(), 3u);
    const int exp = content.kills.exp.GetValue();
    // With an authored experience of zero, the experience checks below would pass even if nothing
    // were paid.
    ASSERT_GT(exp, 0);
    const int yellowBefore = Balance(CoinType::Yellow);
    const int redBefore = Balance(CoinType::Red);
    int yellow = yellowBefore;
    int red = redBefore;

    // Five kills over three entries use indexes 0, 1, 2, 0, 1, so the wrap back to the first entry
    // is covered too.
    for (int kill = 0; kill < 5; ++kill) {
        SCOPED_TRACE(kill);
        const std::size_t entry = static_cast<std::size_t>(kill % 3);
        const KillProps& paid = entries[entry];
        // Read before the kill, the count is the index of the entry about to be paid, not of the
        // last one paid.
        EXPECT_EQ(rewards->defeatCount.Get(), static_cast<int>(entry));
        KillLine(*chat, *rewards, "kill line " + std::to_string(kill));
        (paid.coinType == CoinType::Red ? red : yellow) += paid.value.GetValue();
        EXPECT_EQ(Balance(CoinType::Yellow), yellow);
        EXPECT_EQ(Balance(CoinType::Red), red);
        EXPECT_EQ(statics->Experience->experience.GetValue(), exp * (kill + 1));
        EXPECT_EQ(statics->ranking->GetKillRank(), kill + 1);
        EXPECT_EQ(ranking->score.GetValue(), kill + 1);
        EXPECT_EQ(rewards->defeatMessageTxt->GetText(), paid.killMessage[0]);
        EXPECT_EQ(rewards->defeatValueTxt->GetText(), "+" + std::to_string(paid.value.GetValue()));
        const std::string icon = statics->coinManager->GetData(paid.coinType)->Property().icon;
        ASSERT_TRUE(rewards->defeatDiamondImg->sprite);
        EXPECT_EQ(rewards->defeatDiamondImg->sprite->name, icon);
        EXPECT_TRUE(rewards->IsPlayingAnimation());
        const auto& played = Effects().OneShots();
        // The list of played effects keeps growing, so a size of kill + 1 proves that a kill plays
        // exactly one sound.
        ASSERT_EQ(played.size(), static_cast<std::size_t>(kill + 1));
        ASSERT_TRUE(played.back());
        EXPECT_EQ(played.back()->Name(), paid.killSound);
    }
    // Nothing else pays: the banner closing, later frames, other lines of the log and chat.
    Run(3);
    EXPECT_FALSE(rewards->IsPlayingAnimation());
    chat->UpdateLog("someone else's kill line");
    chat->UpdateChat("a chat line");
    Run(1);
    EXPECT_EQ(Balance(CoinType::Yellow), yellow);
    EXPECT_EQ(Balance(CoinType::Red), red);
    EXPECT_EQ(statics->ranking->GetKillRank(), 5);
    // Written to the stores, once each: what a restart reads back.
    EXPECT_EQ(Encrypted().GetInt(statics->coinManager->GetData(CoinType::Yellow)->StorageKey()),
              yellow);
    EXPECT_EQ(Encrypted().GetInt(statics->coinManager->GetData(CoinType::Red)->StorageKey()), red);
    EXPECT_EQ(Encrypted().GetInt(ExperienceManager::kStorageKey), exp * 5);
}

TEST_F(MatchRewardsTest, WithOneEntryEveryKillEarnsIt) {
    rewards->defeatConfig.resize(1);
    // The reference is taken after the resize and the list is not changed again, so it stays valid
    // through the loop.
    const KillProps& only = rewards->defeatConfig.front();
    const int before = Balance(only.coinType);
    for (int kill = 1; kill <= 3; ++kill) {
        rewards->OnDefeatPlayer();
        // With one entry the count wraps to 0 after each kill, so the same entry is always next.
        EXPECT_EQ(rewards->defeatCount.Get(), 0);
        EXPECT_EQ(Balance(only.coinType), before + kill * only.value.GetValue());
    }
}

TEST_F(MatchRewardsTest, AKillThatFinishesAMissionLogsItBeforeTheKillLineOnce) {
    statics->Mission->Register(kFiveDefeatsMission);
    ASSERT_TRUE(statics->Mission->GetProgress(kFiveDefeatsMission));
    for (int kill = 1; kill <= 4; ++kill) {
        KillLine(*chat, *rewards, "kill " + std::to_string(kill));
    }
    // The log holds three lines, oldest first, so the fourth kill has already pushed out "kill 1".
    EXPECT_EQ(chat->messageList, (std::deque<std::string>{"kill 2", "kill 3", "kill 4"}));

    KillLine(*chat, *rewards, "kill 5");
    // The fifth kill adds two lines at once, so two old ones, "kill 2" and "kill 3", drop out.
    EXPECT_EQ(chat->messageList,
              (std::deque<std::string>{"kill 4", "Mission complete!", "kill 5"}));
    EXPECT_EQ(chat->messageUIList[1]->GetText(), "Mission complete!");

    // The mission waits in the menu; later kills do not announce it again.
    KillLine(*chat, *rewards, "kill 6");
    EXPECT_EQ(chat->messageList,
              (std::deque<std::string>{"Mission complete!", "kill 5", "kill 6"}));
    // Six kills were made, yet the score stays at the five the mission asks for.
    EXPECT_EQ(statics->Mission->GetProgress(kFiveDefeatsMission)->scoreData[0].Score, 5);
}

}  // namespace
}  // namespace match_rewards_test
