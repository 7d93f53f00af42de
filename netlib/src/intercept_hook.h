// Work that ENet's intercept callback does for one host on top of the datagram guard. The
// callback is given nothing but the host, so the owner of a host installs its hook on the thread
// for the span of its service calls.
#pragma once

#include <enet/enet.h>

namespace netlib {

class InterceptHook {
public:
    // True when the datagram just read into host->receivedData was dealt with here and ENet must
    // not see it.
    virtual bool Intercept(ENetHost* host) = 0;

protected:
    ~InterceptHook() = default;
};

class ScopedInterceptHook {
public:
    ScopedInterceptHook(ENetHost* host, InterceptHook& hook);
    ~ScopedInterceptHook();
    ScopedInterceptHook(const ScopedInterceptHook&) = delete;
    ScopedInterceptHook& operator=(const ScopedInterceptHook&) = delete;
};

// The hook installed on this thread for the host, if any.
InterceptHook* CurrentHook(const ENetHost* host);

}  // namespace netlib
