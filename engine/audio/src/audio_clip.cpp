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
    // Clips are shared data read once per file; a device opened later does not reload them. They
    // are kept by file, not by name, so a change of resource roots finds the clips it names, and a
    // miss is not kept, so a clip that appears later is found then.
    static std::map<std::filesystem::path, std::shared_ptr<AudioClip>> loaded;
    for (const char* extension : {".wav", ".ogg"}) {
        auto file = Resources::Find("sound/" + std::string(name) + extension);
        if (!file) continue;
        if (auto it = loaded.find(*file); it != loaded.end()) return it->second;
        auto clip = Load(*file);
        if (clip) loaded.emplace(*file, clip);
        return clip;
    }
    spdlog::error("sound not found: {}", name);
    return nullptr;
}

}  // namespace engine
