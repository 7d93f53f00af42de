// The main menu's way into multiplayer: the "Play Option" list (create a room, browse the
// rooms, leave the server), opened once the player is connected to a game server.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/ui/slot.h"
#include "engine/component.h"
#include "engine/handle.h"

class ChoiceMenu;
class MenuHUD;

// The play options by their place in the list.
enum class PlayOption { CreateRoom = 0, RoomList = 1, LeaveServer = 2 };

class MenuHandler : public engine::Component {
public:
    engine::Handle<MenuHUD> _hud;
    engine::Handle<ChoiceMenu> _choice;
    // The play options in order.
    std::vector<BaseChoiceObject> data;
    std::string tittle = "Play Option";
    // What each option opens, given by the lobby's windows: room creation, the room list,
    // and the lobby client's disconnection.
    std::function<void()> openCreateRoom;
    std::function<void()> openRoomList;
    std::function<void()> disconnectFromServer;

    MenuHUD* Hud() const { return _hud.Get(); }
    // Opens the play options.
    void Init();
    // Closes the options, then opens what the option leads to; an unknown option does
    // nothing and leaves them open.
    void OnSelect(int value);

protected:
    void Start() override;

private:
    const std::function<void()>* ActionOf(int value) const;
};
