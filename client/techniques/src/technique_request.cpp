/*
 * Works out a technique's physics layer and the number that identifies its owner.
 */
#include "client/techniques/technique_request.h"

#include "client/techniques/object_tags.h"

int TechniqueLayer(int ownerLayer, TechniqueOwner owner) {
    // A team layer wins over the owner, even for the local player; the owner decides only for
    // other layers.
    if (ownerLayer == PhysicsLayers::kTeam2Fighter) return PhysicsLayers::kTeam2Technique;
    if (ownerLayer == PhysicsLayers::kTeam1Fighter) return PhysicsLayers::kTeam1Technique;
    return owner == TechniqueOwner::LocalPlayer ? PhysicsLayers::kLocalTechnique
                                                : PhysicsLayers::kOpponentTechnique;
}

// The identity is the transform's address, so it holds only while that transform exists.
uintptr_t TransformInstanceId(const engine::Transform& transform) {
    return reinterpret_cast<uintptr_t>(&transform);
}
