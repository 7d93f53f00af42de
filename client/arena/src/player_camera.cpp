/*
 * Builds the arena camera and makes it follow one fighter. OwnerIt picks the fighter and jumps to
 * it, after which FixedUpdate eases the camera along until GoodByeCamera stops it. FollowPlayer
 * resumes with the same target.
 */
#include "client/arena/player_camera.h"

#include "client/arena/camera_effects.h"
#include "client/records/arena_settings.h"
#include "client/records/map_list.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

void PlayerCamera::SetCameraLimit(float ceiling, engine::Vec3 position, float size) {
    _camera->orthographicSize = size;
    maxCameraY = ceiling;
    myself->SetPosition(position);
}

void PlayerCamera::OwnerIt(engine::Transform& fighter) {
    if (map) _camera->orthographicSize = map->cameraSize;
    SetEnabled(true);
    // Held by handle, so once the fighter is destroyed Target gives null and FixedUpdate leaves
    // the camera where it is.
    target = fighter.GetGameObject().GetHandle();
    engine::Vec3 at = fighter.Position();
    // The jump ignores ajuste; FixedUpdate then eases the offset in.
    myself->SetPosition({at.x, at.y, kDepth});
    followPlayer = true;
}

void PlayerCamera::GoodByeCamera() {
    SetEnabled(false);
    followPlayer = false;
}

void PlayerCamera::OnDeathEffect() {
    if (!cameraEffects) return;
    cameraEffects->ChangeSpeed(cameraEffects->defaultSize, cameraEffects->toSize,
                               CameraEffects::kDeathZoomSeconds);
}

void PlayerCamera::FollowPlayer() {
    SetEnabled(true);
    followPlayer = true;
}

engine::Transform* PlayerCamera::Target() const {
    engine::GameObject* object = target.Get();
    return object ? &object->GetTransform() : nullptr;
}

void PlayerCamera::FixedUpdate() {
    engine::Transform* fighter = Target();
    if (!followPlayer || !fighter) return;
    float dt = GetWorld().Time().FixedDeltaTime();
    engine::Vec3 at = fighter->Position();
    engine::Vec3 camera = myself->Position();
    // SmoothDamp updates velocity through its reference, so the value must persist between steps.
    // With the fighter at x 10 and ajuste.x 2, the camera heads for 8.
    float x = engine::SmoothDamp(camera.x, at.x - ajuste.x, velocity.x, smoothTime, dt);
    float y = engine::SmoothDamp(camera.y, at.y - ajuste.y, velocity.y, smoothTime, dt);
    // Caps the height after smoothing: with maxCameraY at 5, a y of 6.2 becomes 5. There is no
    // lower cap.
    if (y >= maxCameraY) y = maxCameraY;
    myself->SetPosition({x, y, camera.z});
}

PlayerCamera& BuildPlayerCamera(engine::World& world, const ArenaCameraSettings& settings) {
    engine::GameObject& object = world.CreateObject("Main Camera");
    object.GetTransform().SetPosition({0, 0, PlayerCamera::kDepth});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographicSize = settings.defaultSize;
    auto& effects = object.AddComponent<CameraEffects>();
    effects.cameraParam = &camera;
    effects.defaultSize = settings.defaultSize;
    effects.toSize = settings.toSize;
    auto& follower = object.AddComponent<PlayerCamera>();
    // Plain pointers are enough, as these components sit on the same object. map is not set here,
    // and without it OwnerIt leaves the camera size as it is.
    follower.cameraEffects = &effects;
    follower.myself = &object.GetTransform();
    follower._camera = &camera;
    follower.smoothTime = settings.smoothTime;
    follower.ajuste = settings.ajuste;
    return follower;
}
