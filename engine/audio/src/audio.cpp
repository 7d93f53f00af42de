#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/check.h"
#include "live_chunks.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

// Worlds on other threads (bots, which never open the device) read it and set the volume.
struct Device {
    std::atomic<bool> open = false;
    std::atomic<float> listenerVolume = 1;
};

Device& State() {
    static Device device;
    return device;
}

}  // namespace

int& LiveChunks() {
    static int count = 0;
    return count;
}

bool Audio::Open(AudioOutput output) {
    if (State().open || output == AudioOutput::Silent) return State().open;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("no audio ({}); playing silently", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        spdlog::warn("no audio device ({}); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    State().open = true;
    SetListenerVolume(State().listenerVolume);
    return true;
}

void Audio::Close() {
    if (!State().open) return;
    // A clip must not outlive the mixer it was decoded for: whoever keeps clips (a world's
    // cache, its objects) goes first.
    CHECK(LiveChunks() == 0);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    State().open = false;
}

bool Audio::DeviceOpen() {
    return State().open;
}

float Audio::ListenerVolume() {
    return State().listenerVolume;
}

void Audio::SetListenerVolume(float volume) {
    State().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    if (State().open) {
        Mix_MasterVolume(static_cast<int>(std::lround(State().listenerVolume * MIX_MAX_VOLUME)));
    }
}

}  // namespace engine
