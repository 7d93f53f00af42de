// libFuzzer entry: the raw datagram guard.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NetlibFuzz::GuardAnything(data, size);
    return 0;
}
