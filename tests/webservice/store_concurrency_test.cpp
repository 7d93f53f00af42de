/*
 * Has eight threads hit one store object at the same moment with steps that first read and then
 * write. Were such a step not atomic, two threads could both see a free name or an unused code and
 * both succeed. The threads only count their successes, and the totals are compared after the
 * join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "web_test_support/service_process.h"
#include "webservice/sqlite_store.h"

namespace {

// Must stay above the use limit of 3 below, or no redemption would have to be refused.
constexpr int kThreads = 8;

// Runs body(i) on kThreads threads released together.
template <class Body>
void AllAtOnce(Body body) {
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Waits until the last thread exists; otherwise the first could finish before the
            // others begin.
            while (!go) {
                std::this_thread::yield();
            }
            body(i);
        });
    }
    go = true;
    for (auto& thread : threads) {
        thread.join();
    }
}

class StoreConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override { store_.EnsureGame(1, "test"); }

    // Comes before store_, which builds its path from it and is destroyed first.
    web_test::TempFolder folder_;
    webservice::SqliteStore store_{(folder_.Path() / "web.sqlite").string()};
    // Taken once, so all claims fall on the same day even if midnight passes during the test.
    const webservice::CalendarKeys today_ =
        webservice::CalendarKeys::At(std::chrono::system_clock::now());
};

TEST_F(StoreConcurrencyTest, ReadThenWriteStepsHoldUnderContention) {
    ASSERT_EQ(store_.Register(1, "acc", "Kaio"), webservice::RegisterOutcome::Registered);
    // Sets a reward for today's weekday, the one the threads claim.
    store_.SetDailyReward(1, today_.weekday, "r1");
    webservice::GiftCode code;
    code.code = "LIMITED";
    code.coinType = 1;
    code.amount = 10;
    code.useLimit = 3;
    ASSERT_EQ(store_.AddGiftCode(1, code), webservice::AddCodeOutcome::Added);
    code.code = "UNLIMITED";
    // The rest of the code is kept from above; without a limit, only the rule of one use per
    // account can refuse.
    code.useLimit.reset();
    ASSERT_EQ(store_.AddGiftCode(1, code), webservice::AddCodeOutcome::Added);

    std::atomic<int> grants = 0, redeemed = 0, registered = 0, byOneAccount = 0;
    AllAtOnce([&](int i) {
        if (store_.ClaimDaily(1, "acc", today_).outcome ==
            webservice::DailyClaim::Outcome::Granted) {
            ++grants;
        }
        // No account is given, so only the limit counts: of 8 tries 3 succeed and 5 are refused.
        if (store_.RedeemCode(1, "LIMITED", std::nullopt, 0).outcome ==
            webservice::Redemption::Outcome::Redeemed) {
            ++redeemed;
        }
        if (store_.RedeemCode(1, "UNLIMITED", "one-account", 0).outcome ==
            webservice::Redemption::Outcome::Redeemed) {
            ++byOneAccount;
        }
        // Eight different accounts ask for one name, and a single one may get it.
        if (store_.Register(1, "other-" + std::to_string(i), "SameName") ==
            webservice::RegisterOutcome::Registered) {
            ++registered;
        }
    });
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(redeemed, 3);
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(byOneAccount, 1) << "one account redeems a code once, from however many devices";
    const auto codes = store_.GiftCodes(1);
    EXPECT_EQ(codes.at(0).uses, 3);
    EXPECT_EQ(codes.at(1).uses, 1) << "a refused second redemption uses nothing up";
}

}  // namespace
