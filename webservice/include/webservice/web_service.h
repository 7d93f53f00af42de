#pragma once

#include <memory>
#include <optional>
#include <string>

#include "webservice/config.h"
#include "webservice/store.h"

namespace webservice {

// The HTTP front of the service: routes, limits and the worker pool.
class WebService {
public:
    WebService(ServiceConfig config, Store& store);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Port 0 takes any free port; the port bound, or nullopt when binding failed.
    std::optional<int> Bind(const std::string& host, int port);
    // Serves until Stop() is called from another thread; false when serving could not start.
    bool Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace webservice
