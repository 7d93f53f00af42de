// What the simulated link does to each datagram: a fixed delay, a uniform jitter around it and
// independent losses, drawn from a seeded source so that a run can be repeated.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

namespace netsim {

struct Impairment {
    std::chrono::microseconds delay{0};
    // Each datagram's delay is uniform in [delay - jitter, delay + jitter], cut at zero. Datagrams
    // overtake each other only when their jitter says so.
    std::chrono::microseconds jitter{0};
    // Chance that a datagram is lost, 0 to 1, each datagram on its own.
    double loss = 0;

    std::chrono::microseconds LongestDelay() const { return delay + jitter; }
};

// The fates of one stream of datagrams (one direction of one client), in the order they come.
// The n-th fate depends only on the seed, the stream and n, so the same run drops the same
// datagrams whatever the timing.
class FateSource {
public:
    FateSource(const Impairment& impairment, std::uint64_t seed, std::uint64_t stream);

    // The delay of the next datagram, or nothing when it is lost.
    std::optional<std::chrono::microseconds> Next();

private:
    // In [0, 1), from the generator's bits alone, so every standard library draws alike.
    double Uniform();

    Impairment impairment_;
    std::mt19937_64 random_;
};

}  // namespace netsim
