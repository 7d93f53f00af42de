/*
 * Moves the player's sound and display settings between the plain preference store and the running
 * game. Read starts from the defaults and replaces each one only with a stored value of the right
 * type and range, so a damaged entry costs just that setting. Write stores the fields under the
 * same keys and in the types Read expects. Apply hands them to the sound manager and the world's
 * settings.
 */
#include "client/ui/player_settings.h"

#include <spdlog/spdlog.h>

#include <string>

#include "client/frame/enum_names.h"
#include "engine/preference_store.h"

template <>
struct EnumNames<engine::DisplayMode> {
    // These names are the stored form of the mode: after renaming one, values saved under the old
    // name are no longer recognised and the default is kept.
    static constexpr std::array<EnumEntry<engine::DisplayMode>, 2> entries{{
        {engine::DisplayMode::Window, "Window"},
        {engine::DisplayMode::Fullscreen, "Fullscreen"},
    }};
};

namespace {

// The stored value when it has the type and range wanted; the fallback (logged when a value
// was there) otherwise.
template <class T>
T Stored(engine::PreferenceStore& plain, const char* key, T fallback, T lowest, T highest) {
    // A missing key is normal and returns the fallback without a warning.
    const engine::StoredValue* value = plain.Peek(key);
    if (!value) return fallback;
    const T* typed = std::get_if<T>(value);
    // Both ends are allowed. A music volume of 1.5, or one stored as an integer, is logged and
    // becomes 1.0.
    if (!typed || *typed < lowest || *typed > highest) {
        spdlog::warn("setting {} is not a value from {} to {}: default kept", key, lowest, highest);
        return fallback;
    }
    return *typed;
}

bool StoredFlag(engine::PreferenceStore& plain, const char* key) {
    const engine::StoredValue* value = plain.Peek(key);
    if (!value) return false;
    if (const bool* flag = std::get_if<bool>(value)) return *flag;
    spdlog::warn("setting {} is not true or false: default kept", key);
    return false;
}

}  // namespace

PlayerSettings PlayerSettings::Read(engine::PreferenceStore& plain) {
    PlayerSettings settings;
    settings.sound.music = Stored(plain, kMusicVolume, 1.0f, 0.0f, 1.0f);
    settings.sound.effects = Stored(plain, kEffectsVolume, 1.0f, 0.0f, 1.0f);
    settings.sound.musicMuted = StoredFlag(plain, kMusicMuted);
    settings.sound.effectsMuted = StoredFlag(plain, kEffectsMuted);
    // 0 is a valid cap, which Apply treats specially.
    settings.frameRateCap =
        Stored(plain, kFrameRateCap, kDefaultFrameRateCap, 0, kHighestFrameRateCap);
    // Tested first so that a missing mode keeps its default without a warning.
    if (plain.HasKey(kDisplayMode)) {
        std::string mode = plain.GetString(kDisplayMode);
        if (auto parsed = EnumFromName<engine::DisplayMode>(mode)) {
            settings.displayMode = *parsed;
        } else {
            spdlog::warn("setting {} is not Window or Fullscreen: default kept", kDisplayMode);
        }
    }
    return settings;
}

void PlayerSettings::Write(engine::PreferenceStore& plain) const {
    // Must stay a float: Stored<float> rejects any other type when reading back.
    plain.SetFloat(kMusicVolume, sound.music);
    plain.SetFloat(kEffectsVolume, sound.effects);
    plain.SetBool(kMusicMuted, sound.musicMuted);
    plain.SetBool(kEffectsMuted, sound.effectsMuted);
    plain.SetString(kDisplayMode, EnumName(displayMode));
    plain.SetInt(kFrameRateCap, frameRateCap);
}

void PlayerSettings::Apply(engine::World& world, SoundManager* soundManager) const {
    if (soundManager) soundManager->ConfigureLevels(sound);
    // A cap of 60 is passed on as it is, while 0 becomes -1.
    world.Settings().targetFrameRate = frameRateCap > 0 ? frameRateCap : -1;
    world.Settings().displayMode = displayMode;
}
