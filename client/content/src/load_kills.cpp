// kills.json: what each kill of the local player earns.
#include "client/records/kill_rewards.h"
#include "loader.h"

namespace content {

namespace {

constexpr std::size_t kLanguages = 3;  // English, Portuguese, Spanish

}  // namespace

// Replaces the kill rewards with those of the file. Amounts are stored through SetValue and
// checked through GetValue, so the test sees the stored number; 0 passes.
void Loader::ParseKills(const Node& root) {
    KillRewards& kills = content_.kills;
    kills.exp.SetValue(root["exp"].Int());
    if (kills.exp.GetValue() < 0) root["exp"].Fail("the experience of a kill is not below 0");
    kills.rankingFactor.SetValue(root["rankingFactor"].Int());
    if (kills.rankingFactor.GetValue() < 0) {
        root["rankingFactor"].Fail("the ranking score of a kill is not below 0");
    }
    kills.defeatConfig.clear();
    for (const Node& node : root.Items("defeatConfig")) {
        // The reference is good only until the next emplace_back, which may move the entries, so
        // it is used within this pass alone.
        KillProps& entry = kills.defeatConfig.emplace_back();
        entry.killMessage = node["killMessage"].StringList();
        // The count must match exactly: two texts fail, and so do four.
        if (entry.killMessage.size() != kLanguages) {
            node["killMessage"].Fail("one text per language");
        }
        entry.killSound = node.String("killSound", "");
        entry.coinType = node["coinType"].Enum<CoinType>();
        entry.value.SetValue(node["value"].Int());
        if (entry.value.GetValue() < 0) node["value"].Fail("a kill's amount is not below 0");
    }
    // Tested after the loop, so a missing reward list cannot pass as an empty one.
    if (kills.defeatConfig.empty()) root["defeatConfig"].Fail("at least one reward entry");
}

}  // namespace content
