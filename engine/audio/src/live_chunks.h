// How many clips hold decoded sound for the device: the device closes only when none do.
#pragma once

namespace engine {

int& LiveChunks();

}  // namespace engine
