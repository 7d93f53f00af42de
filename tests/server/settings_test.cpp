// Settings files: every fault is a clear error, never a silent default.
#include <gtest/gtest.h>

#include "server/server_config.h"

namespace server {
namespace {

TEST(Settings, DefaultsAndOverrides) {
    // An empty object is a valid file: every setting has a default, so a file names only what it
    // changes.
    auto empty = ParseServerConfig("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.Value().password, "");
    EXPECT_EQ(empty.Value().chatLength, 40u);
    EXPECT_EQ(empty.Value().peersPerAddress, 4u);
    auto set = ParseServerConfig(
        R"({"password": "x", "operators": ["10.0.0.1"], "keepEmptyRooms": true,
            "chatRate": {"messages": 1, "seconds": 2}, "maxClients": 12})");
    ASSERT_TRUE(set) << set.Reason();
    EXPECT_EQ(set.Value().operators, std::vector<std::string>{"10.0.0.1"});
    EXPECT_TRUE(set.Value().keepEmptyRooms);
    EXPECT_EQ(set.Value().chatRate.seconds, 2);
    EXPECT_EQ(set.Value().maxClients, 12u);
    // The delay may be a fraction of a second; other tests rely on this to respawn quickly.
    auto lives = ParseServerConfig(
        R"({"respawnDelaySeconds": 0.25, "lifeRequestRate": {"messages": 4, "seconds": 2}})");
    ASSERT_TRUE(lives) << lives.Reason();
    EXPECT_DOUBLE_EQ(lives.Value().respawnDelaySeconds, 0.25);
    EXPECT_EQ(lives.Value().lifeRequestRate.messages, 4);
}

TEST(Settings, FaultsAreNamed) {
    // The second field is a piece of text the reason must contain, mostly the name of the faulty
    // key.
    struct Case {
        const char* json;
        const char* mentions;
    };
    // A misspelled key is refused rather than ignored. The coin rates are the one fault between
    // two settings: 9 is above the maximum of 5 given beside it.
    const std::vector<Case> cases = {
        {"[]", "not a JSON object"},
        {"{", "not a JSON object"},
        {R"({"pasword": ""})", "pasword"},
        {R"({"maxClients": 0})", "maxClients"},
        {R"({"maxClients": "10"})", "maxClients"},
        {R"({"chatRate": {"messages": 0, "seconds": 1}})", "chatRate"},
        {R"({"operators": [1]})", "operators"},
        {R"({"coinRate": 9, "maxCoinRate": 5})", "maxCoinRate"},
        {R"({"respawnDelaySeconds": -1})", "respawnDelaySeconds"},
        {R"({"killerGraceSeconds": "2"})", "killerGraceSeconds"},
        {R"({"killCreditRate": {"messages": 0, "seconds": 60}})", "killCreditRate"},
    };
    for (const auto& c : cases) {
        auto result = ParseServerConfig(c.json);
        // An accepted fault ends the test here, before Reason is asked of a result that has none.
        ASSERT_FALSE(result) << c.json;
        EXPECT_NE(result.Reason().find(c.mentions), std::string::npos)
            << c.json << " -> " << result.Reason();
    }
}

}  // namespace
}  // namespace server
