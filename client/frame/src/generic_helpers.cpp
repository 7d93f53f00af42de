/*
 * Gives callers one shared random generator, seeded on first use.
 */
#include "client/frame/generic_helpers.h"

namespace extension {

std::mt19937& ShuffleGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace extension
