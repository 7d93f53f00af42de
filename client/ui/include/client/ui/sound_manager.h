// The game's sound: one source plays the menu or match music in a loop and every effect
// once over it, so muting either mutes both.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/handle.h"

class SoundManager : public engine::Component {
public:
    engine::Handle<engine::AudioSource> audioSourceLoop;
    std::shared_ptr<engine::AudioClip> menuSound;
    std::shared_ptr<engine::AudioClip> battleSound;
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;  // effects by number

    void PlaySound(int soundID);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& sound);
    void PlayButtonSound() { PlaySound(6); }
    void PlayKiBlastSound() { PlaySound(7); }
    void SetMenuSound();
    void SetBattleSound();
    void PlayStopMusic(bool arg);
    void PlayStopSoundEffects(bool arg) { PlayStopMusic(arg); }
    void IsMuteSound(bool arg);

private:
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& music);
};
