#include "client/frame/storage_writes.h"

#include "engine/storage.h"
#include "engine/world.h"

void WriteStorageOncePerFrame(engine::World& world, engine::Storage& storage) {
    storage.SetWriteMode(engine::WriteMode::Deferred);
    // After destruction and scene loads, so what their callbacks change goes in this write.
    world.AddHook(engine::FramePhase::EndFrame, [&storage] { storage.Flush(); });
}
