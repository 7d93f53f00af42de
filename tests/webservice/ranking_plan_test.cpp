/*
 * Checks how SQLite would run the ranking query, not what the query returns. The test fills a
 * store, closes it, then opens the same file directly and searches the plan's text for the
 * expected steps. The names s, p and score_order in those texts must match the query and the
 * schema.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "ranking_query.h"
#include "web_test_support/service_process.h"
#include "webservice/sqlite_store.h"

namespace {

// The plan SQLite picks for a statement, one line per step.
std::vector<std::string> QueryPlan(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    // Statistics as a busy ranking would have them, so the planner weighs a real choice.
    sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::vector<std::string> steps;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &statement, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Column 3 of EXPLAIN QUERY PLAN holds the readable description of the step.
            steps.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
        }
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    // The statement has to go before the connection, which sqlite3_close would otherwise refuse to
    // close. After a failed prepare the pointer is null, and finalizing null does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return steps;
}

TEST(RankingPlanTest, TheListReadsItsOrderFromACoveringIndexWithoutSorting) {
    web_test::TempFolder folder;
    const auto database = folder.Path() / "web.sqlite";
    {
        webservice::SqliteStore store(database.string());
        store.EnsureGame(1, "test");
        const auto today = webservice::CalendarKeys::At(std::chrono::system_clock::now());
        for (int i = 0; i < 200; ++i) {
            const auto account = "p" + std::to_string(i);
            store.Register(1, account, "Player" + std::to_string(i));
            // Spreads 200 accounts over four ids, 50 each, with scores from 0 to 16, so many rows
            // tie.
            store.AddScore(1, account, std::to_string(i % 4), i % 17, today);
        }
    }
    const auto plan = QueryPlan(database, webservice::kRankingQuery);
    std::string text;
    for (const auto& step : plan) {
        text += step + "\n";
    }
    EXPECT_NE(text.find("SEARCH s USING COVERING INDEX score_order"), std::string::npos) << text;
    // SQLite reports a separate sorting step as a temporary B-tree.
    EXPECT_EQ(text.find("TEMP B-TREE"), std::string::npos) << text;
    EXPECT_NE(text.find("SEARCH p USING INTEGER PRIMARY KEY"), std::string::npos) << text;
}

}  // namespace
