// Opens an address in the desktop's browser through xdg-open.
#pragma once

#include <string_view>

namespace engine {

// Only http and https addresses are opened; the address reaches xdg-open as its one
// argument, never through a shell. False, logged, when refused or xdg-open cannot start.
bool OpenUrl(std::string_view url);

}  // namespace engine
