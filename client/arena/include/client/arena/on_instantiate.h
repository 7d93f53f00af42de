// A fighter's creation handler: the server's initial data of a new fighter becomes a
// configured fighter; the local player's own fills the match HUD and takes the on-screen
// controls.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class World;
}
namespace protocol {
struct FighterData;
}
class BasePlayerInstance;

// Whether the on-screen controls drive a local fighter: the player's do; the training
// dummy, a local fighter driven by its own controller, takes none.
enum class PlayerControls { OnScreen, None };

class OnInstantiate : public engine::Component {
public:
    void Instantiate(const protocol::FighterData& data);

    BasePlayerInstance* _instance = nullptr;
    PlayerControls controls = PlayerControls::OnScreen;

protected:
    void Awake() override;
};

// Every fighter of a world built from the fighter templates, in creation order.
class ArenaFighters {
public:
    explicit ArenaFighters(engine::World&) {}
    static ArenaFighters& Of(engine::World& world);

    void Add(BasePlayerInstance& fighter);
    // The fighters still there; those destroyed meanwhile are dropped.
    const std::vector<engine::Handle<BasePlayerInstance>>& Live();

private:
    std::vector<engine::Handle<BasePlayerInstance>> fighters;
};
