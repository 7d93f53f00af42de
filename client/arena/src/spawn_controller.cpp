/*
 * Drives the arena window from which a player spawns, leaves or opens the inventory. Each of these
 * choices closes the window first and does its work in the callback of the closing. The callbacks
 * hold a handle to the controller and do nothing once it is gone. AbandonMatch is the way out of a
 * match that the pause notice uses too.
 */
#include "client/arena/spawn_controller.h"

#include <spdlog/spdlog.h>

#include "client/arena/arena_config.h"
#include "client/frame/scene_names.h"
#include "client/frame/static_components.h"
#include "client/network/network_client.h"
#include "client/network/room_links.h"
#include "client/progression/propaganda.h"
#include "client/ui/window_animation.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/world.h"

void AbandonMatch(engine::World& world) {
    StaticComponents* hub = StaticComponents::instance.Get();
    NetworkClient* client = hub ? hub->networkClient.Get() : nullptr;
    // A connected client leaves through the network; otherwise the game scene is loaded directly.
    if (client && client->isConnected) {
        client->AbandonarPartida();
    } else {
        world.LoadScene(scenes::kGame);
    }
}

void SpawnController::OnGameReady() {
    Open([self = engine::HandleOf(*this)] {
        // The buttons are made usable when the window reports that it has opened, not when opening
        // starts.
        if (self) self->SetInteractable(true);
    });
}

void SpawnController::OnPlayerSpawned() {
    if (ArenaConfig* config = arena.Get()) config->ShowGameHud(true);
    StaticComponents* hub = StaticComponents::instance.Get();
    if (Propaganda* adverts = hub ? hub->propaganda.Get() : nullptr) {
        adverts->IsShowBanner(BannerShown::Hidden);
    }
}

std::function<void()> SpawnController::OnPlayerDefeated(std::function<void()> action) {
    SetButtonsShown(false);
    Open(std::move(action));
    // The caller keeps the returned function and calls it when the buttons should come back; until
    // then the window shows without them.
    return [self = engine::HandleOf(*this)] {
        if (!self) return;
        self->SetButtonsShown(true);
        self->SetInteractable(true);
    };
}

void SpawnController::Spawn() {
    // Locks the buttons at once, so a second press during the closing cannot ask for another
    // fighter.
    SetInteractable(false);
    Close([self = engine::HandleOf(*this)] {
        if (!self) return;
        // The room is asked for now, not when the button was pressed, as it may have gone during
        // the closing.
        if (IRoomRequests* requests = self->room ? self->room() : nullptr) {
            requests->Respaw();
        } else {
            spdlog::warn("param not found: the arena has no room to respawn in");
        }
    });
}

void SpawnController::LeaveRoom() {
    SetInteractable(false);
    Close([self = engine::HandleOf(*this)] {
        if (self) AbandonMatch(self->GetWorld());
    });
}

void SpawnController::RequestInventory() {
    // Checked before closing, since the window would otherwise vanish with nothing to reopen it,
    // and again afterwards, as the inventory may go in the meantime.
    if (!_inventory.Get()) return;
    Close([self = engine::HandleOf(*this)] {
        IItemWindow* items = self ? self->_inventory.Get() : nullptr;
        if (!items) return;
        items->Request([self] {
            if (self) self->Open();
        });
    });
}

void SpawnController::Open(std::function<void()> action) {
    if (WindowAnimation* window = _animation.Get()) {
        window->ExternalOpen(animationParam, std::move(action));
    }
}

void SpawnController::Close(std::function<void()> action) {
    if (WindowAnimation* window = _animation.Get()) {
        window->ExternalClose(animationParam, std::move(action));
    }
}

void SpawnController::SetInteractable(bool usable) {
    for (const auto& handle : _ui.buttonData) {
        if (engine::Button* button = handle.Get()) button->interactable = usable;
    }
}

void SpawnController::SetButtonsShown(bool shown) {
    for (const auto& handle : _ui.buttonData) {
        if (engine::Button* button = handle.Get()) button->GetGameObject().SetActive(shown);
    }
}
