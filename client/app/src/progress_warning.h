// A banner over every scene telling the player that nothing of this session can be kept.
#pragma once

#include <string>

namespace engine {
class World;
}

// Builds the banner in the world, kept across scene loads; it catches no pointer.
void ShowProgressWarning(engine::World& world, const std::string& message);
