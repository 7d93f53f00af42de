// The player's settings kept in the plain preferences (prefs.json): music and effects levels
// and mutes, window or full screen, and the frame-rate cap. Applied at start and at once
// whenever they change. The language is kept apart, under "Idioma" (IdiomaConfig).
#pragma once

#include "client/ui/sound_manager.h"
#include "engine/world.h"

namespace engine {
class PreferenceStore;
}

struct PlayerSettings {
    static constexpr const char* kMusicVolume = "musicVolume";
    static constexpr const char* kEffectsVolume = "effectsVolume";
    static constexpr const char* kMusicMuted = "musicMuted";
    static constexpr const char* kEffectsMuted = "effectsMuted";
    static constexpr const char* kDisplayMode = "displayMode";  // "Window" or "Fullscreen"
    static constexpr const char* kFrameRateCap = "frameRateCap";
    static constexpr int kDefaultFrameRateCap = 60;
    static constexpr int kHighestFrameRateCap = 1000;

    SoundLevels sound;
    engine::DisplayMode displayMode = engine::DisplayMode::Window;
    int frameRateCap = kDefaultFrameRateCap;  // frames a second; 0 for no cap

    // A value that is missing keeps its default; one of the wrong type or outside its range
    // is logged and keeps its default too, so a hand-edited file never stops the game.
    static PlayerSettings Read(engine::PreferenceStore& plain);
    void Write(engine::PreferenceStore& plain) const;
    // Onto the sound's levels and the world's frame rate and display mode.
    void Apply(engine::World& world, SoundManager* sound) const;
};
