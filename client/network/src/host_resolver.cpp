/*
 * Looks up a host's IPv4 address on a detached thread and hands it over through a mutex-guarded
 * slot that the caller polls. Start makes a new slot, the worker fills the one it was given, and
 * Poll takes the answer out. Cancelling or restarting only lets go of the slot, so neither waits
 * for the thread.
 */
#include "host_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <mutex>
#include <thread>

struct HostResolver::Lookup {
    std::mutex mutex;
    std::optional<base::Result<std::string>> answer;
};

namespace {

base::Result<std::string> Resolve(const std::string& host) {
    addrinfo hints{};
    // Limits the results to IPv4, which the sockaddr_in cast below relies on.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (error != 0 || found == nullptr) {
        return base::Error{"cannot resolve '" + host + "': " + gai_strerror(error)};
    }
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return std::string(text);
}

bool IsIpv4Address(const std::string& host) {
    in_addr ignored{};
    return inet_pton(AF_INET, host.c_str(), &ignored) == 1;
}

}  // namespace

void HostResolver::Start(const std::string& host) {
    pending_ = std::make_shared<Lookup>();
    if (IsIpv4Address(host)) {
        // Needs no lock, as no thread shares this slot.
        pending_->answer = host;
        return;
    }
    // Detached: a lookup that outlives its resolver, or the game, holds only its shared answer.
    std::thread([lookup = pending_, host] {
        auto answer = Resolve(host);
        std::lock_guard lock(lookup->mutex);
        lookup->answer = std::move(answer);
    }).detach();
}

void HostResolver::Cancel() {
    pending_.reset();
}

std::optional<base::Result<std::string>> HostResolver::Poll() {
    if (!pending_) return std::nullopt;
    std::optional<base::Result<std::string>> answer;
    {
        std::lock_guard lock(pending_->mutex);
        answer = std::move(pending_->answer);
    }
    // Done after the lock is released, since the reset may destroy the mutex.
    if (answer) pending_.reset();
    return answer;
}
