// The HUD's item buttons: filled for each new local fighter, and pressed by their keys and
// pad inputs as well as by pointers, since a fight's canvases stay out of the focus.
#pragma once

#include <vector>

#include "client/records/key_bindings.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/input.h"

namespace engine {
class Button;
}
class BasePlayerInstance;

struct ItemShortcut {
    std::vector<engine::Key> keys;
    std::vector<PadInput> pad;
};

class HUDItem : public engine::Component {
public:
    // The local fighter has spawned: the bean bar is filled for it.
    void UpdateHUDItem(BasePlayerInstance& fighter);

    // The use button, then the switch button, with their shortcuts in the same order.
    std::vector<engine::Handle<engine::Button>> itemButton;
    std::vector<ItemShortcut> shortcuts;

protected:
    void Update() override;

private:
    std::vector<bool> padHeld_;
};
