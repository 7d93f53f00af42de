/*
 * Checks that a server refuses a port somebody else listens on, and says so, instead of sharing
 * it. The port is held first by another instance of the same program, then by a bare socket that
 * permits sharing. RunWeb kills a second server that does start and reports -1, which is nonzero
 * too, so the check of the message is what proves the refusal.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "web_test_support/service_process.h"

namespace {

// A listener of some other program on a free loopback port. It sets SO_REUSEPORT, the option
// that would let a careless second listener share the port.
class ForeignListener {
public:
    ForeignListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
        // The port stays 0, which lets the system pick a free one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The order matters: bind settles the port, listen occupies it, and getsockname then
        // writes the chosen number back into address.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            ADD_FAILURE() << "cannot open the foreign listener";
        }
        port_ = ntohs(address.sin_port);
    }
    ~ForeignListener() { close(fd_); }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Uses a database of its own, so that a failure cannot come from sharing the first server's file.
web_test::CommandResult ServeOn(int port, const web_test::TempFolder& folder) {
    return web_test::RunWeb({"serve", "--bind", "127.0.0.1", "--port", std::to_string(port), "--db",
                             (folder.Path() / "second.sqlite").string()},
                            folder.Path());
}

TEST(StartupTest, APortAlreadyListenedOnIsRefusedNotShared) {
    web_test::TempFolder folder;
    const std::string expected = "cannot listen on 127.0.0.1:";
    {
        // Lives only in this block, so it has stopped before the foreign listener takes its turn.
        web_test::ServiceProcess first(folder.Path() / "web.sqlite", web_test::TestConfig());
        const auto second = ServeOn(first.Port(), folder);
        EXPECT_NE(second.exitCode, 0) << second.output;
        EXPECT_NE(second.output.find(expected + std::to_string(first.Port()) + ": address in use"),
                  std::string::npos)
            << second.output;
    }
    ForeignListener foreign;
    const auto beside = ServeOn(foreign.Port(), folder);
    EXPECT_NE(beside.exitCode, 0) << beside.output;
    EXPECT_NE(beside.output.find(expected + std::to_string(foreign.Port()) + ": address in use"),
              std::string::npos)
        << beside.output;
}

}  // namespace
