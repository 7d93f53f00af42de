// The game's sound: the menu or match music in a loop and every effect once over it. The
// Part's mute switches silence both together; the player's settings set the music and the
// effects apart, which needs a source for the effects of their own (without one, effects
// play on the music's source and follow its level).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/handle.h"

// Levels from 0 to 1, and whether each is silenced.
struct SoundLevels {
    float music = 1;
    float effects = 1;
    bool musicMuted = false;
    bool effectsMuted = false;
};

class SoundManager : public engine::Component {
public:
    engine::Handle<engine::AudioSource> audioSourceLoop;
    engine::Handle<engine::AudioSource> audioSourceEffects;
    std::shared_ptr<engine::AudioClip> menuSound;
    std::shared_ptr<engine::AudioClip> battleSound;
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;  // effects by number

    void PlaySound(int soundID);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& sound);
    void PlayButtonSound() { PlaySound(6); }
    void PlayKiBlastSound() { PlaySound(7); }
    void SetMenuSound();
    // The menu music, unless it plays already (coming back to the menu keeps it going).
    void EnsureMenuSound();
    void SetBattleSound();
    void PlayStopMusic(bool arg);
    void PlayStopSoundEffects(bool arg) { PlayStopMusic(arg); }
    void IsMuteSound(bool arg);
    void ConfigureLevels(const SoundLevels& levels);

private:
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& music);
    engine::AudioSource* EffectsSource() const;
};
