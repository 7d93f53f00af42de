/*
 * Checks when an arena score is sent to the web service and what becomes of it, using a real
 * service process and a real HTTP client. The fixture builds a small world whose frames poll the
 * client, so answers arrive only while a test runs frames. Tests sign in through the shared social
 * manager, build a score component, add kills and save. The outcome is then read from the client's
 * in-flight count, the service's own ranking or the captured log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "client/frame/static_components.h"
#include "client/records/character.h"
#include "client/records/configuracao_kavo.h"
#include "client/web/global_ranking_insert.h"
#include "client/web/php_interpreter.h"
#include "client/web/social_manager.h"
#include "engine/game_object.h"
#include "engine/http_client.h"
#include "engine/world.h"
#include "log_capture.h"
#include "web_test_support/service_process.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kAccount = "00112233445566778899aabbccddeeff";

// The arena's score against a real service: a hub with the signed-in identity, the score's
// component built as the arena builds it, and frames that poll a real HTTP client.
class GlobalRankingInsertTest : public ::testing::Test {
protected:
    GlobalRankingInsertTest() {
        world_.Provide(http_);
        // Without this hook no answer would be delivered, since FramesUntil runs frames and does
        // not poll the client itself.
        world_.AddHook(engine::FramePhase::BeginFrame, [this] { http_.Poll(); });
        engine::GameObject& hubObject = world_.CreateObject(StaticComponents::kTemplateName);
        hub_ = &hubObject.AddComponent<StaticComponents>();
        social_ = &hubObject.AddComponent<SocialManager>();
        hub_->socialManager = engine::HandleOf(*social_);
        // This id and the character's "05" are the values Ranking() asks for; if they differed,
        // the saved score would not show up there.
        game_.id = 1;
        game_.webAddresses.rankingScore = service_.BaseUrl() + "/score";
        character_.id = "05";
    }

    // Each call makes a new object with its own score, so kills counted by an earlier component do
    // not carry over.
    GlobalRankingInsert& Build(int factor) {
        return BuildGlobalRankingInsert(world_.CreateObject("Ranking"), game_,
                                        EasyTool::EasyInt(factor));
    }
    // Makes the asynchronous call read like a blocking one by running frames until the callback
    // has filled the answer. An empty string can mean an empty answer or none in time; the latter
    // also fails the test.
    std::string Post(const std::string& path, std::vector<PHPFormParam> fields) {
        PHPForm form;
        form.Data = std::move(fields);
        std::optional<std::string> answer;
        php_->Execute(service_.BaseUrl() + path, form,
                      [&](const std::string& text) { answer = text; });
        EXPECT_TRUE(FramesUntil([&] { return answer.has_value(); })) << path;
        return answer.value_or("");
    }
    // The character's weekly ranking, as the ranking window asks for it.
    nlohmann::json Ranking() {
        return nlohmann::json::parse(
            Post("/ranking",
                 {{"ref", "get"}, {"uniqueId", "05"}, {"rankType", "week"}, {"gameId", "1"}}));
    }
    // The condition is tested before the first frame, so one that already holds runs no frame at
    // all. The sleep leaves the service time to work, while the world advances 1/60 s per frame
    // whatever the clock says.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world_.Frame(1.0f / 60);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // The order of these members matters: the service needs the folder for its database, and php_
    // needs the world. In the reverse order of destruction, the world with its polling hook goes
    // before the client that the hook uses.
    web_test::TempFolder folder_;
    web_test::ServiceProcess service_{folder_.Path() / "web.sqlite", web_test::TestConfig()};
    engine::HttpClient http_;
    engine::World world_;
    StaticComponents* hub_ = nullptr;
    SocialManager* social_ = nullptr;
    PHPInterpreter* php_ = &world_.CreateObject("Web").AddComponent<PHPInterpreter>();
    ConfiguracaoKavo game_;
    GlobalAPI::Character character_;
};

TEST_F(GlobalRankingInsertTest, OnlyASignedInPlayerWithTwoPointsSendsTheScore) {
    // The service must know the account first, or it would refuse the score as in the next test.
    ASSERT_EQ(Post("/register", {{"userName", "Kaio"}, {"userId", kAccount}, {"gameId", "1"}}),
              R"({"code":0,"id":0,"message":"registered","type":2})");
    struct Case {
        const char* what;
        bool signedIn;
        int kills;
        bool sent;
    };
    const Case cases[] = {
        {"signed out, many kills", false, 5, false},
        {"signed in, one kill", true, 1, false},
        {"signed in, two kills", true, 2, true},
    };
    // The cases share one social manager and nothing signs out between them, so the signed-out
    // case has to come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.signedIn) social_->Register(GlobalUserInfo("Kaio"), kAccount);
        GlobalRankingInsert& insert = Build(1);
        for (int i = 0; i < c.kills; ++i) {
            insert.Increase();
        }
        insert.SaveScore(character_);
        // Read before any frame has run, so a request that was sent cannot have finished yet and
        // the count shows whether SaveScore sent one.
        EXPECT_EQ(http_.InFlight(), c.sent ? 1u : 0u);
        // Emptying the client here lets the next case count from zero again.
        ASSERT_TRUE(FramesUntil([&] { return http_.InFlight() == 0; }));
        // The score stays with the arena after sending.
        EXPECT_EQ(insert.score.GetValue(), c.kills);
    }
    // The service's view confirms the count: a single row with score 2, from two kills at factor 1
    // in the last case.
    const nlohmann::json rows = Ranking();
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["Name"], "Kaio");
    EXPECT_EQ(rows[0]["Score"], "2");
}

TEST_F(GlobalRankingInsertTest, EachKillAddsTheFactorAndARefusedScoreIsLogged) {
    // Signed in on this device, but the service has never heard of the account.
    social_->Register(GlobalUserInfo("Kaio"), kAccount);
    // The threshold is in points, not kills: one kill at factor 3 makes 3 points and is sent,
    // while one kill at factor 1 was held back above.
    GlobalRankingInsert& insert = Build(3);
    insert.Increase();
    EXPECT_EQ(insert.score.GetValue(), 3);
    LogCapture log;
    insert.SaveScore(character_);
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("did not count the score"); }));
    EXPECT_TRUE(log.Contains("\"null\""));
    // The account id identifies the player to the service, so it must stay out of the log even
    // when the refusal is reported.
    EXPECT_FALSE(log.Contains(kAccount));
    EXPECT_EQ(insert.score.GetValue(), 3);

    // Nobody there: the empty answer of a failed transfer.
    game_.webAddresses.rankingScore = "http://127.0.0.1:1/score";
    // Built after the address change so that it gets the new address. One kill at factor 2 gives
    // exactly the two points needed to send.
    GlobalRankingInsert& unreachable = Build(2);
    unreachable.Increase();
    unreachable.SaveScore(character_);
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("no answer from the web service"); }));
}

}  // namespace
