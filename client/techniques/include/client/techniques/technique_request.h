// Everything one launch of a technique object is prepared from, read from its owner at the
// moment of the launch.
#pragma once

#include <cstdint>

#include "client/techniques/technique_finish.h"
#include "engine/math.h"

namespace engine {
class Transform;
}

struct TechniqueProperty;

// Whether the owner is the local player's fighter or a reproduction of another player's.
enum class TechniqueOwner { OtherPlayer, LocalPlayer };

struct TechniqueRequest {
    const TechniqueProperty* property = nullptr;
    // Spawn offset from the owner; its x is mirrored by the facing.
    engine::Vec2 offset;
    // Position in the asset's art variants.
    int colorIndex = 0;
    engine::Vec2 position;
    // +1 right, -1 left.
    float facing = 1;
    TechniqueOwner owner = TechniqueOwner::OtherPlayer;
    // The owner fighter's physics layer.
    int ownerLayer = 0;
    // The owner's power attribute, which the fighter it hits reads.
    float power = 0;
    int networkId = 0;
    // The engine's identity of the owner fighter's transform: contacts with it are ignored.
    uintptr_t ownerInstanceId = 0;
    // Only held techniques have one.
    TechniqueFinishHook onFinish;
};

// The physics layer of a technique object: by team in team matches, else the local
// player's against everyone else's.
int TechniqueLayer(int ownerLayer, TechniqueOwner owner);

// The engine's identity of a transform, as technique owners are named.
uintptr_t TransformInstanceId(const engine::Transform& transform);
