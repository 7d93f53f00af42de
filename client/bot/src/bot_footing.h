// What lies under the arena's points, read from the scenery the map built (its ground,
// platforms and lethal zones), so a bot knows where a step or a fall would end.
#pragma once

#include <optional>

#include "engine/math.h"

namespace engine {
class World;
}

enum class Footing {
    // Ground or a platform: a fall from there ends standing.
    Solid,
    // The lethal zone, or nothing at all: a fall from there ends the life.
    Deadly,
};

// What a fighter falling straight down from this point meets first.
Footing FootingBelow(engine::World& world, engine::Vec2 point);

// Past the deadly stretch that starts ahead of `from` in `direction`, the first point with
// solid footing under `from.y + headroom` (a height a flight can reach on the way), within
// `range`; none when the stretch runs on beyond it.
std::optional<float> LandingAcross(engine::World& world, engine::Vec2 from, int direction,
                                   float headroom, float range);
