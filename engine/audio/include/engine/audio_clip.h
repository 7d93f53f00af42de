// A sound (WAV or OGG) decoded for the open device; without one only its name is kept.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

class World;

class AudioClip {
public:
    // Null, logged, when the file cannot be read while a device is open.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // "sound/<name>.wav" or ".ogg" under the resource roots, kept by file in the world
    // (engine/asset_cache.h); null, logged, when there is none or it cannot be read. A
    // device opened later does not reload the clips already kept.
    static std::shared_ptr<AudioClip> Find(World& world, std::string_view name);

    explicit AudioClip(std::string name, Mix_Chunk* chunk = nullptr);
    AudioClip(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& Name() const { return name_; }
    Mix_Chunk* Chunk() const { return chunk_; }

private:
    std::string name_;
    Mix_Chunk* chunk_;
};

}  // namespace engine
