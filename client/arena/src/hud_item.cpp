/*
 * Turns keys and pad inputs into presses of the item buttons, and starts the bean bar for a new
 * fighter. Update pairs shortcuts with buttons by index, so the order of the two lists must agree.
 */
#include "client/arena/hud_item.h"

#include <algorithm>

#include "client/arena/arena_components.h"
#include "client/arena/gameplay_inventory.h"
#include "engine/button.h"
#include "engine/touch_keyboard.h"
#include "engine/world.h"

void HUDItem::UpdateHUDItem(BasePlayerInstance& fighter) {
    ArenaComponents* hub = ArenaComponents::instance.Get();
    if (GameplayInventory* beans = hub ? hub->GameplayInventory.Get() : nullptr) {
        beans->Init(fighter);
    }
}

void HUDItem::Update() {
    const engine::Input& input = GetWorld().GetInput();
    // Keys typed into the chat are not the item keys.
    const bool typing = engine::TouchKeyboard::Of(GetWorld()).TakesKeys();
    // New entries start as not held, so a pad input already down when its entry appears counts as
    // a press.
    padHeld_.resize(shortcuts.size(), false);
    for (size_t i = 0; i < shortcuts.size() && i < itemButton.size(); ++i) {
        const ItemShortcut& shortcut = shortcuts[i];
        bool keyPressed =
            !typing && std::any_of(shortcut.keys.begin(), shortcut.keys.end(),
                                   [&](engine::Key key) { return input.GetKeyDown(key); });
        bool padHeld = std::any_of(shortcut.pad.begin(), shortcut.pad.end(),
                                   [&](const PadInput& pad) { return pad.Held(input); });
        // A press is the change from up to down: an input held for three frames gives true, false,
        // false. The held state is stored even while the button is disabled, so holding on until
        // it is enabled triggers nothing.
        bool padPressed = padHeld && !padHeld_[i];
        padHeld_[i] = padHeld;
        engine::Button* button = itemButton[i].Get();
        if ((keyPressed || padPressed) && button && button->IsInteractable()) button->OnSubmit();
    }
}
