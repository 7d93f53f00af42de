/*
 * Keeps a list of fighters per world and applies the announced data to a new one. A fighter joins
 * the list in Awake; Instantiate names and configures it, then connects HUD and input if it is
 * played here.
 */
#include "client/arena/on_instantiate.h"

#include "client/arena/arena_components.h"
#include "client/arena/hud.h"
#include "client/fighter/global_input.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/player_instance.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "protocol/object_data.h"

ArenaFighters& ArenaFighters::Of(engine::World& world) {
    return world.Module<ArenaFighters>();
}

void ArenaFighters::Add(BasePlayerInstance& fighter) {
    fighters.push_back(engine::HandleOf(fighter));
}

const std::vector<engine::Handle<BasePlayerInstance>>& ArenaFighters::Live() {
    // Handles of destroyed fighters are dropped on reading. The result refers to the member
    // itself, so calling Add or Live inside a loop over it can invalidate the loop.
    std::erase_if(fighters, [](const engine::Handle<BasePlayerInstance>& f) { return !f; });
    return fighters;
}

void OnInstantiate::Awake() {
    // _instance has to be set before Awake runs.
    ArenaFighters::Of(GetWorld()).Add(*_instance);
}

void OnInstantiate::Instantiate(const protocol::FighterData& data) {
    BasePlayerInstance& fighter = *_instance;
    fighter.GetGameObject().SetName(data.playerName);
    fighter.NetworkID(data.networkId);
    // The levels come with the announcement's list.
    fighter.Configuration()->Configure(data.playerName, data.team, data.announcement,
                                       data.upgradeList, data.networkId, 0);
    PlayerInstance* local = fighter.Local();
    // A remote fighter, or a local one without player controls, is configured but gets no HUD or
    // input.
    if (!local || controls == PlayerControls::None) return;
    ArenaComponents* arena = ArenaComponents::instance.Get();
    if (!arena) return;
    if (HUD* hud = arena->hud.Get()) hud->OnLocalFighterCreated(*local);
    if (::GlobalInput* input = arena->GlobalInput.Get()) input->Configure(*local->Controller());
}
