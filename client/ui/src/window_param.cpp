/*
 * Gives access to a window's contents by index and switches its canvas.
 */
#include "client/ui/window_param.h"

#include <spdlog/spdlog.h>

engine::GameObject* WindowParam::GetWindow(int index) {
    if (index < 0 || static_cast<size_t>(index) >= windowList.size()) {
        spdlog::warn("param not found: window {}", index);
        return nullptr;
    }
    // Remembered as the selection, which Close later hides; an index out of range leaves the
    // earlier selection in place.
    selectedWindow = windowList[static_cast<size_t>(index)];
    return selectedWindow.Get();
}

void WindowParam::ActiveCanvas(bool active) {
    if (engine::GameObject* c = canvas.Get()) c->SetActive(active);
}
