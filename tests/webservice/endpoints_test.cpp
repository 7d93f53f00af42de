/*
 * Exercises the service's HTTP endpoints from outside: sign-in, daily rewards, gift codes,
 * rankings, configured texts and leaving a clan. A test usually registers players or runs admin
 * commands first, then posts the form a game client would send and compares the answer. Admin
 * commands act on the service while it runs, so their effect is expected in the very next request.
 * Refusals are checked as closely as successes, often by a later request showing that a refused
 * one left nothing behind.
 */
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "service_fixture.h"

namespace {

// Formats the day in UTC as the admin command takes it, for example 2001-01-01. That is ten
// characters and a terminator, so the 16-byte buffer has room.
std::string UtcDate(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

std::string UtcWeekday() {
    // Ordered to match tm_wday, which counts from 0 for Sunday; a Wednesday gives 3 and so "wed".
    static const char* kDays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    const std::time_t seconds = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return kDays[parts.tm_wday];
}

using SignInTest = ServiceTest;

TEST_F(SignInTest, UnknownPlayerRegistersOnceAndThenSignsIn) {
    EXPECT_EQ(Post("/signin", {{"userId", "gp-1"}, {"gameId", "1"}}).body, "null");

    const auto registered = Json(Register("gp-1", "Kaio"));
    EXPECT_EQ(registered["type"], 2);

    // A different account with the same name in another letter case, so only the name can be the
    // reason for the refusal.
    const auto taken = Json(Register("gp-2", "kaio"));
    EXPECT_EQ(taken["type"], 1) << "nicknames are unique per game, whatever the letter case";
    EXPECT_EQ(taken["code"], 1);
    // Here the name is free and the account is not, the reverse of the case above.
    EXPECT_EQ(Json(Register("gp-1", "Other"))["type"], 1) << "one profile per account";

    const auto profile = Json(Post("/signin", {{"userId", "gp-1"}, {"gameId", "1"}}).body);
    EXPECT_EQ(profile["userName"], "Kaio");
    EXPECT_EQ(profile["userTag"], "");
    EXPECT_EQ(profile["clanName"], "");
    EXPECT_GT(profile["userP"].get<int>(), 0);
    EXPECT_EQ(profile["clanId"], 0);
    EXPECT_EQ(profile["clanColor"], 0);

    // The same name is free in another game, and the profile does not leak across games.
    EXPECT_EQ(Post("/signin", {{"userId", "gp-1"}, {"gameId", "2"}}).body, "null");
    EXPECT_EQ(Json(Register("gp-3", "Kaio", "2"))["type"], 2);
}

TEST_F(SignInTest, UnknownGameAnswersLikeAnUnknownPlayer) {
    EXPECT_EQ(Post("/signin", {{"userId", "gp-1"}, {"gameId", "77"}}).body, "null");
    // Registering in a game the service does not know is refused, and the sign-in after it shows
    // that no profile was created on the way.
    EXPECT_EQ(Json(Register("gp-1", "Kaio", "77"))["type"], 1);
    EXPECT_EQ(Post("/signin", {{"userId", "gp-1"}, {"gameId", "77"}}).body, "null");
}

TEST_F(SignInTest, ANameHoldingTheWordNullIsStillARegisteredProfile) {
    ASSERT_EQ(Json(Register("gp-9", "nullnull"))["type"], 2);
    const auto answer = Post("/signin", {{"userId", "gp-9"}, {"gameId", "1"}}).body;
    // A bare null is the answer for an unknown player, so the raw text of a real profile must not
    // contain that word at all. The name therefore has to arrive in some escaped form, and the
    // next check shows that parsing the JSON gives it back unchanged.
    EXPECT_EQ(answer.find("null"), std::string::npos) << answer;
    EXPECT_EQ(Json(answer)["userName"], "nullnull");
}

TEST_F(SignInTest, SqlMetacharactersAreStoredAndReturnedAsPlainText) {
    const std::string name = "Bo'); DROP TABLE p;--";
    const std::string account = "x' OR '1'='1";
    ASSERT_EQ(Json(Register(account, name))["type"], 2);
    // If the quote in the account name had ended a string in a query, plain "x" might match. It
    // has to remain an unknown player.
    EXPECT_EQ(Post("/signin", {{"userId", "x"}, {"gameId", "1"}}).body, "null");
    EXPECT_EQ(Json(Post("/signin", {{"userId", account}, {"gameId", "1"}}).body)["userName"], name);

    // The character id holds a pattern wildcard as well as a quote. The ranking below must treat
    // it as an ordinary id and return the one row stored under it.
    ASSERT_EQ(Post("/score",
                   {{"score", "5"}, {"userId", account}, {"uniqueId", "%';--"}, {"gameId", "1"}})
                  .body,
              "ok");
    const auto ranking =
        Json(Post("/ranking",
                  {{"ref", "get"}, {"uniqueId", "%';--"}, {"rankType", "daily"}, {"gameId", "1"}})
                 .body);
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking[0]["Name"], name);
    EXPECT_EQ(Json(Post("/code", {{"code", "' OR 1=1 --"}, {"gameId", "1"}}).body)["type"], 0);
    EXPECT_EQ(Post("/daily", {{"userId", "' OR ''='"}, {"gameId", "1"}}).status, 200);
}

using DailyRewardTest = ServiceTest;

TEST_F(DailyRewardTest, DeliveredOncePerUtcDay) {
    ASSERT_EQ(Json(Register("gp-1", "Kaio"))["type"], 2);
    const Fields claim = {{"userId", "gp-1"}, {"gameId", "1"}};

    // Claimed before a reward exists. This refusal must not use up the player's day, because the
    // same claim is granted further down.
    auto none = Json(Post("/daily", claim).body);
    EXPECT_EQ(none["type"], 1);
    EXPECT_EQ(none["code"], 2) << "no reward set for today";

    // Both entries apply to today, so the grant below shows which of them is chosen.
    Admin({"daily", "set", "--day", UtcWeekday(), "--reward", "weekday-reward"});
    Admin({"daily", "set", "--day", UtcDate(std::chrono::system_clock::now()), "--reward",
           "date-reward"});
    const auto granted = Json(Post("/daily", claim).body);
    EXPECT_EQ(granted["type"], 2);
    EXPECT_EQ(granted["message"], "date-reward") << "a date wins over its weekday";

    // Code 1 means already delivered, as opposed to code 2 for no reward and code 3 for an unknown
    // player or game.
    const auto again = Json(Post("/daily", claim).body);
    EXPECT_EQ(again["type"], 1);
    EXPECT_EQ(again["code"], 1);

    const auto unknown = Json(Post("/daily", {{"userId", "nobody"}, {"gameId", "1"}}).body);
    EXPECT_EQ(unknown["type"], 1);
    EXPECT_EQ(unknown["code"], 3);
    EXPECT_EQ(Json(Post("/daily", {{"userId", "gp-1"}, {"gameId", "55"}}).body)["code"], 3);
}

using GiftCodeTest = ServiceTest;

TEST_F(GiftCodeTest, MoneyAndCharacterCodesDecodeInTwoSteps) {
    // Added in lower case, redeemed as GOLD and listed as GOLD: letter case does not distinguish
    // codes.
    Admin({"code", "add", "--code", "gold", "--coin", "3", "--amount", "250", "--uses", "2"});
    Admin({"code", "add", "--code", "HERO", "--character", "07"});

    // No userId is sent, so the once-per-account rule stays out of the way and the two identical
    // requests run into the limit of two uses.
    for (int use = 0; use < 2; ++use) {
        const auto money = Json(Post("/code", {{"code", "GOLD"}, {"gameId", "1"}}).body);
        ASSERT_EQ(money["type"], 1);
        // The result field is itself a string of JSON, so it is parsed a second time. Inside it
        // the amount is a string while the coin type is a number.
        const auto coin = Json(money["result"].get<std::string>());
        EXPECT_EQ(coin["value"], "250");
        EXPECT_EQ(coin["type"], 3);
    }
    const auto usedUp = Json(Post("/code", {{"code", "GOLD"}, {"gameId", "1"}}).body);
    EXPECT_EQ(usedUp["type"], 0) << "past its use limit";

    const auto character = Json(Post("/code", {{"code", "hero"}, {"gameId", "1"}}).body);
    ASSERT_EQ(character["type"], 2);
    // The character id is compared as a string; read as a number it would lose its leading zero.
    EXPECT_EQ(Json(character["result"].get<std::string>())["value"], "07");

    EXPECT_EQ(Json(Post("/code", {{"code", "HERO"}, {"gameId", "2"}}).body)["type"], 0)
        << "codes belong to one game";
    EXPECT_EQ(Json(Post("/code", {{"code", "NOPE"}, {"gameId", "1"}}).body)["type"], 0);

    // Still 2/2 after the third attempt: a refused redemption is not counted.
    const auto listed = service_->Admin({"code", "list"});
    EXPECT_NE(listed.output.find("GOLD\tcoin 3 x250\tused 2/2"), std::string::npos)
        << listed.output;
}

TEST_F(GiftCodeTest, AnAccountRedeemsACodeOnceWhateverTheDevice) {
    Admin({"code", "add", "--code", "GOLD", "--coin", "1", "--amount", "50", "--uses", "10"});
    // Sends the same code with the extra fields appended and returns the answer's type, 1 for a
    // money reward and 0 for a refusal.
    auto redeem = [&](const Fields& extra) {
        Fields fields = {{"code", "gold"}, {"gameId", "1"}};
        fields.insert(fields.end(), extra.begin(), extra.end());
        return Json(Post("/code", fields).body)["type"].get<int>();
    };
    EXPECT_EQ(redeem({{"userId", "gp-1"}}), 1);
    EXPECT_EQ(redeem({{"userId", "gp-1"}}), 0) << "the same account from a second device";
    EXPECT_EQ(redeem({{"userId", "gp-2"}}), 1);
    // Without an account only the game's once-per-device rule applies.
    EXPECT_EQ(redeem({}), 1);
    EXPECT_EQ(redeem({}), 1);
    EXPECT_EQ(Post("/code", {{"code", "GOLD"}, {"gameId", "1"}, {"userId", ""}}).status, 400);

    // The four uses are gp-1, gp-2 and the two requests without an account. Neither the repeat by
    // gp-1 nor the request answered with 400 adds to them.
    const auto listed = service_->Admin({"code", "list"});
    EXPECT_NE(listed.output.find("GOLD\tcoin 1 x50\tused 4/10"), std::string::npos)
        << listed.output;
}

TEST_F(GiftCodeTest, ExpiredCodeIsRefused) {
    // The two codes also cover both ways of writing an expiry, a plain date and a full UTC
    // timestamp.
    Admin({"code", "add", "--code", "OLD", "--coin", "1", "--amount", "5", "--expires",
           "2001-01-01"});
    Admin({"code", "add", "--code", "NEW", "--coin", "1", "--amount", "5", "--expires",
           "2999-01-01T00:00:00Z"});
    EXPECT_EQ(Json(Post("/code", {{"code", "OLD"}, {"gameId", "1"}}).body)["type"], 0);
    EXPECT_EQ(Json(Post("/code", {{"code", "NEW"}, {"gameId", "1"}}).body)["type"], 1);
}

TEST_F(GiftCodeTest, AdminRefusesBadCodes) {
    Admin({"code", "add", "--code", "ONCE", "--character", "01"});
    const std::vector<std::vector<std::string>> refused = {
        {"code", "add", "--code", "once", "--character", "02"},          // exists
        {"code", "add", "--code", "NOREWARD"},                           // no reward
        {"code", "add", "--code", "X", "--coin", "1"},                   // no amount
        {"code", "add", "--code", "X", "--coin", "9", "--amount", "1"},  // no such currency
        {"code", "add", "--code", "X", "--character", "1", "--expires", "soon"},
        {"code", "add", "--code", "X", "--character", "1", "--game", "42"},  // unknown game
    };
    for (const auto& arguments : refused) {
        // Element 3 is the code itself in each of these commands, so a failure names the entry
        // that was wrongly accepted.
        EXPECT_NE(service_->Admin(arguments).exitCode, 0) << arguments[3];
    }
    // Four of the refused commands tried to add X. A command that failed but still stored its code
    // would show up here.
    EXPECT_EQ(Json(Post("/code", {{"code", "X"}, {"gameId", "1"}}).body)["type"], 0);
}

// Adds shorthands for the two ranking requests, both fixed to game 1.
class RankingTest : public ServiceTest {
protected:
    // Returns the raw body: "ok" when the score was taken, "null" when the account has no profile.
    std::string Score(const std::string& account, const std::string& character, int points) const {
        return Post("/score", {{"score", std::to_string(points)},
                               {"userId", account},
                               {"uniqueId", character},
                               {"gameId", "1"}})
            .body;
    }

