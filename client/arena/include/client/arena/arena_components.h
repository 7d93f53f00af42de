// The arena scene's hub. Its managers arrive with the arena subsystems; until then the
// handles stay empty.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

// Gathers handles to the arena's parts in one component, so code that has the hub, or reads its
// static instance, can reach them. The hub does no work of its own beyond publishing itself in
// Awake; its handles are filled from outside, so readers must allow for empty ones.
class ArenaConfig;
class PlayerCamera;
class IdiomaConfig;
class ArenaChat;
class HUD;
class AnimatorPooling;
class HUDItem;
class GameplayHUD;
class DefeatController;
class PauseArena;
class DefeatEnemyController;
class GlobalRankingInsert;
class ControllerUpdate;
class GlobalInput;
class MatchConfigurationUI;
class SpawnController;
class GameplayInventory;

class ArenaComponents : public engine::Component {
public:
    static inline thread_local engine::Handle<ArenaComponents> instance;

    engine::Handle<ArenaConfig> arenaConfig;
    engine::Handle<PlayerCamera> playerCamera;
    engine::Handle<IdiomaConfig> idiomaConfig;
    engine::Handle<ArenaChat> arenaChat;
    engine::Handle<HUD> hud;
    // The leading :: names the global type, since the member of the same name hides it inside this
    // class.
    engine::Handle<::AnimatorPooling> AnimatorPooling;
    engine::Handle<HUDItem> hudItem;
    engine::Handle<::GameplayHUD> GameplayHUD;
    engine::Handle<DefeatController> defeatController;
    engine::Handle<PauseArena> pauseArena;
    engine::Handle<DefeatEnemyController> defeatEnemyController;
    engine::Handle<GlobalRankingInsert> rankingInsert;
    engine::Handle<ControllerUpdate> Update;
    engine::Handle<::GlobalInput> GlobalInput;
    engine::Handle<MatchConfigurationUI> MatchUI;
    engine::Handle<::SpawnController> SpawnController;
    engine::Handle<::GameplayInventory> GameplayInventory;

protected:
    // The last hub to wake on a thread becomes that thread's instance.
    void Awake() override { instance = engine::HandleOf(*this); }
};
