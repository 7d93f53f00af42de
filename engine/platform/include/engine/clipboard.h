// The desktop's clipboard; there is none in headless runs.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// False, logged, when there is no clipboard to write to.
bool SetClipboardText(std::string_view text);
// Empty when the clipboard holds no text or there is none.
std::string GetClipboardText();

}  // namespace engine