    // Pass a character id for that character's list, or "global" for the list summed over
    // characters. The period is daily, week or month.
    nlohmann::json List(const std::string& unique, const std::string& period) const {
        return Json(
            Post("/ranking",
                 {{"ref", "get"}, {"uniqueId", unique}, {"rankType", period}, {"gameId", "1"}})
                .body);
    }
};

TEST_F(RankingTest, ScoresAddUpPerPeriodGloballyAndPerCharacter) {
    for (const auto& [account, name] : std::vector<std::pair<std::string, std::string>>{
             {"a", "Ann"}, {"b", "Ben"}, {"c", "Cy"}}) {
        ASSERT_EQ(Json(Register(account, name))["type"], 2);
    }
    // Ann reaches 10 + 8 = 18 over two characters and passes Ben's single 15, so the global order
    // depends on adding across characters.
    EXPECT_EQ(Score("a", "01", 10), "ok");
    EXPECT_EQ(Score("b", "02", 15), "ok");
    EXPECT_EQ(Score("a", "02", 8), "ok");
    EXPECT_EQ(Score("c", "01", 3), "ok");
    // With 99 points the unregistered account would lead the list if it were counted; the size
    // check of three rows rules that out.
    EXPECT_EQ(Score("stranger", "01", 99), "null");

    for (const char* period : {"daily", "week", "month"}) {
        const auto global = List("global", period);
        ASSERT_EQ(global.size(), 3u) << period;
        EXPECT_EQ(global[0]["Name"], "Ann");
        EXPECT_EQ(global[0]["Score"], "18");
        EXPECT_EQ(global[1]["Name"], "Ben");
        EXPECT_EQ(global[2]["Score"], "3");
        EXPECT_TRUE(global[0]["UserId"].is_string());
    }
    // On character 02 alone Ben's 15 beats Ann's 8, the opposite of the global order.
    const auto second = List("02", "week");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]["Name"], "Ben");
    EXPECT_EQ(second[1]["Score"], "8");
    EXPECT_TRUE(List("99", "daily").empty());

    // The admin listing separates rank, score and name with tabs.
    const auto admin = service_->Admin({"ranking", "--unique", "global", "--period", "month"});
    EXPECT_NE(admin.output.find("1\t18\tAnn"), std::string::npos) << admin.output;
}

