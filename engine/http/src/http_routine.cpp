#include "engine/http_routine.h"

#include <optional>

#include "engine/world.h"

namespace engine {
namespace {

struct PendingAnswer {
    std::optional<HttpResponse> response;
};

// Cancels the transfer when the routine is dropped before the answer came.
class CancelUnanswered {
public:
    CancelUnanswered(HttpClient* client, HttpRequestId id, std::shared_ptr<PendingAnswer> pending)
        : lifetime_(client ? client->Lifetime() : std::weak_ptr<const void>()),
          client_(client),
          id_(id),
          pending_(std::move(pending)) {}
    CancelUnanswered(const CancelUnanswered&) = delete;
    CancelUnanswered& operator=(const CancelUnanswered&) = delete;
    ~CancelUnanswered() {
        if (!pending_->response && !lifetime_.expired()) {
            client_->Cancel(id_);
        }
    }

private:
    std::weak_ptr<const void> lifetime_;
    HttpClient* client_;
    HttpRequestId id_;
    std::shared_ptr<PendingAnswer> pending_;
};

Routine AwaitAnswer(World& world, HttpRequest request, HttpCompletion completion) {
    const int64_t sentInFrame = world.Time().FrameCount();
    auto pending = std::make_shared<PendingAnswer>();
    HttpClient* client = world.FindService<HttpClient>();
    HttpRequestId id = 0;
    if (client) {
        id = client->Send(std::move(request), [pending](const HttpResponse& response) {
            pending->response = response;
        });
    } else {
        HttpResponse failed;
        failed.error = "no HTTP client";
        pending->response = failed;
    }
    CancelUnanswered guard(client, id, pending);
    // The frame count, not the wait alone, keeps the answer out of the frame that sent it: a
    // wait begun before this frame's routines would otherwise end in this same frame.
    // Named: GCC 12 destroys a braced temporary awaited in a coroutine twice.
    WaitUntil answered{[pending, &world, sentInFrame] {
        return pending->response.has_value() && world.Time().FrameCount() > sentInFrame;
    }};
    co_await answered;
    if (completion) {
        completion(*pending->response);
    }
}

}  // namespace

RoutineId SendWithRoutine(Component& owner, HttpRequest request, HttpCompletion completion) {
    World& world = owner.GetWorld();
    return world.Routines().Start(AwaitAnswer(world, std::move(request), std::move(completion)),
                                  &owner);
}

}  // namespace engine
