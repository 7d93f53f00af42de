/*
 * Sends the service input it has to turn away and checks the refusals: malformed fields, an
 * oversized body, requests above the rate and settings it cannot use. SetUp of the fixture has
 * already started a service without a rate limit when a test body begins. The last two tests call
 * Start again, which replaces that service with one on their own settings.
 */
#include "service_fixture.h"

namespace {

struct BadRequestCase {
    const char* what;
    const char* path;
    Fields fields;
};

using LimitsTest = ServiceTest;

TEST_F(LimitsTest, BadInputIsRefusedWith400AndAShortText) {
    const std::string longText(200, 'a');
    const std::string longName(25, 'n');
    // Each row breaks one rule and keeps its other fields well formed, so a 400 can be pinned on
    // the rule that `what` names.
    const std::vector<BadRequestCase> cases = {
        {"missing userId", "/signin", {{"gameId", "1"}}},
        {"missing gameId", "/signin", {{"userId", "a"}}},
        {"empty userId", "/signin", {{"userId", ""}, {"gameId", "1"}}},
        {"oversized userId", "/signin", {{"userId", longText}, {"gameId", "1"}}},
        {"gameId not a number", "/signin", {{"userId", "a"}, {"gameId", "1x"}}},
        {"gameId out of range", "/signin", {{"userId", "a"}, {"gameId", "99999999999"}}},
        {"nickname too long",
         "/register",
         {{"userName", longName}, {"userId", "a"}, {"gameId", "1"}}},
        {"nickname of spaces",
         "/register",
         {{"userName", "   "}, {"userId", "a"}, {"gameId", "1"}}},
        {"control character",
         "/register",
         {{"userName", "a\nb"}, {"userId", "a"}, {"gameId", "1"}}},
        {"broken UTF-8", "/register", {{"userName", "a\xC3"}, {"userId", "a"}, {"gameId", "1"}}},
        {"overlong UTF-8",
         "/register",
         {{"userName", "\xC0\xAF"}, {"userId", "a"}, {"gameId", "1"}}},
        {"missing code", "/code", {{"gameId", "1"}}},
        {"oversized code", "/code", {{"code", longText}, {"gameId", "1"}}},
        {"non-numeric score",
         "/score",
         {{"score", "ten"}, {"userId", "a"}, {"uniqueId", "01"}, {"gameId", "1"}}},
        {"negative score",
         "/score",
         {{"score", "-4"}, {"userId", "a"}, {"uniqueId", "01"}, {"gameId", "1"}}},
        {"score too high",
         "/score",
         {{"score", "1000001"}, {"userId", "a"}, {"uniqueId", "01"}, {"gameId", "1"}}},
        {"fractional score",
         "/score",
         {{"score", "2.5"}, {"userId", "a"}, {"uniqueId", "01"}, {"gameId", "1"}}},
        {"unknown ref",
         "/ranking",
         {{"ref", "set"}, {"uniqueId", "global"}, {"rankType", "daily"}, {"gameId", "1"}}},
        {"unknown period",
         "/ranking",
         {{"ref", "get"}, {"uniqueId", "global"}, {"rankType", "year"}, {"gameId", "1"}}},
        {"missing playerID", "/Others/abandonarCla.php", {}},
    };
    for (const auto& bad : cases) {
        const auto answer = Post(bad.path, bad.fields);
        EXPECT_EQ(answer.status, 400) << bad.what;
        EXPECT_FALSE(answer.body.empty()) << bad.what;
        // The bound also catches an answer that echoes its input: the 200 letters of longText
        // would not fit.
        EXPECT_LT(answer.body.size(), 64u) << bad.what;
    }
    // The body is 7 + 10000 + 9 = 10016 bytes. The exact text matters, because the userId alone
    // would earn a 400 for its length.
    const auto huge = PostRaw("/signin", "userId=" + std::string(10000, 'a') + "&gameId=1");
    EXPECT_EQ(huge.status, 400);
    EXPECT_EQ(huge.body, "body too large");

    // A nickname at the limit, counted in letters rather than bytes, is fine.
    const std::string twentyFourLetters = "\xC3\xA9\xC3\xA9" + std::string(22, 'e');
    // Two letters of two bytes and 22 of one make 24 letters in 26 bytes, so a count of bytes
    // would refuse this name just as longName with its 25 is refused.
    EXPECT_EQ(Json(Register("a", twentyFourLetters))["type"], 2);
    EXPECT_EQ(Get("/health").body, "ok");
}

TEST_F(LimitsTest, RateLimitAnswers429PerAddressButNotHealth) {
    // One request per 100 seconds refills next to nothing during the test, so the burst of 3 is
    // all it can spend. TestConfig already sets the rate to 0 earlier in the same JSON object; the
    // test relies on this later value winning.
    Start(web_test::TestConfig(R"("rate_limit_per_second": 0.01, "rate_limit_burst": 3)"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Get("/version").status, 200) << i;
    }
    // The fourth request goes to another path, which shows that the allowance is shared between
    // paths.
    const auto limited = Post("/signin", {{"userId", "a"}, {"gameId", "1"}});
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body, "too many requests");
    EXPECT_EQ(Get("/health").status, 200);
}

TEST_F(LimitsTest, BadConfigurationStopsTheStartWithAMessage) {
    // The key is misspelt, and must stop the start instead of being ignored. The exception comes
    // from the ServiceProcess constructor, which throws when the program ends before it listens.
    EXPECT_THROW(Start(R"({"rate_limit_per_secnd": 5})"), std::runtime_error);
    EXPECT_THROW(Start("not json"), std::runtime_error);
}

}  // namespace