TEST_F(RankingTest, NamesWithQuotesAndBackslashesComeBackAsRegistered) {
    // Covers quotes, a backslash, and non-ASCII letters followed by a backslash and a quote, the
    // characters that JSON escaping must handle.
    const std::vector<std::string> names = {R"(Say "hi")", R"(back\slash)",
                                            "\xC3\xA9t\xC3\xA9 \\\""};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto account = "q" + std::to_string(i);
        ASSERT_EQ(Json(Register(account, names[i]))["type"], 2) << names[i];
        // Falling scores of 10, 9 and 8 put the rows in the same order as names, so row i can be
        // compared with name i.
        Score(account, "01", 10 - static_cast<int>(i));
    }
    const auto rows = List("01", "month");
    ASSERT_EQ(rows.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(rows[i]["Name"], names[i]);
        EXPECT_EQ(rows[i]["Score"], std::to_string(10 - i));
    }
}

TEST_F(RankingTest, ListIsCappedAtTheConfiguredRows) {
    for (int i = 0; i < 8; ++i) {
        const auto account = "p" + std::to_string(i);
        ASSERT_EQ(Json(Register(account, "Player" + std::to_string(i)))["type"], 2);
        // Scores run from 10 to 17. With five rows kept, the list must start at 17 and end at 13,
        // dropping the lowest three.
        Score(account, "01", 10 + i);
    }
    const auto rows = List("global", "daily");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0]["Score"], "17");
    EXPECT_EQ(rows[4]["Score"], "13");
}

