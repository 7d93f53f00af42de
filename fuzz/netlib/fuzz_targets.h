// The bodies of the netlib fuzz targets, shared with the corpus regression test so the ordinary
// test run feeds the same inputs through the same checks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace netlib_fuzz {

// Each aborts when an invariant breaks; otherwise returns quietly whatever the input.
void DecodeAnything(const std::uint8_t* data, std::size_t size);
void GuardAnything(const std::uint8_t* data, std::size_t size);

}  // namespace netlib_fuzz
