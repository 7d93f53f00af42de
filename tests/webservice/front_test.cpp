// Probes of the service's network side with raw sockets: slow and idle clients, refused
// requests, the per-address limit, bursts of connections.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "service_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A TCP connection to the service that sends exactly the bytes it is given.
class RawConnection {
public:
    // Connects to the loopback address. A failure is only recorded, because a gtest ASSERT cannot
    // return from a constructor; callers ask Connected().
    explicit RawConnection(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // Without TCP_NODELAY the kernel could hold back and merge small writes, and the tests
        // that send a byte at a time rely on each one leaving promptly.
        const int yes = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    }
    ~RawConnection() { close(fd_); }
    // The object owns its descriptor, and a copy would close it a second time.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }

    void Send(std::string_view bytes) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole test process.
        ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }

    // Reads until `text` has arrived, the peer closed, or `limit` passed; all read so far.
    const std::string& ReadUntil(std::string_view text, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        // The text is looked for before reading, so bytes that arrived during an earlier call can
        // satisfy this one without waiting.
        while (received_.find(text) == std::string::npos && !closed_ && Clock::now() < deadline) {
            ReadSome(deadline);
        }
        return received_;
    }

    // True when the peer closes within `limit` (0: has closed already); what it sent before
    // is kept.
    bool ClosedWithin(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        // Runs at least once, so that a limit of 0 still polls the socket.
        do {
            ReadSome(deadline);
        } while (!closed_ && Clock::now() < deadline);
        return closed_;
    }

    const std::string& Received() const { return received_; }

