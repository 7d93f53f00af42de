// A fighter's creation handler: the server's initial data of a new fighter becomes a
// configured fighter, and the local player's own is bound to the on-screen controls.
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

class OnInstantiate : public engine::Component {
public:
    void Instantiate(const protocol::FighterData& data);

    BasePlayerInstance* _instance = nullptr;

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
