/*
 * Turns its object about the local y axis by 100 degrees per second; scaling by frame time makes a
 * 0.02-second frame add 2 degrees.
 */
#include "client/ui/rotate.h"

#include "engine/transform.h"
#include "engine/world.h"

namespace {

constexpr float kDegreesPerSecond = 100;

}  // namespace

void Rotate::Start() {
    startAngles = GetTransform().EulerAngles();
}

void Rotate::Update() {
    engine::Vec3 e = GetTransform().LocalEulerAngles();
    e.y += kDegreesPerSecond * GetWorld().Time().DeltaTime();
    GetTransform().SetLocalEulerAngles(e);
}
