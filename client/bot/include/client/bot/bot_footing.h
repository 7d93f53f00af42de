// What lies under and over the arena's points, read from the scenery the map built (its
// ground, platforms and lethal zones), so a bot knows where a step, a fall or a climb ends.
#pragma once

#include <optional>

#include "engine/math.h"

namespace engine {
class World;
}

// What a fighter falling straight down from a point meets first.
struct Footing {
    // The lethal zone, or nothing at all: a fall from there ends the life.
    bool deadly = true;
    // The height of the solid's top; meaningful when not deadly.
    float top = 0;
};

Footing FootingBelow(engine::World& world, engine::Vec2 point);

// Where a flight lands past the deadly stretch ahead of `from` in `direction`: the first
// point, within `range`, with solid footing under `from.y + headroom` (a height a flight can
// reach on the way); none when the stretch runs on beyond it.
struct Landing {
    float x = 0;
    float top = 0;
};
std::optional<Landing> LandingAcross(engine::World& world, engine::Vec2 from, int direction,
                                     float headroom, float range);

// A point within `range` where solid footing lies more than `drop` below the one under
// `from`, reached without passing over a deadly drop: the first on the side `prefer`
// (-1, 1) if there is one there, else on the other; with no preference (0) the nearer.
std::optional<float> StepDown(engine::World& world, engine::Vec2 from, float drop, float range,
                              int prefer);

// The nearest point within `range` either side from which nothing solid stands between
// `from` and `height` above it, over solid footing.
std::optional<float> OpenSky(engine::World& world, engine::Vec2 from, float height, float range);

// Nothing solid on the straight line between the two points.
bool ClearLine(engine::World& world, engine::Vec2 from, engine::Vec2 to);
