// The game's progress is written once per frame: a change is kept in memory (every read
// sees it) and the stores are written together when the frame ends, so a match that pays
// several rewards in one frame costs one write per store instead of one per change.
#pragma once

namespace engine {
class Storage;
class World;
}  // namespace engine

// The storage must outlive the world; its destruction writes what the last frame left.
void WriteStorageOncePerFrame(engine::World& world, engine::Storage& storage);
