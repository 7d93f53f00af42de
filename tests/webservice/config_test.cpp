#include <gtest/gtest.h>

#include "webservice/config.h"

namespace {

TEST(ServiceConfigTest, KeysLeftOutKeepTheirDefaults) {
    const auto parsed = webservice::ParseConfig(R"({"ranking_rows": 7, "games": [3, 4]})");
    ASSERT_TRUE(parsed.config) << parsed.error;
    EXPECT_EQ(parsed.config->rankingRows, 7);
    EXPECT_EQ(parsed.config->games, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(parsed.config->maxBodyBytes, webservice::ServiceConfig{}.maxBodyBytes);
    EXPECT_GT(parsed.config->WorkerCount(), 0);
}

TEST(ServiceConfigTest, MistakesAreReportedByName) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"[]", "not a JSON object"},
        {R"({"ranking_row": 7})", "unknown setting: ranking_row"},
        {R"({"ranking_rows": "7"})", "ranking_rows must be a number"},
        {R"({"max_body_bytes": 100000})", "max_body_bytes is out of range"},
        {R"({"games": [1, "two"]})", "games must be a list"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = webservice::ParseConfig(text);
        EXPECT_FALSE(parsed.config) << text;
        EXPECT_NE(parsed.error.find(message), std::string::npos) << parsed.error;
    }
}

}  // namespace
