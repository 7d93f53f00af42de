/*
 * Feeds raw bytes to the web service's form, configuration and request head readers and returns
 * the first broken rule as text. A refusal by a reader is a good outcome as long as it carries a
 * reason; it is what a reader accepts that gets tested closely. Form fields are read in several
 * typed ways and compared with their plain text, while an accepted configuration is compared with
 * a second, independent parse of the same JSON. The checks keep nothing from one input to the
 * next, so a finding depends on its own bytes alone.
 */
#include "fuzz_targets.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "endpoints.h"
#include "form_input.h"
#include "request_head.h"
#include "webservice/config.h"

namespace webservice_fuzz {
namespace {

using webservice::FormInput;

// These names are tried for each body, even one that holds none of them, so reading an absent
// field is exercised too.
constexpr const char* kFieldNames[] = {"userId",   "gameId",   "userName", "code",    "ref",
                                       "uniqueId", "rankType", "score",    "playerID"};

bool IsCleanText(const std::string& text, std::size_t maxBytes) {
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, a platform with signed char would see the bytes of a multi-byte
        // letter, 0x80 and up, as negative and so as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    return !text.empty() && text.size() <= maxBytes && !control && base::IsValidUtf8(text);
}

// A plain decimal: an optional minus sign, then digits only.
bool IsDecimal(std::string_view text, std::int64_t expected) {
    std::int64_t parsed = 0;
    // from_chars stops at the first byte that is no digit, so "12a" gives 12 with end at the 'a',
    // and the comparison of end with the text's end turns it down. An empty text fails through
    // error, while "007" passes as 7.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    return error == std::errc() && end == text.data() + text.size() && parsed == expected &&
           text.find('+') == std::string_view::npos;
}

// The plain text is read first because it is the yardstick for the rest: a nickname, number or
// count may be accepted only where the text was too. The reverse is no fault, as a good text need
// not be a number.
std::string CheckField(const FormInput& input, const char* name,
                       const webservice::ServiceConfig& config) {
    const auto text = input.Text(name);
    if (!text && text.Reason().empty()) {
        return std::string("a text check refused without a reason: ") + name;
    }
    if (text && !IsCleanText(*text, config.maxFieldBytes)) {
        return std::string("a text with control bytes, bad UTF-8 or past its size passed: ") + name;
    }
    if (text) {
        const auto key = webservice::GiftCodeKey(*text);
        // Code points are compared rather than bytes, so a letter may change its encoded length
        // but not become two: "ß" turned into "SS" would count 2 against 1 and be reported.
        if (!base::IsValidUtf8(key) || base::CountCodePoints(key) != base::CountCodePoints(*text)) {
            return "upper-casing a code changed its letters";
        }
        // A profile text must never read as the unknown-player answer, and must decode the same.
        const auto hidden = webservice::HideNullWord(nlohmann::json(*text).dump());
        if (hidden.find("null") != std::string::npos ||
            nlohmann::json::parse(hidden).get<std::string>() != *text) {
            return "the word null survived, or the text changed, in a profile answer";
        }
    }
    const auto nickname = input.Nickname(name, config.maxNicknameLetters);
    // The limit is in letters, not bytes, and an empty nickname is caught by the last test as
    // well, since find_first_not_of returns npos for it.
    if (nickname &&
        (!text ||
         base::CountCodePoints(*nickname) > static_cast<std::size_t>(config.maxNicknameLetters) ||
         nickname->find_first_not_of(' ') == std::string::npos)) {
        return std::string("a nickname past its letters, or of spaces only, passed: ") + name;
    }
    const auto number = input.Int32(name);
    // The test of text must stay first, as it guards the dereference after it; the same holds for
    // the count below.
    if (number && (!text || !IsDecimal(*text, *number))) {
        return std::string("a number that is not the plain decimal it was sent as: ") + name;
    }
    const auto count = input.Count(name, config.maxScore);
    // Both ends are allowed: 0 and maxScore itself pass.
    if (count && (!text || *count < 0 || *count > config.maxScore || !IsDecimal(*text, *count))) {
        return std::string("a count outside 0 to its maximum passed: ") + name;
    }
    return {};
}

}  // namespace

std::string CheckFormBody(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    httplib::Params fields;
    httplib::detail::parse_query_text(body, fields);
    // Left at its defaults, so the limits checked are those of a service whose settings file
    // changes none of them.
    const webservice::ServiceConfig config;
    const FormInput input(fields, config.maxFieldBytes);
    std::vector<std::string> names(std::begin(kFieldNames), std::end(kFieldNames));
    // Names the body itself sent are added, so fields the service has never heard of go through
    // the same checks. A name sent twice is simply checked twice.
    for (const auto& [name, value] : fields) {
        names.push_back(name);
    }
    for (const auto& name : names) {
        if (auto broken = CheckField(input, name.c_str(), config); !broken.empty()) {
            return broken;
        }
    }
    return {};
}

namespace {

using Config = webservice::ServiceConfig;

// Every whole-number setting with the field it fills; a value read must be the value written.
const std::vector<std::pair<const char*, std::function<std::int64_t(const Config&)>>>&
WholeNumbers() {
    // Built on the first call and shared afterwards. Each reader widens its field to 64 bits so
    // that one loop can compare them all; a new whole-number setting is compared only once it has
    // a row here.
    static const std::vector<std::pair<const char*, std::function<std::int64_t(const Config&)>>>
        fields = {
            {"workers", [](const Config& c) { return c.workers; }},
            {"keep_alive_seconds", [](const Config& c) { return c.keepAliveSeconds; }},
            {"keep_alive_max_requests", [](const Config& c) { return c.keepAliveMaxRequests; }},
            {"header_timeout_seconds", [](const Config& c) { return c.headerTimeoutSeconds; }},
            {"read_timeout_seconds", [](const Config& c) { return c.readTimeoutSeconds; }},
            {"write_timeout_seconds", [](const Config& c) { return c.writeTimeoutSeconds; }},
            {"busy_timeout_ms", [](const Config& c) { return c.busyTimeoutMs; }},
            {"listen_backlog", [](const Config& c) { return c.listenBacklog; }},
            {"max_connections", [](const Config& c) { return c.maxConnections; }},
            {"connections_per_address", [](const Config& c) { return c.connectionsPerAddress; }},
            {"max_body_bytes",
             [](const Config& c) { return static_cast<std::int64_t>(c.maxBodyBytes); }},
            {"max_field_bytes",
             [](const Config& c) { return static_cast<std::int64_t>(c.maxFieldBytes); }},
            {"max_nickname_letters", [](const Config& c) { return c.maxNicknameLetters; }},
            {"max_score", [](const Config& c) { return c.maxScore; }},
            {"ranking_rows", [](const Config& c) { return c.rankingRows; }},
            {"default_game", [](const Config& c) { return c.defaultGame; }},
        };
    return fields;
}

}  // namespace

std::string CheckConfigText(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = webservice::ParseConfig(text);
    if (!parsed && parsed.Reason().empty()) {
        return "the config reader refused a configuration without a reason";
    }
    if (!parsed) {
        return {};
    }
    // Reached only for accepted text. Should the reader accept something that is not JSON, parse
    // throws, and the uncaught exception ends the run as a finding.
    const auto json = nlohmann::json::parse(text);
    for (const auto& [key, read] : WholeNumbers()) {
        // A key that is absent is skipped, since there is no written value to hold its field
        // against.
        if (const auto given = json.find(key); given != json.end()) {
            // The type is tested before the value because get would cut 4.5 down to 4 and let it
            // match a field holding 4.
            if (!given->is_number_integer() || given->get<std::int64_t>() != read(*parsed)) {
                return std::string("a setting was accepted but not kept as written: ") + key;
            }
        }
    }
    if (const auto games = json.find("games"); games != json.end()) {
        // Equal lengths are settled first, which keeps the index into the parsed list within
        // bounds in the loop below.
        if (games->size() != parsed->games.size()) {
            return "the game list changed its length";
        }
        for (std::size_t i = 0; i < games->size(); ++i) {
            if (!(*games)[i].is_number_integer() ||
                (*games)[i].get<std::int64_t>() != parsed->games[i]) {
                return "a game id was accepted but not kept as written";
            }
        }
    }
    if (parsed->WorkerCount() <= 0) {
        return "an accepted configuration has no workers";
    }
    return {};
}

std::string CheckRequestHead(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaxHead = 8192;
    constexpr std::size_t kMaxBody = 4096;
    const std::string_view received(reinterpret_cast<const char*>(data), size);
    const auto head = webservice::ReadRequestHead(received, kMaxHead, kMaxBody);
    using Verdict = webservice::RequestHead::Verdict;
    switch (head.verdict) {
        case Verdict::Complete:
            // The head must lie within the received bytes, but the body length is held only to its
            // limit, so a head may be complete while its body is still on the way.
            if (head.headBytes > size || head.headBytes > kMaxHead || head.bodyBytes > kMaxBody) {
                return "a complete head past what was received or past its limits";
            }
            // More bytes after a complete head never change where it ends.
            if (webservice::ReadRequestHead(std::string(received) + "trailing", kMaxHead, kMaxBody)
                    .headBytes != head.headBytes) {
                return "bytes after the head moved its end";
            }
            break;
        case Verdict::Refused:
            if (head.status < 400 || head.status > 599 || std::string_view(head.reason).empty()) {
                return "a refusal without an error status and a reason";
            }
            break;
        case Verdict::Incomplete:
            // With 8191 bytes the reader may still ask for more; from 8192 on it has to decide, or
            // a sender that never ends its head could keep it waiting forever.
            if (size >= kMaxHead) {
                return "a head past its limit still waits for more";
            }
            break;
    }
    return {};
}

}  // namespace webservice_fuzz
