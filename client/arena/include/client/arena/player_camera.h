// The arena's one camera: follows the local fighter smoothly, never rises above the map's
// ceiling, and lets the defeat zoom in.
#pragma once

#include "client/fighter/arena_link.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
class World;
}  // namespace engine
class CameraEffects;
class Map;
struct ArenaCameraSettings;

class PlayerCamera : public engine::Component, public IArenaCamera {
public:
    static constexpr float kDepth = -10;

    // The map's limits: the camera takes `size`, the ceiling `ceiling` and moves to `position`.
    void SetCameraLimit(float ceiling, engine::Vec3 position, float size);
    // Follows that fighter from where it stands, at the arena map's size.
    void OwnerIt(engine::Transform& fighter) override;
    // Stops following; the camera stays where it is.
    void GoodByeCamera() override;
    void OnDeathEffect() override;
    void FollowPlayer();
    // The followed fighter's transform, null once that fighter is gone.
    engine::Transform* Target() const;

    CameraEffects* cameraEffects = nullptr;
    bool followPlayer = false;
    engine::Transform* myself = nullptr;
    engine::Camera* _camera = nullptr;
    float smoothTime = 0.3f;
    float maxCameraY = 4.5f;
    // Subtracted from the fighter's position.
    engine::Vec2 ajuste;
    // The smoothing's remembered rate, per axis.
    engine::Vec2 velocity;
    // The arena's map, whose size OwnerIt restores; none keeps the current size.
    const Map* map = nullptr;

protected:
    void FixedUpdate() override;

private:
    engine::Handle<engine::GameObject> target;
};

// The arena's camera object: the camera, its follower and its zoom, with the authored values.
PlayerCamera& BuildPlayerCamera(engine::World& world, const ArenaCameraSettings& settings);
