// The world's random numbers; seedable so that tests and replays are deterministic.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    Random() : generator_(std::random_device{}()) {}
    void Seed(uint32_t seed) { generator_.seed(seed); }
    // A whole number in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float in [min, max].
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }
    std::mt19937& Generator() { return generator_; }

private:
    std::mt19937 generator_;
};

}  // namespace engine
