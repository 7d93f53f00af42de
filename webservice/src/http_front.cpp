/*
 * Serves HTTP connections from one epoll thread and hands whole requests to a pool of workers.
 * Bytes read from a socket gather in its connection until head and body are complete; a worker
 * then answers, writes what the socket takes and posts its result to a list under a mutex, waking
 * the loop through an eventfd. The loop writes any rest, then closes the connection or goes on to
 * its next request. Connections, deadlines and their counters belong to the loop thread, so they
 * need no lock.
 */
#include "http_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "front_io.h"
#include "front_worker.h"
#include "request_head.h"

namespace webservice {
namespace {

using Clock = std::chrono::steady_clock;

// Tags stored in epoll's user data. Connection ids start above the two fixed tags, so one number
// tells the listener, the wake-up and a connection apart.
constexpr std::uint64_t kListenerTag = 0;
constexpr std::uint64_t kWakeTag = 1;
constexpr std::uint64_t kFirstConnection = 2;
constexpr std::size_t kReadChunk = 16384;
// Bounds one round of accepting, so that a flood of newcomers cannot keep the loop from its open
// connections. The listener is level-triggered, so those left over are reported again at the next
// wait.
constexpr int kAcceptsPerWake = 128;
constexpr int kEventsPerWait = 256;
// Descriptors kept free of connections for the store, logs and the listener.
constexpr int kSpareDescriptors = 64;
// After Stop(), the answers under way get this long to be written.
constexpr auto kStopGrace = std::chrono::seconds(5);
constexpr auto kNever = Clock::time_point::max();

std::pair<std::string, int> AddressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET6) {
        const auto& ip6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &ip6.sin6_addr, text, sizeof text);
        return {text, ntohs(ip6.sin6_port)};
    }
    const auto& ip4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &ip4.sin_addr, text, sizeof text);
    return {text, ntohs(ip4.sin_port)};
}

// As many connections as the descriptor limit allows, raising the soft limit first.
int ConnectionsTheSystemAllows(int wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return wanted;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        // The limit is read again after raising it because setrlimit may fail, and the count must
        // rest on what is in force. With a limit of 1024 and 5000 wanted, 1024 - 64 leaves 960
        // connections.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    const auto allowed = static_cast<long long>(limit.rlim_cur) - kSpareDescriptors;
    if (allowed < wanted) {
        spdlog::warn("only {} connections: the descriptor limit is {}", allowed, limit.rlim_cur);
        return static_cast<int>(std::max(1LL, allowed));
    }
    return wanted;
}

// Idle: between requests, waiting for the first byte of the next. Head, Body: reading one.
// Busy: a worker has it. Writing: its answer is going out.
enum class Phase { Idle, Head, Body, Busy, Writing };

// One accepted socket and how far its current request has come. The front reads and writes the
// socket itself except in Busy, when a worker does. The loop does not close a Busy connection
// before its result is back; otherwise the descriptor could be reused while the worker still
// writes to it.
struct Connection {
    int fd = -1;
    std::string remoteAddress;
    int remotePort = 0;
    std::string localAddress;
    int localPort = 0;
    Phase phase = Phase::Idle;
    std::string received;
    RequestHead head;
    bool continueSent = false;
    std::string answer;  // what is left to write
    bool closeAfterAnswer = false;
    int requests = 0;
    // Mirrors this connection's entry in deadlines_; SetDeadline() keeps the two the same.
    Clock::time_point deadline = kNever;
    bool peerClosed = false;
    bool writesWatched = false;
    // Reading stopped at the buffer's bound, not because the socket was empty.
    bool mayHaveMore = false;
};

}  // namespace

// Once built, everything here runs on the thread that calls Run(), except Stop() and the jobs
// given to the pool.
class HttpFront::Loop {
public:
    Loop(int listeningFd, FrontLimits limits, RequestAnswerer answerer);
    ~Loop();
    bool Run();
    void Stop();

private:
    void Accept(Clock::time_point now);
    void OnEvent(std::uint64_t id, std::uint32_t events, Clock::time_point now);
    bool ReadAll(std::uint64_t id, Connection& connection);
    void Resume(std::uint64_t id, Connection& connection, Clock::time_point now);
    void Advance(std::uint64_t id, Connection& connection, Clock::time_point now);
    void Dispatch(std::uint64_t id, Connection& connection);
    void DeliverAnswers(Clock::time_point now);
    void Answer(std::uint64_t id, Connection& connection, std::string bytes, bool close,
                Clock::time_point now);
    void Flush(std::uint64_t id, Connection& connection, Clock::time_point now);
    void Close(std::uint64_t id);
    // `spared`: a connection that has just gone idle and is not given up for itself.
    bool CloseOldestIdle(std::uint64_t spared = 0);
    void Expire(Clock::time_point now);
    void BeginStop(Clock::time_point now);
    void SetDeadline(std::uint64_t id, Connection& connection, Clock::time_point when);
    void WatchListener(bool on);
    bool WatchWrites(std::uint64_t id, Connection& connection, int operation, bool writes);
    void StopWorkers();
    int WaitMs(Clock::time_point now) const;

