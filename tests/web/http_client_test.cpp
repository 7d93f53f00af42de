/*
 * Exercises the engine's HTTP client against a real service process and against bare loopback
 * sockets that refuse or ignore it. The client is asynchronous: Send only starts a request, and
 * completions run inside Poll, so the tests drive it with PollUntil. Between them the tests cover
 * form encoding, answered requests, the rules for completions and cancelling, and failures in
 * transport.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "engine/http_client.h"
#include "web_test_support/service_process.h"

namespace {

using namespace std::chrono_literals;

// Polls like a frame loop would, until the condition holds or five seconds have passed.
bool PollUntil(engine::HttpClient& http, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        http.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A loopback socket that listens but never answers, or (closed) a port nobody listens on.
class LoopbackSocket {
public:
    // The port in the zeroed address is 0, so bind picks a free one and getsockname reads back
    // which it was.
    explicit LoopbackSocket(bool listening) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        if (listening) {
            // The kernel completes connections to a listening socket even though accept is never
            // called, so a client connects, sends its request and then waits in vain.
            listen(fd_, 4);
        } else {
            // Closing frees the port just assigned, so connecting to it is refused at once instead
            // of hanging.
            close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackSocket() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/version"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    engine::HttpRequest Get(const std::string& path) const {
        engine::HttpRequest request;
        request.url = service_.BaseUrl() + path;
        return request;
    }
    engine::HttpRequest Post(const std::string& path, std::vector<engine::HttpField> form) const {
        engine::HttpRequest request = Get(path);
        request.method = engine::HttpMethod::Post;
        request.form = std::move(form);
        return request;
    }
    // Sends one request and polls until its completion has stored the response, so a test can read
    // it like a blocking call. Running out of time is recorded as a test failure here.
    std::optional<engine::HttpResponse> Fetch(engine::HttpRequest request) {
        std::optional<engine::HttpResponse> answer;
        http_.Send(std::move(request), [&](const engine::HttpResponse& r) { answer = r; });
        EXPECT_TRUE(PollUntil(http_, [&] { return answer.has_value(); }));
        return answer;
    }

    // The folder comes before the service, which keeps its database there, and so also outlives
    // it.
    web_test::TempFolder folder_;
    web_test::ServiceProcess service_{folder_.Path() / "web.sqlite", web_test::TestConfig()};
    engine::HttpClient http_;
};

// A space becomes %20 rather than a plus sign, a two-byte UTF-8 letter is escaped byte by byte,
// and an empty value still keeps its equals sign.
TEST(EncodeFormTest, PercentEncodesNamesAndValuesInOrder) {
    EXPECT_EQ(engine::EncodeForm({{"a b", "c&d"}, {"\xC3\xA9", "="}, {"empty", ""}}),
              "a%20b=c%26d&%C3%A9=%3D&empty=");
    EXPECT_EQ(engine::EncodeForm({}), "");
}

TEST_F(HttpClientTest, GetAndFormPostAreAnsweredWithStatusAndBody) {
    // Gives /version a known body to compare with.
    service_.Admin({"text", "set", "--version", "3.1"});
    const auto version = Fetch(Get("/version"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->outcome, engine::HttpOutcome::Answered);
    EXPECT_EQ(version->status, 200);
    EXPECT_EQ(version->body, "3.1");

    const auto missing = Fetch(Get("/missing"));
    // A 404 still counts as answered: the outcome says whether a response arrived, the status what
    // the service thought of the request.
    EXPECT_EQ(missing->outcome, engine::HttpOutcome::Answered);
    EXPECT_EQ(missing->status, 404);

    // Characters that mean something in a form survive the round trip.
    const std::string name = "a&b=c+d% \xC3\xA9";
    const auto registered =
        Fetch(Post("/register", {{"userName", name}, {"userId", "id&1"}, {"gameId", "1"}}));
    EXPECT_EQ(registered->status, 200);
    EXPECT_NE(registered->body.find("\"type\":2"), std::string::npos) << registered->body;
    // Signing in reads the stored name back. The user id holds an ampersand too, so the account is
    // found only if both requests encode it properly.
    const auto profile = Fetch(Post("/signin", {{"userId", "id&1"}, {"gameId", "1"}}));
    EXPECT_NE(profile->body.find("\"userName\":\"a&b=c+d% \xC3\xA9\""), std::string::npos)
        << profile->body;
}

// Starts six requests to keep and one to cancel, all before the first Poll, then checks that six
// completions ran once each and the seventh never did.
TEST_F(HttpClientTest, CompletionsRunOnlyInPollEachOnceAndNotWhenCancelled) {
    int answered = 0;
    int cancelledRan = 0;
    std::vector<engine::HttpRequestId> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back(http_.Send(Get("/health"), [&](const engine::HttpResponse& r) {
            EXPECT_EQ(r.body, "ok");
            ++answered;
        }));
    }
    const auto cancelled =
        http_.Send(Get("/health"), [&](const engine::HttpResponse&) { ++cancelledRan; });
    EXPECT_EQ(answered, 0) << "nothing is delivered inside Send";
    // Six kept requests plus the one about to be cancelled; none can have left the count, as Poll
    // has not run yet.
    EXPECT_EQ(http_.InFlight(), 7u);
    EXPECT_TRUE(http_.Cancel(cancelled));
    // The second attempt finds nothing left to cancel, so the result tells whether this very call
    // stopped the request.
    EXPECT_FALSE(http_.Cancel(cancelled));

    ASSERT_TRUE(PollUntil(http_, [&] { return answered == 6; }));
    // Further polls after the sixth answer would expose a completion delivered twice or a
    // cancelled one arriving late.
    for (int i = 0; i < 20; ++i) {
        http_.Poll();
    }
    EXPECT_EQ(answered, 6);
    EXPECT_EQ(cancelledRan, 0);
    EXPECT_EQ(http_.InFlight(), 0u);
    EXPECT_FALSE(http_.Cancel(ids.front())) << "finished requests cannot be cancelled";
}

// Changes the client's set of requests from inside a completion, while Poll is still delivering:
// one request is cancelled and another started.
TEST_F(HttpClientTest, ACompletionMaySendAndCancelOthers) {
    LoopbackSocket silent(true);
    engine::HttpRequest hanging;
    hanging.url = silent.Url();
    int hangingRan = 0;
    // The silent socket never answers, so this request is still pending when the completion below
    // cancels it.
    const auto other = http_.Send(hanging, [&](const engine::HttpResponse&) { ++hangingRan; });

    std::optional<engine::HttpResponse> second;
    http_.Send(Get("/health"), [&](const engine::HttpResponse&) {
        EXPECT_TRUE(http_.Cancel(other));
        http_.Send(Get("/version"), [&](const engine::HttpResponse& r) { second = r; });
    });
    ASSERT_TRUE(PollUntil(http_, [&] { return second.has_value(); }));
    EXPECT_EQ(second->status, 200);
    EXPECT_EQ(hangingRan, 0);
    // Zero shows that the hanging request really left the client and was not merely kept from
    // reporting.
    EXPECT_EQ(http_.InFlight(), 0u);
}

// Goes through four failures: a refused connection, a timeout, an answer over the size limit and a
// scheme that is not HTTP. Each must reach the ordinary completion as TransportFailed, so callers
// need no second error path.
TEST_F(HttpClientTest, TransportFailuresAreVisibleToTheCaller) {
    LoopbackSocket closed(false);
    engine::HttpRequest refused;
    refused.url = closed.Url();
    const auto failed = Fetch(refused);
    EXPECT_EQ(failed->outcome, engine::HttpOutcome::TransportFailed);
    EXPECT_FALSE(failed->error.empty());
    EXPECT_TRUE(failed->body.empty());

    LoopbackSocket silent(true);
    engine::HttpRequest slow;
    slow.url = silent.Url();
    // Far below PollUntil's five seconds, so it is the client's own limit that ends the wait.
    slow.totalTimeout = 200ms;
    const auto timedOut = Fetch(slow);
    EXPECT_EQ(timedOut->outcome, engine::HttpOutcome::TransportFailed);
    EXPECT_NE(timedOut->error.find("timed out"), std::string::npos) << timedOut->error;

    auto big = Get("/health");
    // The body of /health is "ok", two bytes, which is one more than allowed here.
    big.maxAnswerBytes = 1;
    const auto oversized = Fetch(big);
    EXPECT_EQ(oversized->outcome, engine::HttpOutcome::TransportFailed);
    EXPECT_EQ(oversized->error, "answer too large");

    engine::HttpRequest otherScheme;
    // A local file address must come back as a failure, not as the file's content.
    otherScheme.url = "file:///etc/passwd";
    EXPECT_EQ(Fetch(otherScheme)->outcome, engine::HttpOutcome::TransportFailed);
}

}  // namespace
