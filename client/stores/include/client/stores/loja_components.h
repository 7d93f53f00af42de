// The store scene's hub. Its managers arrive with the store subsystems; until then the
// handles stay empty.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

class CharacterStore;
class AdvertisingMenu;
class IdiomaConfig;

class LojaComponents : public engine::Component {
public:
    static inline thread_local engine::Handle<LojaComponents> instance;

    engine::Handle<CharacterStore> _characterStore;
    engine::Handle<::AdvertisingMenu> AdvertisingMenu;
    engine::Handle<IdiomaConfig> idiomaConfig;

protected:
    void Awake() override { instance = engine::HandleOf(*this); }
};
