/*
 * Drives PHPInterpreter against a running service process, from Execute to the text its callback
 * receives. Nothing arrives by itself: a BeginFrame hook polls the HTTP client, so a test has to
 * run frames until its callback has stored an answer in a local variable. That text then usually
 * goes through the Classify functions, which ties the client's reading to what the service really
 * sends. GoogleTest builds the fixture anew for each test, so accounts, codes and scores do not
 * carry over between tests, but within one test the order of requests matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "client/web/php_answers.h"
#include "client/web/php_interpreter.h"
#include "engine/http_client.h"
#include "engine/http_routine.h"
#include "engine/world.h"
#include "web_test_support/service_process.h"

namespace {

using namespace std::chrono_literals;

// Sends one request from its own Update, as a screen does.
class UpdateSender : public engine::Component {
public:
    std::function<void()> send;
    int64_t sentInFrame = -1;

protected:
    void Update() override {
        if (send) {
            sentInFrame = GetWorld().Time().FrameCount();
            // The exchange empties send before calling it, so the requests go out in one frame and
            // are not repeated by the next Update.
            std::exchange(send, nullptr)();
        }
    }
};

// A world whose frames poll a real HTTP client, and a running service.
class PHPInterpreterTest : public ::testing::Test {
protected:
    PHPInterpreterTest() {
        world_.Provide(http_);
        world_.AddHook(engine::FramePhase::BeginFrame, [this] { http_.Poll(); });
        php_ = &world_.CreateObject("Web").AddComponent<PHPInterpreter>();
    }

    std::string Url(const std::string& path) const { return service_.BaseUrl() + path; }

    // Runs frames until the condition holds; false after five seconds.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // Game time moves by a fixed sixtieth of a second per frame, whatever the real time;
            // the short sleep leaves the service time to reply.
            world_.Frame(1.0f / 60);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // One POST through the interpreter, run to its answer.
    std::string Post(const std::string& path, const PHPForm& form) {
        std::optional<std::string> answer;
        php_->Execute(Url(path), form, [&](const std::string& text) { answer = text; });
        // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns
        // a value. The test therefore goes on after a timeout, and the placeholder text below
        // keeps a missing callback apart from the empty text of a failed request.
        EXPECT_TRUE(FramesUntil([&] { return answer.has_value(); })) << path;
        return answer.value_or("<no callback>");
    }

    static PHPForm Form(std::vector<PHPFormParam> fields) {
        PHPForm form;
        form.Data = std::move(fields);
        return form;
    }

    // Members are destroyed in reverse order: the world goes before the HTTP client it was given,
    // and the service before the folder that holds its database.
    web_test::TempFolder folder_;
    web_test::ServiceProcess service_{folder_.Path() / "web.sqlite", web_test::TestConfig()};
    engine::HttpClient http_;
    engine::World world_;
    PHPInterpreter* php_ = nullptr;
};

TEST_F(PHPInterpreterTest, RequestTableAgainstTheService) {
    PHPForm signIn = Form({{"userId", ""}, {"gameId", "1"}});
    signIn.OverrideValue("userId", "gp-42");
    EXPECT_EQ(ClassifySignIn(Post("/signin", signIn)).result, SignInAnswer::Result::NotRegistered);

    PHPForm registration = Form({{"userName", "Kaio"}, {"userId", "gp-42"}, {"gameId", "1"}});
    EXPECT_EQ(ClassifyRegistration(Post("/register", registration)),
              RegistrationAnswer::Registered);
    // The id is new and the name is not, so the refusal can come from the name alone.
    registration.OverrideValue("userId", "gp-43");
    EXPECT_EQ(ClassifyRegistration(Post("/register", registration)), RegistrationAnswer::NameTaken);

    const auto profile = ClassifySignIn(Post("/signin", signIn));
    ASSERT_EQ(profile.result, SignInAnswer::Result::SignedIn);
    EXPECT_EQ(profile.info.userName.Get(), "Kaio");
    EXPECT_GT(profile.info.userP, 0);

    // The service chooses the reward by the current weekday. Filling all seven lets the test run
    // on any day, which is also why just the "r-" prefix is checked below.
    for (const char* day : {"mon", "tue", "wed", "thu", "fri", "sat", "sun"}) {
        service_.Admin({"daily", "set", "--day", day, "--reward", std::string("r-") + day});
    }
    const auto daily = ClassifyDailyReward(Post("/daily", signIn));
    ASSERT_EQ(daily.result, DailyRewardAnswer::Result::Reward);
    EXPECT_EQ(daily.rewardId.rfind("r-", 0), 0u);
    EXPECT_EQ(ClassifyDailyReward(Post("/daily", signIn)).result,
              DailyRewardAnswer::Result::AlreadyDelivered);

    service_.Admin({"code", "add", "--code", "GOLD", "--coin", "2", "--amount", "500"});
    service_.Admin({"code", "add", "--code", "HERO", "--character", "05"});
    const auto money = ClassifyGiftCode(Post("/code", Form({{"code", "GOLD"}, {"gameId", "1"}})));
    ASSERT_EQ(money.result, GiftCodeAnswer::Result::Money);
    EXPECT_EQ(money.coin.value, "500");
    EXPECT_EQ(money.coin.type, 2);
    const auto hero = ClassifyGiftCode(Post("/code", Form({{"code", "HERO"}, {"gameId", "1"}})));
    ASSERT_EQ(hero.result, GiftCodeAnswer::Result::Character);
    EXPECT_EQ(hero.character.value, "05");
    EXPECT_EQ(ClassifyGiftCode(Post("/code", Form({{"code", "NONE"}, {"gameId", "1"}}))).result,
              GiftCodeAnswer::Result::NotFound);

    // The score's answer first: two requests in flight may be served in either order.
    EXPECT_EQ(
        Post("/score",
             Form({{"score", "12"}, {"userId", "gp-42"}, {"uniqueId", "05"}, {"gameId", "1"}})),
        "ok");
    const auto ranking = ClassifyRankingList(
        Post("/ranking",
             Form({{"ref", "get"}, {"uniqueId", "05"}, {"rankType", "daily"}, {"gameId", "1"}})));
    ASSERT_EQ(ranking.result, RankingListAnswer::Result::Rows);
    ASSERT_EQ(ranking.rows.size(), 1u);
    // The score was sent with a user id and no name, so "Kaio" must come from the registration
    // made earlier in this test.
    EXPECT_EQ(ranking.rows[0].Name, "Kaio");
    EXPECT_EQ(ranking.rows[0].Score, "12");

    service_.Admin({"text", "set", "--version", "1.2.0"});
    std::optional<std::string> version;
    php_->Execute(Url("/version"), [&](const std::string& text) { version = text; });
    ASSERT_TRUE(FramesUntil([&] { return version.has_value(); }));
    EXPECT_EQ(ClassifyVersion(*version, "1.2.0"), VersionAnswer::UpToDate);
}

TEST_F(PHPInterpreterTest, ValuesAreTakenWhenExecuteReturns) {
    PHPForm form = Form({{"userName", "First"}, {"userId", "gp-1"}, {"gameId", "1"}});
    int answers = 0;
    php_->Execute(Url("/register"), form, [&](const std::string&) { ++answers; });
    // No frame has run since the first Execute, so its request may not have left yet. If the
    // interpreter kept a reference to the form, both requests would carry "Second" and gp-2, and
    // signing in as gp-1 would find no profile.
    form.OverrideValue("userName", "Second");
    form.OverrideValue("userId", "gp-2");
    php_->Execute(Url("/register"), form, [&](const std::string&) { ++answers; });
    ASSERT_TRUE(FramesUntil([&] { return answers == 2; }));

    const auto first = ClassifySignIn(Post("/signin", Form({{"userId", "gp-1"}, {"gameId", "1"}})));
    const auto second =
        ClassifySignIn(Post("/signin", Form({{"userId", "gp-2"}, {"gameId", "1"}})));
    EXPECT_EQ(first.info.userName.Get(), "First");
    EXPECT_EQ(second.info.userName.Get(), "Second");
}

TEST_F(PHPInterpreterTest, CallbacksRunInALaterFrameNeverInsideExecute) {
    auto& sender = world_.CreateObject("Screen").AddComponent<UpdateSender>();
    std::vector<int64_t> answeredIn;
    bool insideExecute = false;
    // Runs inside the component's Update. The flag is up during all four Execute calls, so a
    // callback run directly by one of them would fail its first check.
    sender.send = [&] {
        insideExecute = true;
        for (int i = 0; i < 4; ++i) {
            php_->Execute(Url("/health"), [&](const std::string& text) {
                EXPECT_FALSE(insideExecute);
                EXPECT_EQ(text, "ok");
                answeredIn.push_back(world_.Time().FrameCount());
            });
        }
        insideExecute = false;
    };
    ASSERT_TRUE(FramesUntil([&] { return answeredIn.size() == 4; }));
    for (const int64_t frame : answeredIn) {
        EXPECT_GT(frame, sender.sentInFrame);
    }
    for (int i = 0; i < 10; ++i) {
        world_.Frame(1.0f / 60);
    }
    EXPECT_EQ(answeredIn.size(), 4u) << "each callback runs once";
}

TEST_F(PHPInterpreterTest, ARequestIsAbandonedWithItsInterpretersObject) {
    auto& doomed = world_.CreateObject("Doomed").AddComponent<PHPInterpreter>();
    bool abandonedRan = false;
    doomed.Execute(Url("/health"), [&](const std::string&) { abandonedRan = true; });
    // Destroyed before any frame has run, with the request still open. The second request uses
    // another interpreter on the same client, and shows that cancelling one transfer leaves the
    // others working.
    world_.Destroy(doomed.GetGameObject());

    std::optional<std::string> survivor;
    php_->Execute(Url("/health"), [&](const std::string& text) { survivor = text; });
    ASSERT_TRUE(FramesUntil([&] { return survivor.has_value(); }));
    for (int i = 0; i < 10; ++i) {
        world_.Frame(1.0f / 60);
    }
    EXPECT_FALSE(abandonedRan);
    EXPECT_EQ(http_.InFlight(), 0u) << "the abandoned transfer is cancelled, not left running";
}

TEST_F(PHPInterpreterTest, FailuresReachTheCallbackAsText) {
    // Nothing listens on the service's port once it has stopped.
    const std::string url = Url("/signin");
    ASSERT_TRUE(service_.Stop());
    std::optional<std::string> failed;
    php_->Execute(url, Form({{"userId", "a"}, {"gameId", "1"}}),
                  [&](const std::string& text) { failed = text; });
    ASSERT_TRUE(FramesUntil([&] { return failed.has_value(); }));
    // A failed transfer gives the callback an empty text instead of no call at all, so a waiting
    // screen always hears back.
    EXPECT_EQ(*failed, "");
    EXPECT_EQ(ClassifySignIn(*failed).result, SignInAnswer::Result::NoAnswer);
}

TEST_F(PHPInterpreterTest, DownloadInformationSeesTheTransportError) {
    service_.Admin({"text", "set", "--info", "107"});
    auto fetch = [&](const std::string& url) {
        std::optional<DownloadInfoAnswer> answer;
        engine::HttpRequest request;
        request.url = url;
        // The request bypasses Execute because the full response is needed here. Execute passes on
        // text alone, where a failed transfer and an empty body would look the same; the
        // response's outcome tells them apart.
        engine::SendWithRoutine(*php_, request, [&](const engine::HttpResponse& response) {
            answer = ClassifyDownloadInfo(response);
        });
        EXPECT_TRUE(FramesUntil([&] { return answer.has_value(); }));
        return answer.value_or(DownloadInfoAnswer{});
    };
    const auto version = fetch(Url("/info"));
    EXPECT_EQ(version.result, DownloadInfoAnswer::Result::Version);
    EXPECT_EQ(version.version, 107);

    const std::string url = Url("/info");
    ASSERT_TRUE(service_.Stop());
    EXPECT_EQ(fetch(url).result, DownloadInfoAnswer::Result::TransportFailed);
}

TEST_F(PHPInterpreterTest, AnErrorPageArrivesAsItsBody) {
    // The form lacks userId, so the service replies with a plain sentence. The callback gets that
    // body unchanged, and since it is not JSON the sign-in reads it as no answer.
    const auto answer = Post("/signin", Form({{"gameId", "1"}}));
    EXPECT_EQ(answer, "missing field: userId");
    EXPECT_EQ(ClassifySignIn(answer).result, SignInAnswer::Result::NoAnswer);
}

TEST(PHPInterpreterWithoutHttpTest, AnswersEmptyInALaterFrame) {
    engine::World world;
    auto& php = world.CreateObject("Web").AddComponent<PHPInterpreter>();
    std::optional<std::string> answer;
    // This world was given no HTTP client, so the request cannot be sent. The callback must still
    // wait for a frame, so callers can rely on the same order as with a real request.
    php.Execute("http://127.0.0.1:1/", [&](const std::string& text) { answer = text; });
    EXPECT_FALSE(answer);
    world.Frame(1.0f / 60);
    // Comparing with a filled optional tells an empty answer from a callback that never ran.
    EXPECT_EQ(answer, std::optional<std::string>(""));
}

}  // namespace