// Lists are answered from memory until the next score: whoever got "ok" for a score must find
// it in every list read afterwards, while other players' scores and lists run at the same time.
TEST_F(RankingTest, AListReadAfterAScoreHasIt) {
    constexpr int kPlayers = 4;
    constexpr int kTurns = 25;
    for (int p = 0; p < kPlayers; ++p) {
        ASSERT_EQ(Json(Register("r" + std::to_string(p), "Racer" + std::to_string(p)))["type"], 2);
    }
    std::vector<std::thread> players;
    // Atomic because the player threads all add to it; the main thread reads it after joining
    // them.
    std::atomic<int> stale = 0;
    for (int p = 0; p < kPlayers; ++p) {
        players.emplace_back([&, p] {
            const auto name = "Racer" + std::to_string(p);
            for (int turn = 1; turn <= kTurns; ++turn) {
                if (Score("r" + std::to_string(p), "01", 1) != "ok") {
                    ++stale;
                    continue;
                }
                const auto list = List("global", "daily");
                const auto mine = std::find_if(
                    list.begin(), list.end(), [&](const auto& row) { return row["Name"] == name; });
                // Each player scores one point per turn and is the only one adding to that total,
                // so after turn n it must be exactly n. A lower figure means the list was built
                // before the score.
                if (mine == list.end() || (*mine)["Score"] != std::to_string(turn)) {
                    ++stale;
                }
            }
        });
    }
    for (auto& player : players) {
        player.join();
    }
    EXPECT_EQ(stale, 0);
    // The players all finish level on 25, so the first row shows that score whoever holds it.
    EXPECT_EQ(List("global", "daily")[0]["Score"], std::to_string(kTurns));
}

