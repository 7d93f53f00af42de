// libFuzzer entry: the game server's settings, as any text in the file.
#include <string>

#include "server/server_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    server::ParseServerConfig(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
