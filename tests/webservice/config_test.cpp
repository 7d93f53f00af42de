/*
 * Checks how the service's JSON settings are parsed: absent keys keep their defaults, numbers are
 * held to their type and range, and a mistake gives a reason that names the setting.
 */
#include <gtest/gtest.h>

#include "webservice/config.h"

namespace {

TEST(ServiceConfigTest, KeysLeftOutKeepTheirDefaults) {
    const auto parsed = webservice::ParseConfig(R"({"ranking_rows": 7, "games": [3, 4]})");
    ASSERT_TRUE(parsed) << parsed.Reason();
    EXPECT_EQ(parsed->rankingRows, 7);
    EXPECT_EQ(parsed->games, (std::vector<std::int32_t>{3, 4}));
    // Compared with a default-built config, so the test holds when the default changes.
    EXPECT_EQ(parsed->maxBodyBytes, webservice::ServiceConfig{}.maxBodyBytes);
    EXPECT_GT(parsed->WorkerCount(), 0);
}

TEST(ServiceConfigTest, WholeNumbersAtTheEdgesOf32BitsAreKept) {
    const auto parsed = webservice::ParseConfig(
        R"({"default_game": -2147483648, "games": [2147483647], "rate_limit_per_second": 0.5})");
    ASSERT_TRUE(parsed) << parsed.Reason();
    EXPECT_EQ(parsed->defaultGame, INT32_MIN);
    EXPECT_EQ(parsed->games, (std::vector<std::int32_t>{INT32_MAX}));
    EXPECT_EQ(parsed->rateLimitPerSecond, 0.5) << "rates may be fractions";
}

TEST(ServiceConfigTest, MistakesAreReportedByName) {
    // Each message need only appear somewhere in the reason. Whole numbers are judged by how they
    // are written, so 7.0 and 1e6 are refused. The large values would wrap if cut to 32 bits:
    // 4294967297 is 2 to the power 32 plus 1 and would pass as game 1.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"[]", "not a JSON object"},
        {R"({"workers": )", "the configuration is not a JSON object"},
        {R"({"ranking_row": 7})", "unknown setting: ranking_row"},
        {R"({"ranking_rows": "7"})", "ranking_rows must be a number"},
        {R"({"max_body_bytes": 100000})", "max_body_bytes is out of range"},
        {R"({"games": [1, "two"]})", "games must be a list"},
        {R"({"workers": 8.5})", "workers must be a whole number"},
        {R"({"ranking_rows": 7.0})", "ranking_rows must be a whole number"},
        {R"({"max_score": 1e6})", "max_score must be a whole number"},
        {R"({"default_game": 4294967297})", "default_game is out of range"},
        {R"({"default_game": -2147483649})", "default_game is out of range"},
        {R"({"keep_alive_seconds": 18446744073709551615})", "keep_alive_seconds is out of range"},
        {R"({"games": [1, 4294967297]})", "games must be a list"},
        {R"({"games": [2.5]})", "games must be a list"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = webservice::ParseConfig(text);
        EXPECT_FALSE(parsed) << text;
        // Reason() is read on failure only; a wrongly accepted text leaves it empty, which fails
        // the search below as well.
        const std::string reason = parsed ? std::string() : parsed.Reason();
        EXPECT_NE(reason.find(message), std::string::npos) << reason;
    }
}

}  // namespace
