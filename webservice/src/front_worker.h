#pragma once

#include <atomic>
#include <string>

#include "http_front.h"

namespace webservice {

// How many workers may wait on their connections for a next request. Half of the pool at most,
// and none while a request the front read waits for a worker: a waiting worker must never be
// the reason another request waits.
class LingerGate {
public:
    explicit LingerGate(int workers) : most_(workers / 2) {}

    bool TryEnter();
    void Leave() { --lingering_; }
    // The front counts the requests it handed over that no worker has taken yet.
    void Queued() { ++queued_; }
    void Taken() { --queued_; }
    bool WorkWaiting() const { return queued_ > 0; }

private:
    int most_;
    std::atomic<int> lingering_ = 0;
    std::atomic<int> queued_ = 0;
};

struct WorkerJob {
    int fd = -1;
    FrontRequest request;
    bool mayLinger = false;  // nothing else read on the connection waits for the front
    int requestsLeft = 1;    // before the connection must close
};

// What the front takes back with the connection.
struct WorkerResult {
    std::string unsent;    // answer bytes the socket did not take yet
    bool close = false;    // once they are written
    std::string leftover;  // bytes read past the last answered request
    int answered = 0;
    bool peerClosed = false;
};

// Runs on a worker: answers the request and writes the answer itself, so that the front is not
// between them and the peer. Then, while the gate allows, it waits a moment for the same
// connection's next request and answers that too, as a thread-per-connection server would,
// without its cost: the wait is short, and a request that does not arrive whole within it goes
// back to the front.
WorkerResult AnswerOnWorker(WorkerJob job, const RequestAnswerer& answerer,
                            const FrontLimits& limits, LingerGate& gate,
                            const std::atomic<bool>& stopping);

}  // namespace webservice
