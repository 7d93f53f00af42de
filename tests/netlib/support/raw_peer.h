// A bare ENet connection for tests that must send bytes no NetClient would send.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace netlib_test {

class RawPeer {
public:
    RawPeer();
    ~RawPeer();

    // Starts an ENet-level connection only (no login); Pump until Connected.
    void Connect(std::uint16_t port);
    void SendReliable(const std::vector<std::uint8_t>& bytes);
    // Services the connection without waiting; returns Connected().
    bool Pump();
    bool Connected() const;
    // True once the server has closed a connection that was up.
    bool Closed() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace netlib_test
