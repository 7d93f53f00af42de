#include "engine/protected.h"

#include <random>

namespace engine::protection {
namespace {

uint64_t Mix(uint64_t x) {
    // splitmix64's finaliser: every input bit moves every output bit.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// One per thread, as each thread runs its own world; the secret is drawn once a process.
std::mt19937_64& Generator() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

uint64_t Secret() {
    static const uint64_t secret = Generator()();
    return secret;
}

}  // namespace

uint64_t NewMask() {
    return Generator()();
}

uint64_t Check(uint64_t bits) {
    return Mix(bits ^ Secret());
}

uint64_t Check(std::string_view text) {
    uint64_t h = Secret() ^ text.size();
    for (unsigned char c : text) {
        h = Mix(h ^ c);
    }
    return h;
}

std::string Mask(std::string_view text, uint64_t mask) {
    std::string out(text);
    uint64_t stream = mask;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % 8 == 0) stream = Mix(stream);
        out[i] = static_cast<char>(out[i] ^ static_cast<char>(stream >> ((i % 8) * 8)));
    }
    return out;
}

}  // namespace engine::protection