    int listenFd_;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    FrontLimits limits_;
    RequestAnswerer answerer_;
    std::unordered_map<std::uint64_t, Connection> connections_;
    // Open connections by remote address. An entry goes when its count falls to zero, so the map
    // does not keep addresses that have left.
    std::unordered_map<std::string, int> perAddress_;
    // Ordered by time, so the next to expire comes first; the id separates connections with equal
    // deadlines.
    std::set<std::pair<Clock::time_point, std::uint64_t>> deadlines_;
    // Ids are not reused, unlike descriptors: an event still queued for a closed connection finds
    // no entry rather than a newcomer.
    std::uint64_t nextId_ = kFirstConnection;
    int busy_ = 0;
    bool listening_ = false;
    bool stopped_ = false;
    Clock::time_point stopDeadline_ = kNever;
    std::atomic<bool> stopping_ = false;
    std::mutex answersMutex_;
    std::vector<std::pair<std::uint64_t, WorkerResult>> answers_;
    LingerGate gate_;
    bool workersStopped_ = false;
    // Last, so that its threads are gone before anything they use.
    httplib::ThreadPool pool_;
};

// At least one worker is used, whatever the limits say. With one, the gate's half rounds down to
// zero and that worker never lingers.
HttpFront::Loop::Loop(int listeningFd, FrontLimits limits, RequestAnswerer answerer)
    : listenFd_(listeningFd),
      limits_(limits),
      answerer_(std::move(answerer)),
      gate_(std::max(1, limits.workers)),
      pool_(static_cast<std::size_t>(std::max(1, limits.workers))) {
    limits_.maxConnections = ConnectionsTheSystemAllows(limits_.maxConnections);
    // Accepting drains the backlog until it would block.
    fcntl(listenFd_, F_SETFL, fcntl(listenFd_, F_GETFL) | O_NONBLOCK);
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = kWakeTag;
    if (epollFd_ < 0 || wakeFd_ < 0 || epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake) != 0) {
        spdlog::error("front: cannot set up epoll: {}", std::strerror(errno));
        // Leaves listening_ false, by which Run() sees that there is nothing to run.
        return;
    }
    WatchListener(true);
}

