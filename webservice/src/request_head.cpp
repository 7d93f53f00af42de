/*
 * Decides from the bytes received so far whether a request head is complete, refused or still
 * unfinished, and how long the body after it is. ReadRequestHead keeps nothing between calls and
 * scans line by line from the first byte each time. A default RequestHead means more bytes are
 * needed, while Refuse builds the results that carry an error status.
 */
#include "request_head.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace webservice {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

RequestHead Refuse(int status, const char* reason) {
    RequestHead head;
    head.verdict = RequestHead::Verdict::Refused;
    head.status = status;
    head.reason = reason;
    return head;
}

}  // namespace

RequestHead ReadRequestHead(std::string_view received, std::size_t maxHeadBytes,
                            std::size_t maxBodyBytes) {
    // Empty until a Content-Length is seen, so that an explicit 0 followed by 5 still counts as a
    // conflict.
    std::optional<std::size_t> length;
    bool expectsContinue = false;
    std::size_t lineStart = 0;
    for (std::size_t lineNumber = 0;; ++lineNumber) {
        const auto lineEnd = received.find('\n', lineStart);
        // The newline that ends the head must lie within the limit: at 8192, a head of exactly
        // 8192 bytes passes, while one whose last newline is at index 8192 is refused even if it
        // arrived whole.
        if (lineEnd == std::string_view::npos || lineEnd >= maxHeadBytes) {
            if (received.size() >= maxHeadBytes) {
                return Refuse(431, "request head too large");
            }
            return {};
        }
        auto line = received.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lineStart = lineEnd + 1;
        if (line.empty()) {
            if (lineNumber == 0) {
                return Refuse(400, "bad request");
            }
            if (length.value_or(0) > maxBodyBytes) {
                return Refuse(400, "body too large");
            }
            RequestHead head;
            head.verdict = RequestHead::Verdict::Complete;
            head.headBytes = lineStart;
            head.bodyBytes = length.value_or(0);
            head.expectsContinue = expectsContinue;
            return head;
        }
        if (lineNumber == 0) {
            continue;
        }
        // A leading blank would continue the previous header's value, a folding this parser does
        // not join.
        if (line.front() == ' ' || line.front() == '\t') {
            return Refuse(400, "bad request");
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            return Refuse(400, "bad request");
        }
        const auto name = line.substr(0, colon);
        const auto value = Trimmed(line.substr(colon + 1));
        if (SameLetters(name, "Content-Length")) {
            std::size_t given = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), given);
            if (value.empty() || error == std::errc::result_out_of_range) {
                return Refuse(400, value.empty() ? "bad content length" : "body too large");
            }
            // from_chars stops at the first non-digit, so 12a parses as 12 and only the end check
            // catches it; -5 fails outright because an unsigned type takes no sign.
            if (error != std::errc() || end != value.data() + value.size()) {
                return Refuse(400, "bad content length");
            }
            // Repeating the same length is accepted; 10 then 12 is refused, because the body's end
            // would be ambiguous.
            if (length && *length != given) {
                return Refuse(400, "conflicting content length");
            }
            length = given;
        } else if (SameLetters(name, "Transfer-Encoding")) {
            // Content-Length is the only body measure used here, so a chunked body without one
            // would be counted as 0 bytes.
            return Refuse(501, "transfer encodings are not accepted");
        } else if (SameLetters(name, "Expect")) {
            expectsContinue = SameLetters(value, "100-continue");
        }
    }
}

}  // namespace webservice
