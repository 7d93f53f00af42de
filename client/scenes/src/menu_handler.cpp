/*
 * Runs the play options of the main menu. Start refreshes the header and menu sound; Init, called
 * once the player may choose, fills and opens the choice menu, and OnSelect closes it before
 * running the chosen action.
 */
#include "client/scenes/menu_handler.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "client/frame/static_components.h"
#include "client/scenes/menu_hud.h"
#include "client/ui/choice_menu.h"
#include "client/ui/sound_manager.h"

void MenuHandler::Start() {
    if (MenuHUD* hud = _hud.Get()) hud->Init();
    StaticComponents* hub = StaticComponents::instance.Get();
    if (SoundManager* sound = hub ? hub->soundManager.Get() : nullptr) sound->EnsureMenuSound();
}

void MenuHandler::Init() {
    ChoiceMenu* choice = _choice.Get();
    if (!choice) return;
    SlotList options;
    for (const BaseChoiceObject& option : data) {
        // The menu gets copies, so a language change that rebuilds data leaves an open list
        // intact.
        options.push_back(std::make_shared<BaseChoiceObject>(option));
    }
    choice->ResetIndex();
    choice->Configure(std::move(options), [this](int value) { OnSelect(value); });
    choice->ConfigureTittle(tittle);
    choice->Configure(ChoiceMenuData(
        [menu = _choice] {
            if (menu) menu->Close([] {});
        },
        nullptr));
    choice->Open();
}

// Null means the value is no known option; a pointer to an empty function means a known option
// that was not wired up.
const std::function<void()>* MenuHandler::ActionOf(int value) const {
    switch (static_cast<PlayOption>(value)) {
        case PlayOption::CreateRoom:
            return &openCreateRoom;
        case PlayOption::RoomList:
            return &openRoomList;
        case PlayOption::LeaveServer:
            return &disconnectFromServer;
    }
    return nullptr;
}

void MenuHandler::OnSelect(int value) {
    const std::function<void()>* action = ActionOf(value);
    ChoiceMenu* choice = _choice.Get();
    if (!action || !choice) return;
    // The action is copied, so the callback does not depend on this handler.
    choice->Close([action = *action, value] {
        if (action) {
            action();
        } else {
            spdlog::error("play option {} leads nowhere", value);
        }
    });
}
