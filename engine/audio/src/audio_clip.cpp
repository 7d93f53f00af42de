/*
 * Turns sound files into clips shared through the world's asset cache. Find resolves a name to a
 * file and asks the cache, which calls Load only on a miss. With the device closed, Load still
 * checks that the file exists but returns a clip with no chunk, so callers handle the same type
 * either way.
 */
#include "engine/audio_clip.h"

#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include "engine/asset_cache.h"
#include "engine/audio.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "live_chunks.h"

namespace engine {

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : name_(std::move(name)), chunk_(chunk) {
    // Clips without a chunk stay uncounted here and in the destructor, which keeps the count
    // balanced for the check in Audio::Close.
    if (chunk_) ++LiveChunks();
}

AudioClip::~AudioClip() {
    if (!chunk_) return;
    Mix_FreeChunk(chunk_);
    --LiveChunks();
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    std::string name = file.stem().string();
    if (!Audio::DeviceOpen()) {
        if (!std::filesystem::exists(file)) {
            spdlog::error("sound not found: {}", file.string());
            return nullptr;
        }
        return std::make_shared<AudioClip>(name);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        spdlog::error("cannot read sound {}: {}", file.string(), Mix_GetError());
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, chunk);
}

std::shared_ptr<AudioClip> AudioClip::Find(World& world, std::string_view name) {
    // Each extension is searched through all roots in turn, so a .wav in a later root wins over an
    // .ogg in an earlier one.
    for (const char* extension : {".wav", ".ogg"}) {
        auto file = Resources::Find("sound/" + std::string(name) + extension);
        if (file) return world.Module<AssetCache<AudioClip>>().Get(*file, &AudioClip::Load);
    }
    spdlog::error("sound not found: {}", name);
    return nullptr;
}

}  // namespace engine
