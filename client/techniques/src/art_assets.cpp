/*
 * Looks up art and sounds by name through one shared caching helper, with a separate table for
 * each kind of asset. A name is searched for on its first request and answered from the table
 * afterwards. Trail textures build on the sprite table: the sprite is found first, and its pixels
 * are then copied out of the atlas.
 */
#include "art_assets.h"

#include "client/frame/static_components.h"
#include "client/ui/sound_manager.h"
#include "engine/animator_controller.h"
#include "engine/audio_clip.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/sprite_library.h"
#include "engine/world.h"

namespace {

template <class T, class Find>
std::shared_ptr<T> Cached(std::unordered_map<std::string, std::shared_ptr<T>>& table,
                          const std::string& name, Find&& find) {
    if (name.empty()) return nullptr;
    if (auto it = table.find(name); it != table.end()) return it->second;
    // The search finishes before this table changes. The trail search nests a sprite lookup, but
    // that one fills another table.
    return table.emplace(name, find()).first->second;
}

// Copies the sprite's rectangle pixel by pixel: with sprite.x 64 and sprite.y 32, atlas pixel (64,
// 32) becomes (0, 0) of the new texture. The sprite must have a texture, which the caller checks.
std::shared_ptr<engine::Texture> CutOut(const engine::Sprite& sprite) {
    const engine::Image& atlas = sprite.texture->Pixels();
    engine::Image image(sprite.width, sprite.height);
    for (int y = 0; y < sprite.height; ++y) {
        for (int x = 0; x < sprite.width; ++x) {
            image.At(x, y) = atlas.At(sprite.x + x, sprite.y + y);
        }
    }
    return std::make_shared<engine::Texture>(std::move(image));
}

}  // namespace

ArtAssets& ArtAssets::Of(engine::World& world) {
    return world.Module<ArtAssets>();
}

std::shared_ptr<engine::Sprite> ArtAssets::Sprite(const std::string& name) {
    return Cached(sprites_, name, [&] { return engine::SpriteLibrary::Of(world_).Find(name); });
}

std::shared_ptr<engine::AnimatorController> ArtAssets::Controller(const std::string& name) {
    return Cached(controllers_, name,
                  [&] { return engine::AnimatorController::Find(world_, name); });
}

std::shared_ptr<engine::AudioClip> ArtAssets::Clip(const std::string& name) {
    return Cached(clips_, name, [&] { return engine::AudioClip::Find(world_, name); });
}

std::shared_ptr<engine::Texture> ArtAssets::TrailTexture(const std::string& spriteName) {
    return Cached(trails_, spriteName, [&]() -> std::shared_ptr<engine::Texture> {
        std::shared_ptr<engine::Sprite> sprite = Sprite(spriteName);
        return sprite && sprite->texture ? CutOut(*sprite) : nullptr;
    });
}

void ArtAssets::PlayOnce(const std::string& clipName) {
    if (clipName.empty()) return;
    StaticComponents* hub = StaticComponents::instance.Get();
    SoundManager* sound = hub ? hub->soundManager.Get() : nullptr;
    // The sound manager is resolved first, so without one the clip is not even looked up.
    if (!sound) return;
    if (std::shared_ptr<engine::AudioClip> clip = Clip(clipName)) sound->PlaySound(clip);
}
