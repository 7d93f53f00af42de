#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace webservice {

// The interim answer to "Expect: 100-continue".
inline constexpr std::string_view kContinueAnswer = "HTTP/1.1 100 Continue\r\n\r\n";

// A whole plain-text answer that closes the connection.
std::string ClosingAnswer(int status, std::string_view text);

struct Sent {
    std::size_t count = 0;
    bool failed = false;  // the peer is gone
};

// Writes what a non-blocking socket takes now, without waiting.
Sent SendSome(int fd, std::string_view bytes);

}  // namespace webservice
