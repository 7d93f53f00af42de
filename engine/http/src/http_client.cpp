/*
 * Runs HTTP transfers on one libcurl multi handle without blocking the caller. Send configures an
 * easy handle inside a heap-allocated Transfer, adds it to the multi handle and files it in the
 * map by id. Poll drives the sockets, turns libcurl's done messages into responses, and only then
 * runs completions, so libcurl is never in the middle of its work when a completion calls back
 * into the client. An easy handle has to leave the multi handle before its Transfer is destroyed.
 */
#include "engine/http_client.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <stdexcept>

namespace engine {

namespace {

// If the initialisation throws, call_once leaves the flag unset, so the next client constructed
// tries again.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not be initialised");
        }
    });
}

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

std::string Escape(const std::string& text) {
    // A length of 0 makes libcurl call strlen, which is harmless here because data() is
    // null-terminated: empty text gives an empty result.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) {
        throw std::bad_alloc();
    }
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

}  // namespace

// libcurl holds raw pointers to this object and its error buffer, so it must stay at one address
// while the easy handle lives; moving the owning unique_ptr doesn't move it.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    HttpCompletion completion;
    HttpResponse response;
    std::size_t maxAnswerBytes = 0;
    bool oversized = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) {
            curl_easy_cleanup(easy);
        }
    }

    static size_t Receive(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // Checked before appending, so the body never exceeds the limit: with a limit of 100 and
        // 90 bytes held, a chunk of 10 is accepted and one of 11 ends the transfer.
        if (transfer.response.body.size() + bytes > transfer.maxAnswerBytes) {
            transfer.oversized = true;
            return 0;  // ends the transfer with CURLE_WRITE_ERROR
        }
        transfer.response.body.append(data, bytes);
        return bytes;
    }
};

// Fields {q, "a b"} and {n, ""} give "q=a%20b&n=". The '=' is written even for an empty name and
// value, so a non-empty body reliably means that a field came before.
std::string EncodeForm(const std::vector<HttpField>& form) {
    std::string body;
    for (const auto& field : form) {
        if (!body.empty()) {
            body += '&';
        }
        body += Escape(field.name);
        body += '=';
        body += Escape(field.value);
    }
    return body;
}

// Only the ownership of lifetime_ matters, not the int: weak pointers to it expire when the
// client's single reference goes.
HttpClient::HttpClient() : lifetime_(std::make_shared<int>(0)) {
    InitialiseCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) {
        throw std::runtime_error("libcurl: no multi handle");
    }
}

HttpClient::~HttpClient() {
    for (auto& [id, transfer] : transfers_) {
        curl_multi_remove_handle(Multi(multi_), transfer->easy);
    }
    transfers_.clear();
    curl_multi_cleanup(Multi(multi_));
}

HttpRequestId HttpClient::Send(HttpRequest request, HttpCompletion completion) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->completion = std::move(completion);
    transfer->maxAnswerBytes = request.maxAnswerBytes;
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        throw std::bad_alloc();
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (request.method == HttpMethod::Post) {
        const std::string body = EncodeForm(request.form);
        // The size has to be set before COPYPOSTFIELDS, which uses it to decide how much to copy.
        // The copy is needed because body dies at the end of this block.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (const CURLMcode added = curl_multi_add_handle(Multi(multi_), easy); added != CURLM_OK) {
        // Still answered from Poll, so that callers see one path for every failure.
        transfer->response.error = curl_multi_strerror(added);
        spdlog::error("http: cannot start {}: {}", request.url, transfer->response.error);
        curl_easy_cleanup(easy);
        // A null handle marks a transfer that never started: Poll collects it by this, and Remove
        // and the destructor skip it. Its outcome is still the default TransportFailed.
        transfer->easy = nullptr;
    }
    const HttpRequestId id = transfer->id;
    transfers_.emplace(id, std::move(transfer));
    return id;
}

bool HttpClient::Cancel(HttpRequestId id) {
    const auto found = transfers_.find(id);
    if (found == transfers_.end()) {
        return false;
    }
    Remove(*found->second);
    transfers_.erase(found);
    return true;
}

void HttpClient::Remove(Transfer& transfer) {
    if (transfer.easy) {
        curl_multi_remove_handle(Multi(multi_), transfer.easy);
    }
}

void HttpClient::Poll() {
    if (transfers_.empty()) {
        return;
    }
    int running = 0;
    if (const CURLMcode performed = curl_multi_perform(Multi(multi_), &running);
        performed != CURLM_OK) {
        spdlog::error("http: {}", curl_multi_strerror(performed));
    }

    // Holds ids rather than pointers, since a completion may cancel, and so destroy, a transfer
    // later in the list.
    std::vector<HttpRequestId> finished;
    // Transfers that could not even start finish here too.
    for (const auto& [id, transfer] : transfers_) {
        if (!transfer->easy) {
            finished.push_back(id);
        }
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        HttpResponse& response = transfer->response;
        // CURLE_OK means that an answer arrived, whatever its status: a 404 ends up as Answered
        // with status 404 and its body.
        if (message->data.result == CURLE_OK) {
            response.outcome = HttpOutcome::Answered;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
        } else {
            response.outcome = HttpOutcome::TransportFailed;
            response.error = transfer->oversized  ? "answer too large"
                             : transfer->error[0] ? transfer->error
                                                  : curl_easy_strerror(message->data.result);
            // Drops whatever part arrived before the failure, so a failed response never carries a
            // truncated body.
            response.body.clear();
        }
        // Removing the handle invalidates message, so its result has to be read before this.
        Remove(*transfer);
        finished.push_back(transfer->id);
    }

    // A completion may send or cancel; each one is looked up again before it runs.
    for (const HttpRequestId id : finished) {
        const auto found = transfers_.find(id);
        if (found == transfers_.end()) {
            continue;
        }
        // Taken out of the map before the completion runs: cancelling its own id then returns
        // false, InFlight no longer counts it, and the response stays alive until the call
        // returns. A request sent from the completion isn't in finished, so it waits for a later
        // Poll.
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers_.erase(found);
        if (transfer->response.outcome == HttpOutcome::TransportFailed) {
            spdlog::warn("http: request {} failed: {}", id, transfer->response.error);
        }
        if (transfer->completion) {
            transfer->completion(transfer->response);
        }
    }
}

}  // namespace engine
