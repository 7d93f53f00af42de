#include "front_worker.h"

#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <optional>

#include <spdlog/spdlog.h>

#include "front_io.h"
#include "request_head.h"

namespace webservice {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a client that sends its next request at once, short enough that a worker
// held by a connection that has nothing more to say is soon free again.
constexpr auto kLinger = std::chrono::milliseconds(2);
constexpr std::size_t kReadChunk = 16384;

FrontAnswer AnswerSafely(const RequestAnswerer& answerer, const FrontRequest& request) {
    try {
        return answerer(request);
    } catch (const std::exception& error) {
        spdlog::error("front: answering failed: {}", error.what());
        return {ClosingAnswer(500, "internal error"), true};
    }
}

// The next whole request of the connection if it arrives within the linger; any bytes read
// stay in `received`.
std::optional<std::string> NextRequest(int fd, const FrontLimits& limits, LingerGate& gate,
                                       std::string& received, bool& peerClosed) {
    const auto deadline = Clock::now() + kLinger;
    std::array<char, kReadChunk> buffer;
    while (true) {
        const auto head = ReadRequestHead(received, limits.maxHeadBytes, limits.maxBodyBytes);
        if (head.verdict == RequestHead::Verdict::Complete && !head.expectsContinue &&
            received.size() >= head.headBytes + head.bodyBytes) {
            auto request = received.substr(0, head.headBytes + head.bodyBytes);
            received.erase(0, request.size());
            return request;
        }
        // A refused head or an interim answer to send are the front's to deal with.
        if (head.verdict == RequestHead::Verdict::Refused || head.expectsContinue ||
            gate.WorkWaiting()) {
            return std::nullopt;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd readable{fd, POLLIN, 0};
        if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) {
            return std::nullopt;
        }
        const auto got = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got > 0) {
            received.append(buffer.data(), static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            peerClosed = true;
            return std::nullopt;
        }
    }
}

}  // namespace

bool LingerGate::TryEnter() {
    if (++lingering_ > most_) {
        --lingering_;
        return false;
    }
    return true;
}

WorkerResult AnswerOnWorker(WorkerJob job, const RequestAnswerer& answerer,
                            const FrontLimits& limits, LingerGate& gate,
                            const std::atomic<bool>& stopping) {
    WorkerResult result;
    while (true) {
        auto answer = AnswerSafely(answerer, job.request);
        ++result.answered;
        // The front answered "Expect: 100-continue" itself; the worker's own interim answer
        // would come a second time.
        std::string_view bytes = answer.bytes;
        if (bytes.starts_with(kContinueAnswer)) {
            bytes.remove_prefix(kContinueAnswer.size());
        }
        const auto sent = SendSome(job.fd, bytes);
        result.close = answer.close || sent.failed;
        if (sent.failed || sent.count < bytes.size()) {
            result.unsent = std::string(bytes.substr(sent.count));
            return result;
        }
        if (result.close || !job.mayLinger || stopping || !gate.TryEnter()) {
            return result;
        }
        auto next = NextRequest(job.fd, limits, gate, result.leftover, result.peerClosed);
        gate.Leave();
        if (!next) {
            return result;
        }
        job.request.bytes = std::move(*next);
        job.request.lastOnConnection = result.answered + 1 >= job.requestsLeft || stopping;
    }
}

}  // namespace webservice
