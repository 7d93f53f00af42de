// libFuzzer entry: the packet decoder, both directions.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    netlib_fuzz::DecodeAnything(data, size);
    return 0;
}
