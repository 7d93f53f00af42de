// The frame trace in a match: the arena's new log and chat lines of each frame, as players read
// them, and the stored balances, so that an end-to-end run can tell a kill, its line and its
// reward apart frame by frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "client/arena/frame_trace.h"
#include "match_rewards_fixture.h"

namespace match_rewards_test {
namespace {

class MatchTraceTest : public MatchRewardsTest {
protected:
    // The lines of the frames run while `play` ran, one frame at a time.
    std::vector<nlohmann::json> Trace(const std::vector<std::function<void()>>& frames) {
        const auto file = std::filesystem::path(std::getenv("HOME")) / "match-trace.jsonl";
        {
            FrameTrace trace(world, file);
            EXPECT_TRUE(trace.IsOpen());
            for (const auto& play : frames) {
                play();
                world.Frame(kFrame);
            }
        }
        std::ifstream in(file);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
};

TEST_F(MatchTraceTest, EachFrameCarriesItsNewLinesEvenRepeatsAndMoreThanTheListKeeps) {
    const std::string kill =
        "<color=#ffffff>Kaio</color><color=#a52a2aff> Defeated </color>"
        "<color=#ffffff>Bot1</color>";
    const auto lines = Trace({
        [] {},
        [&] { chat->UpdateLog(kill); },
        // The same line again, then more at once than the log keeps.
        [&] { chat->UpdateLog(kill); },
        [&] {
            for (int i = 0; i < 5; ++i) {
                chat->UpdateLog("line " + std::to_string(i));
            }
            chat->UpdateChat("<color=#ffffff>Bea</color>: hi");
        },
        [] {},
    });
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_FALSE(lines[0].contains("log"));
    EXPECT_EQ(lines[1]["log"], nlohmann::json({"Kaio Defeated Bot1"}));
    EXPECT_EQ(lines[2]["log"], nlohmann::json({"Kaio Defeated Bot1"}));
    // The log keeps three: the two older of the five never showed, and are not made up.
    EXPECT_EQ(lines[3]["log"], nlohmann::json({"line 2", "line 3", "line 4"}));
    EXPECT_EQ(lines[3]["chat"], nlohmann::json({"Bea: hi"}));
    EXPECT_FALSE(lines[4].contains("log"));
    EXPECT_FALSE(lines[4].contains("chat"));
}

TEST_F(MatchTraceTest, AKillRewardShowsInTheBalanceOfTheFrameItIsPaid) {
    const int before = Balance(CoinType::Yellow);
    const auto lines = Trace({[] {}, [&] { rewards->OnDefeatPlayer(); }, [] {}});
    ASSERT_EQ(lines.size(), 3u);
    const int reward = content.kills.defeatConfig.front().value.GetValue();
    ASSERT_EQ(content.kills.defeatConfig.front().coinType, CoinType::Yellow);
    EXPECT_EQ(lines[0]["coins"]["Yellow"], before);
    EXPECT_EQ(lines[1]["coins"]["Yellow"], before + reward);
    EXPECT_EQ(lines[2]["coins"]["Yellow"], before + reward);
    EXPECT_TRUE(lines[1]["coins"].contains("Green"));
}

}  // namespace
}  // namespace match_rewards_test
