// The local fighter's body: other players' technique objects and melee hit boxes become
// damage, pick-ups grant themselves, the arena's lethal zone defeats.
#pragma once

#include <string_view>

#include "client/techniques/object_tags.h"
#include "engine/component.h"
#include "engine/handle.h"

class PlayerInstance;
class OpponentCollider;
class TechniqueComponent;

// A pick-up the local fighter can take (GadgetConfig).
class IGadgetPickup {
public:
    virtual ~IGadgetPickup() = default;
    virtual void GetGadget(PlayerInstance& taker) = 0;
};

class ControllerCollider : public engine::Component {
public:
    static constexpr int kLethalZoneLayer = PhysicsLayers::kLethalZone;

    PlayerInstance* _instance = nullptr;
    // The technique objects that hurt this fighter: other players' reproductions. The
    // training dummy, on the player's own client, is hurt by the player's own objects.
    std::string_view hostileTechniqueTag = ObjectTags::kOpponentTechnique;
    engine::Handle<OpponentCollider> opponentAcess;
    // Melee damage per second of the last opponent hit box that touched the fighter.
    float damage = 0;
    engine::Handle<TechniqueComponent> techniqueAcess;

protected:
    // Another player's technique object, judged here: the fighter's own client computes
    // its damage.
    void OnTechniqueContact(engine::Collider& other);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
