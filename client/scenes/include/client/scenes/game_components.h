// The main menu scene's hub. Its managers arrive with the menu subsystems; until then
// the handles stay empty.
#pragma once

#include "client/frame/static_components.h"
#include "engine/component.h"
#include "engine/handle.h"

class Others;
class Chat;
class MenuHandler;
class AdvertisingMenu;
class CharacterStoreMenu;
class CurrencyHUD;
class IdiomaConfig;
class GlobalMissionMenu;
class SoundManager;

class GameComponents : public engine::Component {
public:
    // Each thread has its own copy, so only the thread that ran Awake sees the hub.
    static inline thread_local engine::Handle<GameComponents> instance;

    // Read from the static hub on each call; an empty handle comes back while that hub is missing.
    engine::Handle<SoundManager> SoundManagerAcess() const {
        StaticComponents* hub = StaticComponents::instance.Get();
        return hub ? hub->soundManager : engine::Handle<SoundManager>();
    }

    const Others* utils = nullptr;
    engine::Handle<Chat> chat;
    // The leading :: names the class, which the member of the same name would otherwise hide.
    engine::Handle<::MenuHandler> MenuHandler;
    engine::Handle<AdvertisingMenu> Advertising;
    engine::Handle<CharacterStoreMenu> StoreMenu;
    engine::Handle<::CurrencyHUD> CurrencyHUD;
    engine::Handle<IdiomaConfig> idiomaConfig;
    engine::Handle<GlobalMissionMenu> MissionMenu;

protected:
    // The hub that wakes last replaces any earlier one.
    void Awake() override { instance = engine::HandleOf(*this); }
};