private:
    // Waits up to the deadline for one readable event and does at most one recv; the callers loop
    // around it.
    void ReadSome(Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd readable{fd_, POLLIN, 0};
        // A negative timeout would make poll wait forever, so a deadline already passed is raised
        // to 0, which returns at once.
        if (poll(&readable, 1, static_cast<int>(std::max<long long>(0, left.count()))) <= 0) {
            return;
        }
        char buffer[4096];
        const auto got = recv(fd_, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // the connection being gone.
        if (got <= 0) {
            closed_ = true;
        } else {
            received_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    // Grows over the connection's whole life and is not cleared between reads, so searches also
    // see earlier answers.
    std::string received_;
};

std::string RawGet(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: test\r\n\r\n";
}

// Content-Length is taken from the body, so the request is well formed whatever the body holds.
std::string RawPost(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: test\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

class FrontTest : public ServiceTest {
protected:
    // Few workers, short timeouts: the figures a probe can outlast.
    void SetUp() override {
        // Every connection here comes from the same loopback address, so the per-address limit is
        // raised well above the 400 that the burst test opens.
        Start(web_test::TestConfig(R"("header_timeout_seconds": 1, "read_timeout_seconds": 1,
                                      "connections_per_address": 1000)"));
    }

    // A sign-in through a fresh connection, and how long its answer took.
    std::chrono::milliseconds TimedSignIn() const {
        // The clock covers connecting, any wait for a free worker, and the answer. An unknown
        // player is enough, as that too is answered with 200.
        const auto start = Clock::now();
        const auto answer = Post("/signin", {{"userId", "gp-1"}, {"gameId", "1"}});
        EXPECT_EQ(answer.status, 200);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    // The connections are held by pointer because RawConnection can be neither copied nor moved.
    // They stay open until the returned vector lets them go.
    std::vector<std::unique_ptr<RawConnection>> Open(int count) const {
        std::vector<std::unique_ptr<RawConnection>> connections;
        for (int i = 0; i < count; ++i) {
            connections.push_back(std::make_unique<RawConnection>(service_->Port()));
            EXPECT_TRUE(connections.back()->Connected()) << i;
        }
        return connections;
    }
};

TEST_F(FrontTest, ClientsSendingAByteAtATimeHoldNoWorkerAndAreCutOff) {
    // Sixty against eight workers, each sending one more byte of its head every 300 ms.
    auto slow = Open(60);
    const std::string head = RawGet("/health");
    // The four bytes leave at roughly 0, 300, 600 and 900 ms, within the one-second header
    // timeout, so the sends should not meet a closed connection.
    for (std::size_t sent = 0; sent < 4; ++sent) {
        for (auto& connection : slow) {
            connection->Send(head.substr(sent, 1));
        }
        // Half a second is less than the header timeout, so a sign-in that had to wait for slow
        // clients to time out would fail here.
        EXPECT_LT(TimedSignIn(), 500ms) << "after " << sent + 1 << " bytes";
        std::this_thread::sleep_for(300ms);
    }
    for (auto& connection : slow) {
        EXPECT_TRUE(connection->ClosedWithin(1500ms)) << "a head that never ends is cut off";
        EXPECT_NE(connection->Received().find("408"), std::string::npos) << connection->Received();
    }
}

TEST_F(FrontTest, IdleKeepAliveConnectionsHoldNoWorkerAndCloseWhenIdleTooLong) {
    auto idle = Open(60);
    for (auto& connection : idle) {
        connection->Send(RawGet("/health"));
        // Waiting for the full answer makes sure each connection really is between requests when
        // the sign-in is timed.
        EXPECT_NE(connection->ReadUntil("\r\n\r\nok", 2s).find("200 OK"), std::string::npos);
    }
    EXPECT_LT(TimedSignIn(), 500ms);
    for (auto& connection : idle) {
        // A zero limit only looks at the present state and does not wait for a close.
        EXPECT_FALSE(connection->ClosedWithin(0ms)) << "kept alive between requests";
    }
    for (auto& connection : idle) {
        EXPECT_TRUE(connection->ClosedWithin(3s)) << "closed after keep_alive_seconds";
    }
}

TEST_F(FrontTest, EveryRefusedRequestClosesItsConnectionAtOnce) {
    struct Refused {
        const char* what;
        std::string bytes;
        const char* status;
    };
    // Each case pairs the raw bytes with the status expected. They range from broken syntax to
    // well-formed requests that are refused for their content.
    const std::vector<Refused> cases = {
        {"a request line that is no request line", "NOT HTTP AT ALL\r\nConnection: close\r\n\r\n",
         "400"},
        {"two Content-Length that disagree",
         "POST /signin HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: "
         "20\r\n\r\nuserId=gp-1&gameId=1",
         "400"},
        {"a body the service would not read", RawPost("/signin", std::string(5000, 'a')), "400"},
        {"a field missing, on a keep-alive connection", RawPost("/signin", "gameId=1"), "400"},
        {"an unknown path", RawGet("/nothing"), "404"},
        {"a chunked body", "POST /signin HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         "501"},
    };
    for (const auto& refused : cases) {
        RawConnection connection(service_->Port());
        connection.Send(refused.bytes);
        const auto start = Clock::now();
        EXPECT_TRUE(connection.ClosedWithin(2s)) << refused.what;
        // Stricter than the two seconds above, and shorter than the one-second timeouts: a
        // connection closed merely because it timed out would not pass.
        EXPECT_LT(Clock::now() - start, 500ms) << refused.what;
        const auto& answer = connection.Received();
        // Twelve characters are "HTTP/1.1 " and the three digits of the status, as in "HTTP/1.1
        // 404".
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + refused.status)
            << refused.what << "\n"
            << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << refused.what;
    }
}

TEST_F(FrontTest, ABodyThatStopsComingIsCutOff) {
    RawConnection connection(service_->Port());
    // Announces 20 bytes and sends 7, so the head is complete and it is the read timeout that has
    // to end the wait.
    connection.Send("POST /signin HTTP/1.1\r\nContent-Length: 20\r\n\r\nuserId=");
    EXPECT_TRUE(connection.ClosedWithin(3s));
    EXPECT_NE(connection.Received().find("408"), std::string::npos) << connection.Received();
}

// The bodies of the answers in `bytes`, in order.
std::vector<std::string> AnswerBodies(const std::string& bytes) {
    std::vector<std::string> bodies;
    // Splits at each status line: a body runs from after the blank line to the next "HTTP/1.1 ",
    // or to the end for the last one. It suits only bodies that do not contain that text.
    for (auto head = bytes.find("HTTP/1.1 "); head != std::string::npos;) {
        const auto bodyStart = bytes.find("\r\n\r\n", head) + 4;
        const auto next = bytes.find("HTTP/1.1 ", bodyStart);
        bodies.push_back(
            bytes.substr(bodyStart, next == std::string::npos ? next : next - bodyStart));
        head = next;
    }
    return bodies;
}

TEST_F(FrontTest, RequestsSentTogetherAreAnsweredInTurn) {
    Admin({"text", "set", "--version", "7.1", "--info", "71"});
    RawConnection connection(service_->Port());
    // Sent in one write, so the later requests can already be waiting while the first is handled.
    // The differing texts make a wrong order visible.
    connection.Send(RawGet("/version") + RawGet("/info") + RawGet("/version"));
    const auto deadline = Clock::now() + 2s;
    while (AnswerBodies(connection.Received()).size() < 3 && Clock::now() < deadline) {
        // This text does not occur in the answers, so the call simply collects whatever arrives in
        // 50 ms.
        connection.ReadUntil("never sent", 50ms);
    }
    EXPECT_EQ(AnswerBodies(connection.Received()), (std::vector<std::string>{"7.1", "71", "7.1"}))
        << connection.Received();
}

TEST_F(FrontTest, AnExpectedContinueComesOnceBeforeTheBody) {
    const std::string body = "userId=gp-1&gameId=1";
    RawConnection connection(service_->Port());
    // Only the head goes out; the body is held back until the interim answer has been read.
    connection.Send(
        "POST /signin HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Expect: 100-continue\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n");
    EXPECT_NE(connection.ReadUntil("100 Continue\r\n\r\n", 2s).find("HTTP/1.1 100 Continue"),
              std::string::npos);
    connection.Send(body);
    const auto& answers = connection.ReadUntil("null", 2s);
    EXPECT_NE(answers.find("HTTP/1.1 200"), std::string::npos) << answers;
    // First and last occurrence being the same place means the interim answer was sent once.
    EXPECT_EQ(answers.find("100 Continue"), answers.rfind("100 Continue")) << answers;
}

TEST_F(FrontTest, AnAddressOverItsConnectionsIsRefusedUntilOneCloses) {
    // Replaces the service that SetUp started with one that allows four connections per address.
    Start(web_test::TestConfig(R"("connections_per_address": 4)"));
    auto held = Open(4);
    // A completed request proves that the service has accepted the connection, so all four are
    // counted before the fifth arrives.
    for (auto& connection : held) {
        connection->Send(RawGet("/health"));
        connection->ReadUntil("\r\n\r\nok", 2s);
    }
    RawConnection fifth(service_->Port());
    // The fifth sends nothing and must still be refused: the limit applies to the connection, not
    // to a request.
    EXPECT_TRUE(fifth.ClosedWithin(2s));
    EXPECT_NE(fifth.Received().find("429"), std::string::npos) << fifth.Received();
    EXPECT_NE(fifth.Received().find("too many connections"), std::string::npos);

    // Destroying the connection closes its socket; the pause after it gives the service time to
    // notice and free the place.
    held.pop_back();
    std::this_thread::sleep_for(100ms);
    RawConnection again(service_->Port());
    again.Send(RawGet("/health"));
    EXPECT_NE(again.ReadUntil("\r\n\r\nok", 2s).find("200 OK"), std::string::npos);
}

TEST_F(FrontTest, AFullTableGivesUpAnIdleConnectionForANewOne) {
    // With 30 seconds of keep-alive no connection can expire during the test, so a close must come
    // from the full table.
    Start(web_test::TestConfig(R"("max_connections": 4, "keep_alive_seconds": 30)"));
    auto idle = Open(4);
    for (auto& connection : idle) {
        connection->Send(RawGet("/health"));
        connection->ReadUntil("\r\n\r\nok", 2s);
    }
    RawConnection newcomer(service_->Port());
    newcomer.Send(RawGet("/health"));
    EXPECT_NE(newcomer.ReadUntil("\r\n\r\nok", 2s).find("200 OK"), std::string::npos)
        << newcomer.Received();
    std::this_thread::sleep_for(300ms);
    // The newcomer counts too, being idle by now. Five connections for four places leave exactly
    // one to be closed, whichever it is.
    int closed = newcomer.ClosedWithin(0ms);
    for (auto& connection : idle) {
        closed += connection->ClosedWithin(0ms);
    }
    EXPECT_EQ(closed, 1) << "the table is back at its bound: one idle connection made room";
}

TEST_F(FrontTest, ABurstOfConnectionsWaitsInTheBacklogAndIsAnsweredWhole) {
    // While the service is stopped every connection waits in the listening socket's backlog;
    // one that finds it full is only taken again when its handshake is resent, a second later.
    constexpr int kBurst = 400;
    // The kernel completes handshakes and buffers the requests without the service running, so
    // Open and Send succeed while it is paused.
    service_->Pause();
    auto burst = Open(kBurst);
    for (auto& connection : burst) {
        connection->Send(RawGet("/health"));
    }
    service_->Resume();
    const auto start = Clock::now();
    int answered = 0;
    for (auto& connection : burst) {
        answered += connection->ReadUntil("\r\n\r\nok", 5s).find("200 OK") != std::string::npos;
    }
    EXPECT_EQ(answered, kBurst);
    // The limit stays below the one second after which a lost handshake is resent, so even one
    // connection that missed the backlog makes this fail.
    EXPECT_LT(Clock::now() - start, 900ms) << "some connections waited for a resent handshake";
}

}  // namespace
