#include "engine/audio_clip.h"

#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <map>

#include "engine/audio.h"
#include "engine/resources.h"

namespace engine {

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : name_(std::move(name)), chunk_(chunk) {}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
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

std::shared_ptr<AudioClip> AudioClip::Find(std::string_view name) {
    // Clips are shared data read once per run; a device opened later does not reload them.
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> loaded;
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    for (const char* extension : {".wav", ".ogg"}) {
        if (auto file = Resources::Find("sound/" + std::string(name) + extension)) {
            clip = Load(*file);
            break;
        }
    }
    if (!clip) spdlog::error("sound not found: {}", name);
    loaded.emplace(std::string(name), clip);
    return clip;
}

}  // namespace engine
