// HTTP GET and form POST on libcurl's multi interface. Nothing blocks: Send queues the
// transfer, Poll (once per frame, main thread) moves every transfer on and delivers the
// finished ones to their completions. A completion never runs inside Send. The program
// owns one and provides it to its world (World::Provide), where SendWithRoutine finds it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpField {
    std::string name;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // A POST sends these, in order, as application/x-www-form-urlencoded UTF-8 text.
    std::vector<HttpField> form;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // A longer answer ends the transfer as a transport failure.
    std::size_t maxAnswerBytes = std::size_t{4} * 1024 * 1024;
};

enum class HttpOutcome {
    Answered,         // the server sent an answer; any status, body as sent
    TransportFailed,  // no answer: connection, timeout, protocol, oversized answer
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::TransportFailed;
    long status = 0;
    std::string body;
    std::string error;  // what went wrong when the transport failed
};

using HttpRequestId = std::uint64_t;
using HttpCompletion = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // In-flight transfers are dropped without calling their completions.
    ~HttpClient();

    // Starts the transfer; the completion (may be empty) runs in a later Poll. Never 0.
    HttpRequestId Send(HttpRequest request, HttpCompletion completion);
    // Stops a transfer; its completion will not run. False when it is no longer in flight.
    bool Cancel(HttpRequestId id);
    // Moves every transfer on and delivers the finished ones, in the order they finished.
    void Poll();
    std::size_t InFlight() const { return transfers_.size(); }

    // Reads expired once this client is gone, for holders that may outlive it.
    std::weak_ptr<const void> Lifetime() const { return lifetime_; }

private:
    struct Transfer;
    void Remove(Transfer& transfer);

    void* multi_ = nullptr;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    HttpRequestId nextId_ = 1;
    std::shared_ptr<const void> lifetime_;
};

// The form body exactly as a POST sends it: name=value pairs joined by '&', percent-encoded.
std::string EncodeForm(const std::vector<HttpField>& form);

}  // namespace engine
