#include "http_answerer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace webservice {
namespace {

// One request's bytes to read and its answer's bytes, in memory.
class BufferedStream final : public httplib::Stream {
public:
    explicit BufferedStream(const FrontRequest& request) : request_(request) {}

    bool is_readable() const override { return read_ < request_.bytes.size(); }
    bool is_writable() const override { return true; }

    ssize_t read(char* ptr, size_t size) override {
        const auto count = std::min(size, request_.bytes.size() - read_);
        std::memcpy(ptr, request_.bytes.data() + read_, count);
        read_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        written_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = request_.remoteAddress;
        port = request_.remotePort;
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = request_.localAddress;
        port = request_.localPort;
    }

    // The front owns the socket; httplib only compares this against FD_SETSIZE.
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string TakeWritten() { return std::move(written_); }

private:
    const FrontRequest& request_;
    std::size_t read_ = 0;
    std::string written_;
};

// The status of the last answer in `bytes` ("HTTP/1.1 200 OK..."), after any interim one.
int FinalStatus(std::string_view bytes) {
    int status = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto space = bytes.find(' ', at);
        if (space == std::string_view::npos) {
            break;
        }
        std::from_chars(bytes.data() + space + 1, bytes.data() + bytes.size(), status);
        if (status >= 200) {
            break;
        }
        at = bytes.find("\r\n\r\n", space);
        at = at == std::string_view::npos ? bytes.size() : at + 4;
    }
    return status;
}

}  // namespace

FrontAnswer HttpAnswerer::Answer(const FrontRequest& request) {
    BufferedStream stream(request);
    bool closed = false;
    process_request(stream, request.lastOnConnection, closed, {});
    FrontAnswer answer;
    answer.bytes = stream.TakeWritten();
    const int status = FinalStatus(answer.bytes);
    // A refused request may have been misread; nothing after it on the connection is trusted.
    answer.close = closed || request.lastOnConnection || (status >= 400 && status < 500);
    return answer;
}

}  // namespace webservice
