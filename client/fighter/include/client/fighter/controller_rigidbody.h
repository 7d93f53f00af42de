// The fighter's 2D rigid body, with the switches the fighter's controllers use.
#pragma once

#include "engine/component.h"

namespace engine {
class Rigidbody2D;
}

enum class Axis { X = 0, Y = 1, Z = 2 };
enum class Kinematic { Off, On };
enum class FlightBody { Off, On };

class ControllerRigidbody : public engine::Component {
public:
    static constexpr float kFlightGravity = 0;
    static constexpr float kFlightDrag = 10;
    static constexpr float kGroundGravity = 2;
    static constexpr float kGroundDrag = 0;

    void SetKinematic(Kinematic kinematic);
    // Kinematic and still: the fighter stands fixed and cannot be pushed.
    void ForceKinemactic();
    void ConfigureOnFly(FlightBody flight);
    void ConfigureGravity(float scale);
    void ConfigureDrag(float drag);
    void SetHorizontalVelocity(float x);
    void SetVerticalVelocity(float y);
    void SetVelocity(float a, float b);
    // Replaces the velocity's component on that axis; Z does nothing.
    void IncreaseVelocity(Axis type, float force);

    engine::Rigidbody2D* rb = nullptr;
};
