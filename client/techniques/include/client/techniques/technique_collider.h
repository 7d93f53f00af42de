// A technique object's contact part: decides, for each collider entering its contact area,
// whether the object ends there, and whether what it ended on was a fighter.
#pragma once

#include "client/records/technique_property.h"
#include "engine/component.h"

namespace engine {
class Transform;
}
class TechniqueConfiguration;

class TechniqueCollider : public engine::Component {
public:
    void Configure(TechniqueType techniqueType, TechniqueConfiguration& configuration);
    TechniqueConfiguration* Configuration() const { return techniqueConfiguration; }

    // Its position is where the object ends.
    engine::Transform* objectTransform = nullptr;
    TechniqueConfiguration* techniqueConfiguration = nullptr;
    TechniqueType type = TechniqueType::EnergyBall;
    // Whether the contact that last ended the object was a fighter.
    bool hitPlayer = false;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