HttpFront::Loop::~Loop() {
    for (auto& [id, connection] : connections_) {
        close(connection.fd);
    }
    // The workers must be gone before the wake-up descriptor they write to is closed below.
    StopWorkers();
    for (const int fd : {listenFd_, epollFd_, wakeFd_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void HttpFront::Loop::Stop() {
    // The flag is set before the wake-up is written, so the loop finds it set when it wakes.
    stopping_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto ignored = write(wakeFd_, &one, sizeof one);
}

// False means the front never began to serve. Otherwise it returns after a stop or a failed
// epoll_wait, once the workers are done. Each round checks for a stop, waits for events, handles
// them, then ends what has run out of time.
bool HttpFront::Loop::Run() {
    if (epollFd_ < 0 || !listening_) {
        return false;
    }
    std::array<epoll_event, kEventsPerWait> events{};
    while (true) {
        auto now = Clock::now();
        if (stopping_ && !stopped_) {
            BeginStop(now);
        }
        // The grace bounds the wait for workers; answers being written are bounded by their own
        // write deadline instead. With nothing busy or writing, a stop ends the loop at once.
        if (stopped_ && (busy_ == 0 || now >= stopDeadline_) &&
            std::none_of(connections_.begin(), connections_.end(),
                         [](const auto& entry) { return entry.second.phase == Phase::Writing; })) {
            break;
        }
        const int count = epoll_wait(epollFd_, events.data(), kEventsPerWait, WaitMs(now));
        if (count < 0 && errno != EINTR) {
            spdlog::error("front: epoll_wait failed: {}", std::strerror(errno));
            break;
        }
        now = Clock::now();
        for (int i = 0; i < count; ++i) {
            const auto tag = events[static_cast<std::size_t>(i)].data.u64;
            if (tag == kListenerTag) {
                Accept(now);
            } else if (tag == kWakeTag) {
                DeliverAnswers(now);
            } else {
                OnEvent(tag, events[static_cast<std::size_t>(i)].events, now);
            }
        }
        Expire(now);
    }
    StopWorkers();
    return true;
}

void HttpFront::Loop::StopWorkers() {
    // Waits for them, so that no answer is posted to a loop that is gone; the pool cannot be
    // shut down twice.
    if (!workersStopped_) {
        workersStopped_ = true;
        pool_.shutdown();
    }
}

void HttpFront::Loop::WatchListener(bool on) {
    // epoll refuses to add a descriptor twice or to remove one it does not hold. With this test
    // callers can ask for a state without knowing the present one. BeginStop() makes the
    // descriptor negative.
    if (listenFd_ < 0 || on == listening_) {
        return;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenerTag;
    if (epoll_ctl(epollFd_, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, listenFd_, &event) == 0) {
        listening_ = on;
    }
}

void HttpFront::Loop::Accept(Clock::time_point now) {
    for (int accepted = 0; accepted < kAcceptsPerWake; ++accepted) {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        const int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &size,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            // When an idle connection could be closed, nothing more is needed: the level-triggered
            // listener reports the waiting newcomer again at the next wait.
            if ((errno == EMFILE || errno == ENFILE) && !CloseOldestIdle()) {
                // Nothing to give up: stop accepting until a connection closes.
                spdlog::warn("front: out of descriptors, not accepting for now");
                // Left watched, the listener would wake the loop over and over with nothing it
                // could accept. Close() turns it on again.
                WatchListener(false);
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EMFILE &&
                       errno != ENFILE) {
                spdlog::warn("front: accept failed: {}", std::strerror(errno));
            }
            return;
        }
        auto [remote, remotePort] = AddressOf(address);
        if (perAddress_[remote] >= limits_.connectionsPerAddress) {
            spdlog::debug("front: {} is over its {} connections", remote,
                          limits_.connectionsPerAddress);
            SendSome(fd, ClosingAnswer(429, "too many connections"));
            close(fd);
            continue;
        }
        // Counted before the steps that can fail, since Close() takes one off again.
        ++perAddress_[remote];
        sockaddr_storage local{};
        size = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
        const auto [localAddress, localPort] = AddressOf(local);
        const auto id = nextId_++;
        auto& connection = connections_[id];
        connection.fd = fd;
        connection.remoteAddress = std::move(remote);
        connection.remotePort = remotePort;
        connection.localAddress = localAddress;
        connection.localPort = localPort;
        // Edge-triggered: the front reads until the socket would block, and keeps what it read
        // while a worker has the connection.
        if (!WatchWrites(id, connection, EPOLL_CTL_ADD, false)) {
            Close(id);
            continue;
        }
        // A new connection has as long to send its first head as a head has to arrive.
        SetDeadline(id, connection, now + limits_.headTimeout);
        // The newcomer is already in the table, which may therefore hold one more than its bound.
        // It cannot be the one given up here, having sent no request yet.
        if (static_cast<int>(connections_.size()) > limits_.maxConnections && !CloseOldestIdle()) {
            // Every other connection is at work: further newcomers wait in the backlog until
            // one closes or goes idle.
            WatchListener(false);
            return;
        }
    }
}

void HttpFront::Loop::OnEvent(std::uint64_t id, std::uint32_t events, Clock::time_point now) {
    auto found = connections_.find(id);
    if (found == connections_.end()) {
        return;
    }
    auto& connection = found->second;
    if (connection.phase == Phase::Busy) {
        // Its worker may be reading it; what is left is read once the worker is done.
        connection.mayHaveMore = true;
        return;
    }
    // Reading comes first even when the socket is also writable. False means the connection is
    // erased, so the reference must not be touched after it.
    if ((events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) && !ReadAll(id, connection)) {
        return;
    }
    if ((events & EPOLLOUT) && connection.phase == Phase::Writing) {
        Flush(id, connection, now);
        return;
    }
    Resume(id, connection, now);
}

// False when the connection was closed.
bool HttpFront::Loop::ReadAll(std::uint64_t id, Connection& connection) {
    // Enough for one whole request and the start of the next; the rest waits in the socket.
    const auto most = limits_.maxHeadBytes + limits_.maxBodyBytes + kReadChunk;
    std::array<char, kReadChunk> buffer;
    connection.mayHaveMore = false;
    // An edge-triggered socket reports new bytes once, so reading goes on until it would block.
    // Stopping sooner must be recorded in mayHaveMore, or the rest might never be asked for.
    while (!connection.peerClosed) {
        if (connection.received.size() >= most) {
            connection.mayHaveMore = true;
            break;
        }
        const auto got = recv(connection.fd, buffer.data(), buffer.size(), 0);
        if (got > 0) {
            connection.received.append(buffer.data(), static_cast<std::size_t>(got));
        } else if (got == 0) {
            // Not closed yet: a peer may shut down its sending side and still wait for the answer
            // to what it sent.
            connection.peerClosed = true;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        } else if (errno != EINTR) {
            Close(id);
            return false;
        }
    }
    return true;
}

// Goes on with what was read: the next request, or the end of a connection its peer closed.
void HttpFront::Loop::Resume(std::uint64_t id, Connection& connection, Clock::time_point now) {
    // A connection has one request under way at a time. Later ones stay buffered until the answer
    // is out, which keeps answers in request order.
    if (connection.phase == Phase::Busy || connection.phase == Phase::Writing) {
        return;
    }
    // No further event need come for bytes already in the socket, so what was left there has to be
    // read here.
    if (connection.mayHaveMore && !ReadAll(id, connection)) {
        return;
    }
    Advance(id, connection, now);
    const bool reading = connection.phase == Phase::Idle || connection.phase == Phase::Head ||
                         connection.phase == Phase::Body;
    if (reading && connection.peerClosed) {
        Close(id);
    }
}

// Takes the connection through as many phases as the buffered bytes allow. The head and body
// deadlines are set once, on entering the phase, and further bytes do not extend them, so a peer
// that sends one byte at a time still runs out of time.
void HttpFront::Loop::Advance(std::uint64_t id, Connection& connection, Clock::time_point now) {
    if (connection.received.empty()) {
        return;
    }
    if (connection.phase == Phase::Idle) {
        connection.phase = Phase::Head;
        SetDeadline(id, connection, now + limits_.headTimeout);
    }
    if (connection.phase == Phase::Head) {
        connection.head =
            ReadRequestHead(connection.received, limits_.maxHeadBytes, limits_.maxBodyBytes);
        switch (connection.head.verdict) {
            case RequestHead::Verdict::Incomplete:
                return;
            case RequestHead::Verdict::Refused:
                Answer(id, connection,
                       ClosingAnswer(connection.head.status, connection.head.reason), true, now);
                return;
            case RequestHead::Verdict::Complete:
                connection.phase = Phase::Body;
                connection.continueSent = false;
                SetDeadline(id, connection, now + limits_.bodyTimeout);
                break;
        }
    }
    // With a 200-byte head and a 50-byte body, 250 bytes are needed; if 300 are there, the last 50
    // begin the next request.
    const auto whole = connection.head.headBytes + connection.head.bodyBytes;
    if (connection.received.size() >= whole) {
        Dispatch(id, connection);
        return;
    }
    // Sent only while the body is missing, and once per request: a client that sent its body
    // without waiting does not need it.
    if (connection.head.expectsContinue && !connection.continueSent) {
        // The first bytes written on an idle socket: they fit its buffer.
        [[maybe_unused]] const auto sent =
            send(connection.fd, kContinueAnswer.data(), kContinueAnswer.size(), MSG_NOSIGNAL);
        connection.continueSent = true;
    }
}

// Copies what the worker needs, so that the job never reads the Connection, which belongs to the
// loop.
void HttpFront::Loop::Dispatch(std::uint64_t id, Connection& connection) {
    const auto whole = connection.head.headBytes + connection.head.bodyBytes;
    FrontRequest request;
    request.bytes = connection.received.substr(0, whole);
    connection.received.erase(0, whole);
    request.remoteAddress = connection.remoteAddress;
    request.remotePort = connection.remotePort;
    request.localAddress = connection.localAddress;
    request.localPort = connection.localPort;
    ++connection.requests;
    request.lastOnConnection = connection.requests >= limits_.maxRequestsPerConnection ||
                               stopped_ || connection.peerClosed;
    connection.phase = Phase::Busy;
    // A request at a worker has no deadline here; one is set again when its result comes back.
    SetDeadline(id, connection, kNever);
    ++busy_;
    WorkerJob job;
    job.fd = connection.fd;
    job.request = std::move(request);
    // Bytes already read past this request are the front's to go on with after the answer.
    job.mayLinger = connection.received.empty() && !connection.peerClosed;
    // Includes this request: with 100 allowed and this the first, requests is 1 and 100 are left.
    job.requestsLeft = limits_.maxRequestsPerConnection - connection.requests + 1;
    // Counted before the job is queued, or a quick worker could take it off first and the count
    // would go below zero.
    gate_.Queued();
    pool_.enqueue([this, id, job = std::move(job)]() mutable {
        gate_.Taken();
        auto result = AnswerOnWorker(std::move(job), answerer_, limits_, gate_, stopping_);
        {
            std::lock_guard lock(answersMutex_);
            answers_.emplace_back(id, std::move(result));
        }
        // The result is in the list before the wake-up is written, so the loop finds it on waking.
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto ignored = write(wakeFd_, &one, sizeof one);
    });
}

void HttpFront::Loop::DeliverAnswers(Clock::time_point now) {
    std::uint64_t wakes = 0;
    // The eventfd adds up its wake-ups and one read clears them. It is read before the list is
    // taken, so a result posted after the swap still has a wake-up of its own to come. The other
    // way round, that wake-up could be lost.
    [[maybe_unused]] const auto ignored = read(wakeFd_, &wakes, sizeof wakes);
    std::vector<std::pair<std::uint64_t, WorkerResult>> ready;
    {
        std::lock_guard lock(answersMutex_);
        ready.swap(answers_);
    }
    for (auto& [id, result] : ready) {
        --busy_;
        auto found = connections_.find(id);
        if (found == connections_.end()) {
            continue;
        }
        auto& connection = found->second;
        // Dispatch() already counted the first one: with 4 on the count and 3 answered, it becomes
        // 6.
        connection.requests += result.answered - 1;
        connection.received.insert(0, result.leftover);
        connection.peerClosed = connection.peerClosed || result.peerClosed;
        // Whatever arrived while the worker had the connection has not been read by the front.
        connection.mayHaveMore = true;
        Answer(id, connection, std::move(result.unsent), result.close, now);
    }
}

// A worker that wrote everything leaves no bytes here, and Flush() then moves straight on to
// closing or to the next request.
void HttpFront::Loop::Answer(std::uint64_t id, Connection& connection, std::string bytes,
                             bool close, Clock::time_point now) {
    connection.answer = std::move(bytes);
    connection.closeAfterAnswer = close || stopped_ || connection.peerClosed;
    connection.phase = Phase::Writing;
    SetDeadline(id, connection, now + limits_.writeTimeout);
    Flush(id, connection, now);
}

void HttpFront::Loop::Flush(std::uint64_t id, Connection& connection, Clock::time_point now) {
    const auto sent = SendSome(connection.fd, connection.answer);
    connection.answer.erase(0, sent.count);
    if (sent.failed) {
        Close(id);
        return;
    }
    if (!connection.answer.empty()) {
        // Rare, and only then are writes watched: they would wake the loop at every ACK.
        if (!connection.writesWatched) {
            WatchWrites(id, connection, EPOLL_CTL_MOD, true);
        }
        return;
    }
    if (connection.writesWatched) {
        WatchWrites(id, connection, EPOLL_CTL_MOD, false);
    }
    if (connection.closeAfterAnswer) {
        Close(id);
        return;
    }
    connection.phase = Phase::Idle;
    SetDeadline(id, connection, now + limits_.keepAlive);
    // A table taken past its bound by a newcomer gives up another idle connection as soon as it
    // has one, and then takes newcomers again.
    if (static_cast<int>(connections_.size()) > limits_.maxConnections) {
        // This connection is spared because the code below still uses it. Erasing another entry
        // leaves references into the map valid.
        CloseOldestIdle(id);
    }
    if (!stopped_ && static_cast<int>(connections_.size()) <= limits_.maxConnections) {
        WatchListener(true);
    }
    // A request sent before this answer may be here already.
    Resume(id, connection, now);
}

void HttpFront::Loop::Close(std::uint64_t id) {
    auto found = connections_.find(id);
    if (found == connections_.end()) {
        return;
    }
    auto& connection = found->second;
    // Takes the entry out of deadlines_ before the connection goes. Expire() and CloseOldestIdle()
    // look up the ids found there with at(), which throws for a missing one.
    SetDeadline(id, connection, kNever);
    close(connection.fd);
    if (auto address = perAddress_.find(connection.remoteAddress);
        address != perAddress_.end() && --address->second <= 0) {
        perAddress_.erase(address);
    }
    connections_.erase(found);
    if (!stopped_) {
        WatchListener(true);
    }
}

bool HttpFront::Loop::CloseOldestIdle(std::uint64_t spared) {
    // The keep-alive connection whose idle time runs out first. One yet to send its first
    // request is not given up: its head timeout ends it soon enough.
    for (const auto& [when, id] : deadlines_) {
        const auto& connection = connections_.at(id);
        if (connection.phase == Phase::Idle && connection.requests > 0 && id != spared) {
            Close(id);
            // Close() has changed the set being walked, so the loop must not go on.
            return true;
        }
    }
    return false;
}

void HttpFront::Loop::Expire(Clock::time_point now) {
    while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
        // Copied, because SetDeadline() below erases the set entry it came from.
        const auto id = deadlines_.begin()->second;
        auto& connection = connections_.at(id);
        SetDeadline(id, connection, kNever);
        switch (connection.phase) {
            case Phase::Head:
            case Phase::Body:
                // A request was begun, so the peer is told why it ends; an idle connection or one
                // stuck in writing is just closed.
                Answer(id, connection, ClosingAnswer(408, "request timeout"), true, now);
                break;
            case Phase::Idle:
            case Phase::Writing:
            case Phase::Busy:
                Close(id);
                break;
        }
    }
}

void HttpFront::Loop::BeginStop(Clock::time_point now) {
    // Set first, so that the Close() calls below do not ask for the listener again.
    stopped_ = true;
    stopDeadline_ = now + kStopGrace;
    WatchListener(false);
    close(listenFd_);
    listenFd_ = -1;
    // Ids are gathered first because Close() erases from the map being walked.
    std::vector<std::uint64_t> waiting;
    for (const auto& [id, connection] : connections_) {
        if (connection.phase != Phase::Busy && connection.phase != Phase::Writing) {
            waiting.push_back(id);
        }
    }
    for (const auto id : waiting) {
        Close(id);
    }
}

void HttpFront::Loop::SetDeadline(std::uint64_t id, Connection& connection,
                                  Clock::time_point when) {
    // The old time is part of the set's key, so the old entry must be removed before the field is
    // overwritten.
    if (connection.deadline != kNever) {
        deadlines_.erase({connection.deadline, id});
    }
    connection.deadline = when;
    if (when != kNever) {
        deadlines_.insert({when, id});
    }
}

bool HttpFront::Loop::WatchWrites(std::uint64_t id, Connection& connection, int operation,
                                  bool writes) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET | (writes ? EPOLLOUT : 0u);
    event.data.u64 = id;
    if (epoll_ctl(epollFd_, operation, connection.fd, &event) != 0) {
        return false;
    }
    connection.writesWatched = writes;
    return true;
}

int HttpFront::Loop::WaitMs(Clock::time_point now) const {
    // stopDeadline_ is not in the set, so this cap is what lets Run() notice it within about a
    // second.
    constexpr int kLongest = 1000;
    if (deadlines_.empty()) {
        return kLongest;
    }
    // Rounded up: with 0.4 ms left, rounding down would give 0 and spin until the deadline, while
    // this waits 1 ms. A deadline already past is clamped to 0.
    const auto until =
        std::chrono::ceil<std::chrono::milliseconds>(deadlines_.begin()->first - now).count();
    return static_cast<int>(std::clamp<long long>(until, 0, kLongest));
}

HttpFront::HttpFront(int listeningFd, FrontLimits limits, RequestAnswerer answerer)
    : loop_(std::make_unique<Loop>(listeningFd, limits, std::move(answerer))) {}

// Defaulted here, where Loop is a complete type, as destroying it through a unique_ptr requires.
HttpFront::~HttpFront() = default;

bool HttpFront::Run() {
    return loop_->Run();
}

void HttpFront::Stop() {
    loop_->Stop();
}

}  // namespace webservice
