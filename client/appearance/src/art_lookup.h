// The rigs' one road to the built art. A rig draws dozens of layers at every change of
// level, and the engine's lookups search the resource roots on every call, so what was
// found is kept by name for the world; a miss is looked for again next time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/animator_controller.h"
#include "engine/sprite_library.h"
#include "engine/world.h"

namespace appearance {

class RigArt {
public:
    explicit RigArt(engine::World& world) : world_(world) {}
    static RigArt& Of(engine::World& world) { return world.Module<RigArt>(); }

    // Null (logged by the engine) for an unknown name; null, quietly, for an empty one.
    std::shared_ptr<engine::AnimatorController> Controller(std::string_view name) {
        return Kept(controllers_, name,
                    [&] { return engine::AnimatorController::Find(world_, name); });
    }
    std::shared_ptr<engine::Sprite> Sprite(std::string_view name) {
        return Kept(sprites_, name, [&] { return engine::SpriteLibrary::Of(world_).Find(name); });
    }

private:
    template <class T, class Find>
    static std::shared_ptr<T> Kept(std::unordered_map<std::string, std::shared_ptr<T>>& kept,
                                   std::string_view name, Find&& find) {
        if (name.empty()) return nullptr;
        const std::string key(name);
        if (auto it = kept.find(key); it != kept.end()) return it->second;
        std::shared_ptr<T> found = find();
        if (found) kept.emplace(key, found);
        return found;
    }

    engine::World& world_;
    std::unordered_map<std::string, std::shared_ptr<engine::AnimatorController>> controllers_;
    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> sprites_;
};

}  // namespace appearance
