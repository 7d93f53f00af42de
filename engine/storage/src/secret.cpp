/*
 * Returns random bytes from libsodium as hex, two digits per byte, and wipes the raw buffer.
 */
#include "engine/secret.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace engine {

std::string DrawSecretHex(std::size_t bytes) {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium cannot be initialised");
    std::vector<unsigned char> secret(bytes);
    randombytes_buf(secret.data(), secret.size());
    // sodium_bin2hex also writes a terminating NUL: 16 bytes need 33 characters, cut to 32
    // afterwards.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), secret.data(), secret.size());
    sodium_memzero(secret.data(), secret.size());
    hex.resize(bytes * 2);
    return hex;
}

}  // namespace engine
