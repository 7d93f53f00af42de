// Turns a host name into an IPv4 address off the main thread, so that a slow name server never
// holds up a frame. The answer is picked up by polling.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/result.h"

class HostResolver {
public:
    // Forgets a lookup still running; its answer is dropped.
    void Start(const std::string& host);
    void Cancel();
    bool Busy() const { return pending_ != nullptr; }
    // The address once the lookup has ended, then nothing until the next Start.
    std::optional<base::Result<std::string>> Poll();

private:
    struct Lookup;
    std::shared_ptr<Lookup> pending_;
};
