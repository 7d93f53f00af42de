/*
 * Wraps the fighter's physics body for the other controllers. The velocity setters replace values
 * instead of adding to them, and the single-axis ones read the other component back, so walking
 * leaves jump and fall speed alone.
 */
#include "client/fighter/controller_rigidbody.h"

#include "engine/rigidbody.h"

void ControllerRigidbody::SetKinematic(Kinematic kinematic) {
    rb->SetBodyType(kinematic == Kinematic::On ? engine::BodyType::Kinematic
                                               : engine::BodyType::Dynamic);
}

// Clears the velocity too, which SetKinematic does not do, so no earlier speed is carried along.
void ControllerRigidbody::ForceKinemactic() {
    rb->SetBodyType(engine::BodyType::Kinematic);
    rb->SetVelocity({0, 0});
}

void ControllerRigidbody::ConfigureOnFly(FlightBody flight) {
    bool flying = flight == FlightBody::On;
    rb->SetGravityScale(flying ? kFlightGravity : kGroundGravity);
    rb->SetLinearDrag(flying ? kFlightDrag : kGroundDrag);
}

void ControllerRigidbody::ConfigureGravity(float scale) {
    rb->SetGravityScale(scale);
}

void ControllerRigidbody::ConfigureDrag(float drag) {
    rb->SetLinearDrag(drag);
}

void ControllerRigidbody::SetHorizontalVelocity(float x) {
    rb->SetVelocity({x, rb->Velocity().y});
}

void ControllerRigidbody::SetVerticalVelocity(float y) {
    rb->SetVelocity({rb->Velocity().x, y});
}

void ControllerRigidbody::SetVelocity(float a, float b) {
    rb->SetVelocity({a, b});
}

// Sets the chosen component to force: (3, 2) with Axis::Y and 5 becomes (3, 5), not (3, 7).
void ControllerRigidbody::IncreaseVelocity(Axis type, float force) {
    if (type == Axis::X) SetHorizontalVelocity(force);
    if (type == Axis::Y) SetVerticalVelocity(force);
}
