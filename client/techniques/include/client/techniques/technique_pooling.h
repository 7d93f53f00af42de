// The arena's one pool of technique objects, a list of handles per technique type. A launch
// takes the first free handle of its type, or makes one from the type's template; objects
// come back on contact, on their destroy timer or when their owner ends a held technique.
// The pool only grows and owns its objects for the life of the scene.
#pragma once

#include <vector>

#include "client/records/technique_property.h"
#include "client/techniques/technique_configuration.h"
#include "client/techniques/technique_request.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/world.h"

class ControllerUpdate;
class TechniqueComponent;

struct SpecialObjectData {
    TechniqueType type = TechniqueType::EnergyBall;
    engine::TemplateBuilder specialObject;
};

struct SpecialinstantiatedConfig {
    TechniqueType type = TechniqueType::EnergyBall;
    // In creation order.
    std::vector<engine::Handle<TechniqueComponent>> data;
};

class TechniquePooling : public engine::Component {
public:
    // Prepares and shows an object for the launch. Null, logged, for a request without an
    // asset or with a colour index the asset has no art for.
    TechniqueComponent* RequestTechnique(const TechniqueRequest& request);
    // Back to the pool without an explosion; a free object changes nothing.
    void DisableTechnique(TechniqueComponent& handle);
    // Ends the object on a contact: the finish notification first, then the explosion at
    // the position plus the asset's offset, then back to the pool.
    void DisableTechnique(engine::Vec2 position, const TechniqueProperty& property,
                          TechniqueHit hit, TechniqueComponent& handle);
    // Objects out now.
    size_t LiveCount() const;

    // The pool of the scene, set when the pool comes alive.
    static thread_local engine::Handle<TechniquePooling> instance;

    // Templates by the value of TechniqueType; the default ones when empty.
    std::vector<SpecialObjectData> specialObjectData;
    // Handles by the value of TechniqueType.
    std::vector<SpecialinstantiatedConfig> instantiatedList;
    // The arena's frame dispatcher, which flies the objects; the pool's object gets one of
    // its own when none is given.
    engine::Handle<ControllerUpdate> dispatcher;

protected:
    void Awake() override;
    // Ends the objects whose destroy timer is over.
    void Update() override;

private:
    TechniqueComponent& FreeHandle(TechniqueType type);
};
