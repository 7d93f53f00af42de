// The training scene's own side of the arena: its rules, what a spawn of the player's
// fighter shows, and the start, which seats the player and the dummy and asks for their
// fighters.
#pragma once

#include "client/arena/fighter_templates.h"
#include "client/fighter/arena_link.h"
#include "client/records/key_bindings.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class GameObject;
}
namespace GlobalAPI {
class Character;
}
class HUD;
class PlayerCamera;
class TrainingDummy;
class TrainingServer;
class Map;

class TrainingArena : public engine::Component, public IArenaRules, public ISpawnListener {
public:
    // Offline training has no room options.
    bool ReverseTransformation() const override { return false; }
    bool IgnoreAttributes() const override { return false; }
    // The player's HUD and controls while its fighter lives.
    void ShowGameHud(bool show) override;
    void OnPlayerSpawned() override { ShowGameHud(true); }

    const content::ContentSet* content = nullptr;
    const Map* map = nullptr;
    // Null: the profile's current character.
    const GlobalAPI::Character* character = nullptr;
    engine::Handle<PlayerCamera> camera;
    // The match HUD with the on-screen controls under it.
    engine::Handle<HUD> hud;
    TrainingServer* server = nullptr;
    TrainingDummy* dummy = nullptr;
    // The fighters' templates, the arena's side filled in Start.
    FighterTemplateParts playerParts;
    FighterTemplateParts dummyParts;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SelectCharacter();
    void SeatPlayer();
    void SeatDummy();

    KeyBindings bindings;
    bool characterChanged = false;
};
