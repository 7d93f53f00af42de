// The process's audio output through SDL_mixer. Without an open device (headless runs, no
// sound card) everything stays silent while sources keep their state.
#pragma once

namespace engine {

enum class AudioOutput { Device, Silent };

class Audio {
public:
    // A device that fails to open is logged and means silence, not an error.
    static bool Open(AudioOutput output);
    // Every clip read for the device must be gone by then (an always-on check): clear or
    // destroy the worlds that keep them first.
    static void Close();
    static bool DeviceOpen();
    // The global listener volume, 0..1, over every source.
    static float ListenerVolume();
    static void SetListenerVolume(float volume);
};

}  // namespace engine
