// Animator controllers as data: states, each a clip of atlas frames at a frame rate that
// loops, goes on to a next state, or holds its last frame; a trigger name picks a state.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprite.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::string trigger;
    std::vector<std::string> frames;  // sprite names
    float fps = 12;
    bool loop = true;
    int next = -1;  // index of the state that follows a clip that does not loop; -1 holds
    // The frames' sprites, resolved once (null where no atlas has the name).
    std::vector<std::shared_ptr<Sprite>> sprites;
};

class SpriteLibrary;
class World;

class AnimatorController {
public:
    // Parses "<name>.controller.json"; null with a logged error for malformed data (no
    // states, an unknown entry or next state, a frame rate that is not positive).
    static std::shared_ptr<AnimatorController> Parse(std::string_view json, std::string_view where);
    static std::shared_ptr<AnimatorController> LoadFile(const std::filesystem::path& file);
    // "art/controllers/<name>.controller.json" under the resource roots, kept by file in
    // the world (engine/asset_cache.h); null, logged, when there is none or it is malformed.
    static std::shared_ptr<AnimatorController> Find(World& world, std::string_view name);

    const std::string& Name() const { return name_; }
    int Entry() const { return entry_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    // The state whose trigger this is, or -1.
    int StateForTrigger(std::string_view trigger) const;
    int StateNamed(std::string_view name) const;
    // Looks up the frames' sprites.
    void ResolveSprites(SpriteLibrary& sprites);

private:
    std::string name_;
    int entry_ = 0;
    std::vector<AnimatorState> states_;
};

}  // namespace engine
