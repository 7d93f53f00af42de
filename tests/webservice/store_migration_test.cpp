/*
 * Opens a database with the first schema through today's store and checks that old data survives
 * and the newer redemption rules apply to it. The file is built from an SQL script, then opened
 * twice. The first opening has to upgrade it and makes the changes; the second shows that they
 * last and that opening an upgraded file alters nothing.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>

#include "web_test_support/service_process.h"
#include "webservice/sqlite_store.h"

namespace {

using Outcome = webservice::Redemption::Outcome;

// Builds a database file from a script of SQL, as an older release left it.
void CreateFromScript(const std::filesystem::path& database, const std::filesystem::path& script) {
    std::ifstream file(script);
    std::stringstream text;
    text << file.rdbuf();
    // A script that cannot be read gives an empty text, which SQLite would run without complaint.
    ASSERT_FALSE(text.str().empty()) << script;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, text.str().c_str(), nullptr, nullptr, &error);
    // Copies the message before it is freed. The result is asserted last, because a failing ASSERT
    // returns at once and would skip the close.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

TEST(StoreMigrationTest, AFirstReleaseDatabaseKeepsItsDataAndGainsTheNewRules) {
    web_test::TempFolder folder;
    const auto database = folder.Path() / "web.sqlite";
    CreateFromScript(database, SKYFRAY_WEB_FIXTURES "/schema_v1.sql");

    for (int opening = 0; opening < 2; ++opening) {
        webservice::SqliteStore store(database.string());
        const auto profile = store.FindProfile(1, "gp-old");
        ASSERT_TRUE(profile) << "opening " << opening;
        EXPECT_EQ(profile->userName, "Veteran");
        if (opening == 0) {
            EXPECT_EQ(store.GiftCodes(1).at(0).uses, 1) << "the old redemption still counts";
            // One old use, one by gp-a and one without an account make the 3 expected below; the
            // refused repeat adds none.
            EXPECT_EQ(store.RedeemCode(1, "LEGACY", "gp-a", 0).outcome, Outcome::Redeemed);
            EXPECT_EQ(store.RedeemCode(1, "LEGACY", "gp-a", 0).outcome, Outcome::AlreadyRedeemed);
            EXPECT_EQ(store.RedeemCode(1, "LEGACY", std::nullopt, 0).outcome, Outcome::Redeemed);
        }
        EXPECT_EQ(store.GiftCodes(1).at(0).uses, 3) << "opening " << opening;
        EXPECT_EQ(store.RedeemCode(1, "LEGACY", "gp-a", 0).outcome, Outcome::AlreadyRedeemed);

        // The old total is kept through the move to the new table and counts on.
        const auto november =
            webservice::CalendarKeys::At(std::chrono::sys_days{std::chrono::year{2023} / 11 / 20});
        if (opening == 0) {
            // Added on the first opening only: 77 from the script and 5 here make 82. A second
            // addition would give 87.
            ASSERT_TRUE(store.AddScore(1, "gp-old", "03", 5, november));
        }
        const auto ranking =
            store.Ranking(1, "global", webservice::RankPeriod::Month, november, 10);
        ASSERT_EQ(ranking.size(), 1u);
        EXPECT_EQ(ranking[0].score, 82);
        EXPECT_EQ(ranking[0].name, "Veteran");
    }
}

}  // namespace
