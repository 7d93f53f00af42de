/*
 * Kills the running service three times under load and checks that what it confirmed is still
 * there. Eight threads post scores and redeem a code, each keeping its own tally of points sent
 * and points answered. After every kill the threads are joined and the service is started again,
 * so the tallies add up over the rounds. At the end each stored total must lie between the
 * answered and the sent figure.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "service_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWriters = 8;
constexpr int kKills = 3;

// Each writer sends scores for its own player and character, so that the character's ranking
// holds that player's total alone, and redeems a code under its own account.
struct Writer {
    std::string account;
    std::string character;
    std::int64_t acknowledged = 0;  // points answered "ok"
    std::int64_t sent = 0;          // points sent, answered or not
    int redeemed = 0;               // redemptions answered with the reward
};

using DurabilityTest = ServiceTest;

TEST_F(DurabilityTest, NoAcknowledgedWriteIsLostWhenTheServiceIsKilled) {
    Admin({"code", "add", "--code", "KILL", "--coin", "1", "--amount", "1"});
    std::vector<Writer> writers(kWriters);
    for (int i = 0; i < kWriters; ++i) {
        writers[i].account = "gp-" + std::to_string(i);
        writers[i].character = "c" + std::to_string(i);
        ASSERT_EQ(Json(Register(writers[i].account, "Writer" + std::to_string(i)))["type"], 2);
    }
    for (int kill = 0; kill < kKills; ++kill) {
        std::atomic<bool> stop = false;
        std::vector<std::thread> threads;
        for (auto& writer : writers) {
            // The port is copied on the main thread, so a writer does not touch service_ while it
            // is being killed. Each thread refers to a different Writer, which is why the plain
            // counters need no lock.
            threads.emplace_back([&, port = service_->Port()] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                for (int turn = 0; !stop; ++turn) {
                    const int points = 1 + turn % 7;
                    // Counted before the request goes out: a score stored just before the kill may
                    // get no answer, and it still has to fit under the upper bound.
                    writer.sent += points;
                    const auto score =
                        client.Post("/score", httplib::Params{{"score", std::to_string(points)},
                                                              {"userId", writer.account},
                                                              {"uniqueId", writer.character},
                                                              {"gameId", "1"}});
                    if (score && score->status == 200 && score->body == "ok") {
                        writer.acknowledged += points;
                    }
                    // Every fiftieth turn redeems under a fresh account, such as gp-3-50-1 for
                    // turn 50 of the second round, because an account can redeem a code only once.
                    if (turn % 50 == 0) {
                        const auto code = client.Post(
                            "/code",
                            httplib::Params{{"code", "KILL"},
                                            {"gameId", "1"},
                                            {"userId", writer.account + "-" + std::to_string(turn) +
                                                           "-" + std::to_string(kill)}});
                        if (code && code->status == 200 && code->body.find("\"type\":1") == 0) {
                            ++writer.redeemed;
                        }
                    }
                }
            });
        }
        std::this_thread::sleep_for(700ms);
        // The kill comes before stop is set, so that it hits the service while the writers are
        // still sending.
        service_->Kill();
        stop = true;
        for (auto& thread : threads) {
            thread.join();
        }
        Start(web_test::TestConfig());
    }

    int redeemed = 0;
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.character);
        const auto rows = Json(Post("/ranking", {{"ref", "get"},
                                                 {"uniqueId", writer.character},
                                                 {"rankType", "month"},
                                                 {"gameId", "1"}})
                                   .body);
        ASSERT_EQ(rows.size(), 1u);
        const auto total = std::stoll(rows[0]["Score"].get<std::string>());
        EXPECT_GE(total, writer.acknowledged) << "an acknowledged score was lost";
        EXPECT_LE(total, writer.sent);
        EXPECT_GT(writer.acknowledged, 0) << "the writers never got through";
        redeemed += writer.redeemed;
    }
    const auto listed = service_->Admin({"code", "list"});
    const auto used = listed.output.find("used ");
    ASSERT_NE(used, std::string::npos) << listed.output;
    // The 5 skips "used ", and stoi stops at the first non-digit. The count may exceed the tally,
    // since a redemption can be stored without its answer arriving.
    EXPECT_GE(std::stoi(listed.output.substr(used + 5)), redeemed)
        << "an acknowledged redemption was lost";
}

}  // namespace
