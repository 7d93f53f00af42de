// The objects that make one window: a backdrop and its alternative contents.
#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/handle.h"

struct WindowParam {
    engine::Handle<engine::GameObject> canvas;
    std::vector<engine::Handle<engine::GameObject>> windowList;
    engine::Handle<engine::GameObject> selectedWindow;

    engine::GameObject* Canvas() const { return canvas.Get(); }
    engine::GameObject* SelectedWindow() const { return selectedWindow.Get(); }
    // The content at `index`, which becomes the selected one; null (logged) when absent.
    engine::GameObject* GetWindow(int index);
    void ActiveCanvas(bool active);
};
