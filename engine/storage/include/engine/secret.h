// Random secrets for the program to keep in its encrypted store (account ids, tokens), drawn
// from the system's cryptographic generator.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// `bytes` random bytes as lowercase hexadecimal, two digits a byte.
std::string DrawSecretHex(std::size_t bytes);

}  // namespace engine
