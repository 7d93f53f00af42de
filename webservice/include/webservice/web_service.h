#pragma once

#include <memory>
#include <string>

#include "webservice/config.h"
#include "webservice/store.h"

namespace webservice {

struct BindResult {
    int port = 0;
    std::string error;  // "cannot listen on HOST:PORT: REASON" when binding failed

    explicit operator bool() const { return error.empty(); }
};

// The HTTP front of the service: routes, limits and the worker pool.
class WebService {
public:
    WebService(ServiceConfig config, Store& store);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Port 0 takes any free port. A port another process listens on is refused, never shared.
    BindResult Bind(const std::string& host, int port);
    // Serves until Stop() is called from another thread; false when serving could not start.
    bool Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace webservice
