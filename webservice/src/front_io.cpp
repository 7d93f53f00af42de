/*
 * Builds a complete error answer as text and writes bytes to a socket without blocking. SendSome
 * reports how far it got, and the caller keeps the rest for later.
 */
#include "front_io.h"

#include <sys/socket.h>

#include <cerrno>

#include <fmt/format.h>

namespace webservice {
namespace {

const char* StatusText(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        default:
            // 500 comes here too, as does any status without a case.
            return "Internal Server Error";
    }
}

}  // namespace

std::string ClosingAnswer(int status, std::string_view text) {
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: {}\r\n"
        "Connection: close\r\n\r\n{}",
        status, StatusText(status), text.size(), text);
}

Sent SendSome(int fd, std::string_view bytes) {
    Sent sent;
    while (sent.count < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE, which
        // would by default end the process.
        const auto n = send(fd, bytes.data() + sent.count, bytes.size() - sent.count,
                            MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent.count += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A full socket buffer is not a failure: if it takes 60 of 100 bytes, count is 60 and
            // failed stays false.
            sent.failed = !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
            break;
        }
    }
    return sent;
}

}  // namespace webservice