using TextsTest = ServiceTest;

TEST_F(TextsTest, VersionAndStartupInfoArePlainConfiguredTexts) {
    EXPECT_EQ(Get("/version").body, "");
    Admin({"text", "set", "--version", "1.4.2", "--info", "142"});
    // Game 2 gets only its info text, so the requests below can tell whether the texts of the two
    // games are kept apart.
    Admin({"text", "set", "--game", "2", "--info", "com.example.other"});
    EXPECT_EQ(Get("/version").body, "1.4.2");
    EXPECT_EQ(Get("/info").body, "142");
    EXPECT_EQ(Get("/info?gameId=2").body, "com.example.other");
    EXPECT_EQ(Get("/version?gameId=2").body, "");
    EXPECT_EQ(Get("/version?gameId=abc").status, 400);
}

TEST_F(TextsTest, ThePrivacyPolicyIsServedOnceAnOperatorHasSetIt) {
    EXPECT_EQ(Get("/privacy").status, 404);
    // A file that opens but fails to read (here: address 0 of the admin's own memory) changes
    // nothing, not even the other texts of the same command.
    const auto unreadable =
        service_->Admin({"text", "set", "--version", "9.9", "--privacy-file", "/proc/self/mem"});
    EXPECT_NE(unreadable.exitCode, 0);
    EXPECT_NE(unreadable.output.find("cannot read"), std::string::npos) << unreadable.output;
    EXPECT_EQ(Get("/privacy").status, 404);
    EXPECT_EQ(Get("/version").body, "");
    // The process id in the name keeps test processes running side by side from sharing the file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("skyfray-privacy-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the admin command reads it.
    std::ofstream(file) << "Nothing is sold.\nLine two <b>as text</b>\n";
    Admin({"text", "set", "--privacy-file", file.string()});
    // Removed before the page is requested, so the answer must come from stored text and not from
    // the file.
    std::filesystem::remove(file);
    const auto page = Get("/privacy");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "Nothing is sold.\nLine two <b>as text</b>\n");
}

TEST_F(TextsTest, HealthAndLeaveClan) {
    EXPECT_EQ(Get("/health").body, "ok");
    ASSERT_EQ(Json(Register("gp-1", "Kaio"))["type"], 2);
    // The path ends in a bare question mark, an empty query that must still reach the same
    // handler.
    const auto leave = Post("/Others/abandonarCla.php?", {{"playerID", "gp-1"}});
    EXPECT_EQ(leave.status, 200);
    EXPECT_EQ(leave.body, "no clan");
    EXPECT_EQ(Post("/Others/abandonarCla.php", {}).status, 400);
    EXPECT_EQ(Get("/nothing-here").status, 404);
}

TEST_F(TextsTest, StoreSurvivesARestart) {
    ASSERT_EQ(Json(Register("gp-1", "Kaio"))["type"], 2);
    Admin({"daily", "set", "--day", UtcWeekday(), "--reward", "r1"});
    ASSERT_EQ(Json(Post("/daily", {{"userId", "gp-1"}, {"gameId", "1"}}).body)["type"], 2);
    Admin({"text", "set", "--version", "2.0"});
    // An orderly stop, which must succeed before the service is started again; the durability test
    // covers the abrupt kill.
    ASSERT_TRUE(service_->Stop()) << service_->Log();

    Start(web_test::TestConfig());
    EXPECT_EQ(Json(Post("/signin", {{"userId", "gp-1"}, {"gameId", "1"}}).body)["userName"],
              "Kaio");
    // Code 1 shows that the claim itself was stored: forgetting it would let a restart hand out
    // the day's reward twice.
    EXPECT_EQ(Json(Post("/daily", {{"userId", "gp-1"}, {"gameId", "1"}}).body)["code"], 1);
    EXPECT_EQ(Get("/version").body, "2.0");
}

}  // namespace
