#include "listening_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace webservice {
namespace {

std::string Reason(int error) {
    if (error == EADDRINUSE) {
        return "address in use";
    }
    std::string text = std::strerror(error);
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

int BoundPort(int fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return 0;
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    }
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

// A bound and listening socket for one resolved address, or -1 with errno set.
int ListenOn(const addrinfo& address, int backlog) {
    const int fd =
        socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) {
        return -1;
    }
    // Lets a restarted service take its port back from connections still in TIME_WAIT; on Linux
    // it never lets two sockets listen on one port.
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Accepted connections inherit it: without it every small answer waits for the peer's
    // delayed ACK.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (bind(fd, address.ai_addr, address.ai_addrlen) != 0 || listen(fd, backlog) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

ListeningSocket OpenListeningSocket(const std::string& host, int port, int backlog) {
    const std::string where = "cannot listen on " + host + ":" + std::to_string(port) + ": ";
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int resolved = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) {
        return {-1, port, where + gai_strerror(resolved)};
    }
    int firstError = 0;
    ListeningSocket result;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        const int fd = ListenOn(*address, backlog);
        if (fd >= 0) {
            result = {fd, BoundPort(fd), {}};
            break;
        }
        if (firstError == 0) {
            firstError = errno;
        }
    }
    freeaddrinfo(found);
    if (result.fd < 0) {
        result = {-1, port, where + Reason(firstError)};
    }
    return result;
}

}  // namespace webservice
