// Runs a NetServer and several NetClients on the test's thread until a condition holds.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "netlib/net_client.h"
#include "netlib/net_server.h"

namespace netlib_test {

// Owns nothing: the server, the handler and every added client must outlive the last pump. Events
// gather from the moment a client is added and are not cleared here, so a search covers the whole
// history.
class Loopback {
public:
    Loopback(netlib::NetServer& server, netlib::NetServerHandler& handler)
        : server_(server), handler_(handler) {}

    // Adds a client; its events collect in Events(index).
    std::size_t Add(netlib::NetClient& client) {
        // Both lists grow together, so one index names a client and its events.
        clients_.push_back(&client);
        events_.emplace_back();
        return clients_.size() - 1;
    }
    std::vector<netlib::ClientEvent>& Events(std::size_t index) { return events_[index]; }

    // Pumps everything until the condition holds or the time is up; returns the condition.
    bool RunUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the clock, so one that already holds returns without
        // pumping, and one met by the last step still counts.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            Step();
        }
        return true;
    }
    void RunFor(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            Step();
        }
    }

    // Returns the oldest match, or null. The pointer reaches into the event list, so copy the
    // event before pumping again. Without a match function the first event of type T is taken.
    template <typename T>
    const T* Find(std::size_t index, const std::function<bool(const T&)>& match = nullptr) {
        for (const auto& event : events_[index]) {
            if (const auto* e = std::get_if<T>(&event); e != nullptr && (!match || match(*e))) {
                return e;
            }
        }
        return nullptr;
    }

private:
    void Step() {
        server_.Service(handler_, std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
        // Flushed before the clients are polled, so what the server queued while servicing can
        // reach them in this same step.
        server_.Flush();
        for (std::size_t i = 0; i < clients_.size(); ++i) {
            for (const auto& event : clients_[i]->Poll()) {
                events_[i].push_back(event);
            }
        }
    }

    netlib::NetServer& server_;
    netlib::NetServerHandler& handler_;
    std::vector<netlib::NetClient*> clients_;
    std::vector<std::vector<netlib::ClientEvent>> events_;
};

}  // namespace netlib_test
