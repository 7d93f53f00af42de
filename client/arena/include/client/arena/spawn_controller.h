// The spawn window through which the player enters, and re-enters, the fight: spawn, leave
// and items buttons on an animated window. After a defeat it opens with its buttons hidden
// until the defeat flow hands them back.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/fighter/arena_link.h"
#include "client/ui/window_param.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Button;
class World;
}  // namespace engine
class ArenaConfig;
class IRoomRequests;
class WindowAnimation;

// The consumable-item window the items button opens.
class IItemWindow {
public:
    virtual ~IItemWindow() = default;
    // `onClose` runs once the item window has closed.
    virtual void Request(std::function<void()> onClose) = 0;
};

class SpawnController : public engine::Component, public ISpawnListener {
public:
    struct UI {
        std::vector<engine::Handle<engine::Button>> buttonData;
    };

    // The window opens with its buttons made usable once it has opened.
    void OnGameReady();
    // The HUD comes in and the advertising banner goes.
    void OnPlayerSpawned() override;
    // Hides the buttons and opens the window, then runs `action`; the returned action shows
    // the buttons again, usable. Either is harmless once the scene has ended.
    std::function<void()> OnPlayerDefeated(std::function<void()> action);
    void Spawn();
    void LeaveRoom();
    // Closes the window for the item window, which opens it again when it closes, buttons as
    // they were.
    void RequestInventory();
    void Open(std::function<void()> action = {});
    void Close(std::function<void()> action = {});

    engine::Handle<WindowAnimation> _animation;
    std::shared_ptr<WindowParam> animationParam = std::make_shared<WindowParam>();
    UI _ui;
    ArenaHook<IItemWindow> _inventory;
    // The room a respawn is asked of; none before the server has created it.
    std::function<IRoomRequests*()> room;
    engine::Handle<ArenaConfig> arena;

private:
    void SetInteractable(bool usable);
    void SetButtonsShown(bool shown);
};

// Leaves the match: the server's answer loads the main menu; without a connection nobody would
// answer, so the main menu is loaded at once.
void AbandonMatch(engine::World& world);
