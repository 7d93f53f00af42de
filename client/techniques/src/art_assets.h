// The sprites, animator controllers, sound clips and trail textures that the authored
// technique and effect records name, looked up once per name and world: the engine's
// lookups build strings and read files, which a launch or an effect must not do.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {
struct Sprite;
class AnimatorController;
class AudioClip;
class Texture;
class World;
}  // namespace engine

class ArtAssets {
public:
    explicit ArtAssets(engine::World& world) : world_(world) {}
    static ArtAssets& Of(engine::World& world);

    // Null for an empty name, and for a name that no atlas, controller file or sound has
    // (logged by the engine); a miss is kept, as content does not change while running.
    std::shared_ptr<engine::Sprite> Sprite(const std::string& name);
    std::shared_ptr<engine::AnimatorController> Controller(const std::string& name);
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name);
    // The sprite's pixels as a texture of their own, for a trail that stretches its whole
    // texture (a sprite of an atlas shares the atlas' texture).
    std::shared_ptr<engine::Texture> TrailTexture(const std::string& spriteName);

    // Plays the clip once on the hub's sound manager; nothing without one or without a clip.
    void PlayOnce(const std::string& clipName);

private:
    engine::World& world_;
    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> sprites_;
    std::unordered_map<std::string, std::shared_ptr<engine::AnimatorController>> controllers_;
    std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> clips_;
    std::unordered_map<std::string, std::shared_ptr<engine::Texture>> trails_;
};
