#include "impairment.h"

#include <algorithm>
#include <cmath>

namespace netsim {

namespace {

std::mt19937_64 Seeded(std::uint64_t seed, std::uint64_t stream) {
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(stream),
                           static_cast<std::uint32_t>(stream >> 32)};
    return std::mt19937_64(sequence);
}

}  // namespace

FateSource::FateSource(const Impairment& impairment, std::uint64_t seed, std::uint64_t stream)
    : impairment_(impairment), random_(Seeded(seed, stream)) {}

std::optional<std::chrono::microseconds> FateSource::Next() {
    // Both draws are made for every datagram, so a loss never shifts the later delays.
    const bool lost = Uniform() < impairment_.loss;
    const double spread = (2 * Uniform() - 1) * static_cast<double>(impairment_.jitter.count());
    if (lost) {
        return std::nullopt;
    }
    const auto delay = impairment_.delay.count() + std::llround(spread);
    return std::chrono::microseconds(std::max<std::int64_t>(0, delay));
}

double FateSource::Uniform() {
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

}  // namespace netsim
