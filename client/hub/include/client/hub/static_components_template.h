// The template "Static Components": the hub's object with every long-lived manager,
// filled from the loaded content.
#pragma once

namespace engine {
class World;
}
namespace content {
struct ContentSet;
}

// The content must outlive the world.
void RegisterStaticComponentsTemplate(engine::World& world, const content::ContentSet& content);
