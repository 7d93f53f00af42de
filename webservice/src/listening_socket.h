#pragma once

#include <string>

namespace webservice {

// A TCP socket listening on host:port, or the reason it could not be opened. Opened without
// SO_REUSEPORT, so a port some other process listens on is refused instead of shared.
struct ListeningSocket {
    int fd = -1;
    int port = 0;
    std::string error;  // "cannot listen on HOST:PORT: address in use" and the like

    explicit operator bool() const { return fd >= 0; }
};

// Port 0 takes any free port; the socket's port is then the one the system chose.
ListeningSocket OpenListeningSocket(const std::string& host, int port, int backlog);

}  // namespace webservice
