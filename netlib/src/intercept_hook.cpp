#include "intercept_hook.h"

namespace netlib {
namespace {

struct Installed {
    const ENetHost* host = nullptr;
    InterceptHook* hook = nullptr;
};
// Service calls do not nest, so one slot per thread is enough.
thread_local Installed g_installed;

}  // namespace

ScopedInterceptHook::ScopedInterceptHook(ENetHost* host, InterceptHook& hook) {
    g_installed = {host, &hook};
}

ScopedInterceptHook::~ScopedInterceptHook() {
    g_installed = {};
}

InterceptHook* CurrentHook(const ENetHost* host) {
    return g_installed.host == host ? g_installed.hook : nullptr;
}

}  // namespace netlib
