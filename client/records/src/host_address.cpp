/*
 * Parses a HOST:PORT text into a checked host and can make that host the only game server in the
 * configuration.
 */
#include "client/records/host_address.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

bool IsHostCharacter(char c) {
    // Explicit ASCII ranges keep the test independent of the locale and reject non-ASCII bytes.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

}  // namespace

base::Result<Host> ParseHostAndPort(std::string_view text) {
    // Splitting at the last colon leaves any earlier one in the host, where the character check
    // rejects it: "a:b:80" fails on "a:b".
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return base::Error{"'" + std::string(text) + "' is not HOST:PORT"};
    }
    const std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter)) {
        return base::Error{"'" + std::string(host) +
                           "' is not a host name or IPv4 address (letters, digits, '.', '-')"};
    }
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // Parsing must consume the whole port: "80x" stops early, and an oversized number sets the
    // error.
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || number < 1 ||
        number > 65535) {
        return base::Error{"'" + std::string(port) + "' is not a port from 1 to 65535"};
    }
    return Host{std::string(host), number};
}

void OverrideGameServer(ConfiguracaoKavo& game, const Host& host) {
    HostConfig entry;
    entry.country = host.ipToConnect + ":" + std::to_string(host.port);
    // The icon has to be copied before the list is replaced below, which discards the old entries.
    if (!game.hostConfig.empty()) entry.icon = game.hostConfig.front().icon;
    entry.hostList = {host};
    game.hostConfig = {std::move(entry)};
}
