// libFuzzer entry: the raw datagram guard.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    netlib_fuzz::GuardAnything(data, size);
    return 0;
}
