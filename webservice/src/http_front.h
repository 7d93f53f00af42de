#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace webservice {

// One whole request as the front read it, and what it knows of its connection.
struct FrontRequest {
    std::string bytes;  // head and body, exactly as received
    std::string remoteAddress;
    int remotePort = 0;
    std::string localAddress;
    int localPort = 0;
    bool lastOnConnection = false;  // the connection closes after this answer whatever it says
};

struct FrontAnswer {
    std::string bytes;  // the whole HTTP answer
    bool close = false;
};

// Answers one request; runs on a worker thread, several at once.
using RequestAnswerer = std::function<FrontAnswer(const FrontRequest&)>;

struct FrontLimits {
    std::chrono::seconds keepAlive{5};     // an idle connection between requests
    std::chrono::seconds headTimeout{3};   // a request head, from its first byte
    std::chrono::seconds bodyTimeout{5};   // its body, from the end of the head
    std::chrono::seconds writeTimeout{5};  // an answer the peer does not read
    int maxRequestsPerConnection = 1000;
    std::size_t maxHeadBytes = 8192;
    std::size_t maxBodyBytes = 4096;
    int maxConnections = 10000;
    int connectionsPerAddress = 128;
    int workers = 16;
};

// The service's network side: one thread with epoll owns every connection, reads each request
// whole under its deadlines and only then hands it to a worker, so that a slow or idle client
// holds a few hundred bytes and a descriptor, never a worker. cpp-httplib's own server gives
// each connection a worker for its whole life and has no deadline for a whole head, which let
// sixty slow or idle clients stop the service.
class HttpFront {
public:
    // Takes over `listeningFd`, which must be listening already.
    HttpFront(int listeningFd, FrontLimits limits, RequestAnswerer answerer);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Serves until Stop(); false when it could not start. Answers under way are still written.
    bool Run();
    // From any thread, also before Run().
    void Stop();

private:
    class Loop;
    std::unique_ptr<Loop> loop_;
};

}  // namespace webservice
