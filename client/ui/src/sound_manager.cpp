/*
 * Plays music on the loop source and single sounds on the effects source, and sets the volume and
 * mute of both. Each music change goes through PlayMusic, which replaces the clip on the loop
 * source. Either source may be absent, and calls that need it then do nothing.
 */
#include "client/ui/sound_manager.h"

#include <spdlog/spdlog.h>

#include "engine/audio.h"

void SoundManager::PlaySound(int soundID) {
    // The range is checked before the clip is looked up, so a negative or too large id never
    // indexes the list. An empty slot is reported in the same way.
    if (soundID < 0 || static_cast<size_t>(soundID) >= audioClips.size() ||
        !audioClips[static_cast<size_t>(soundID)]) {
        spdlog::warn("sound not found: {}", soundID);
        return;
    }
    PlaySound(audioClips[static_cast<size_t>(soundID)]);
}

void SoundManager::PlaySound(const std::shared_ptr<engine::AudioClip>& sound) {
    if (engine::AudioSource* source = EffectsSource()) source->PlayOneShot(sound);
}

// Without an effects source the sounds share the loop source, and so follow the music's volume and
// mute.
engine::AudioSource* SoundManager::EffectsSource() const {
    engine::AudioSource* effects = audioSourceEffects.Get();
    return effects ? effects : audioSourceLoop.Get();
}

void SoundManager::SetMenuSound() {
    PlayMusic(menuSound);
}

void SoundManager::EnsureMenuSound() {
    engine::AudioSource* source = audioSourceLoop.Get();
    // Music that is already playing the menu clip is left alone, so that calling this again does
    // not start it from the beginning. SetMenuSound restarts it regardless.
    if (source && source->IsPlaying() && source->PlayingClip() == menuSound) return;
    SetMenuSound();
}

void SoundManager::SetBattleSound() {
    PlayMusic(battleSound);
}

void SoundManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& music) {
    engine::AudioSource* source = audioSourceLoop.Get();
    if (!source) return;
    source->Stop();
    source->clip = music;
    source->loop = engine::Looping::Loop;
    source->Play();
}

// True mutes both sources and false unmutes them; neither is stopped, and the clip stays in place.
void SoundManager::PlayStopMusic(bool arg) {
    if (engine::AudioSource* source = audioSourceLoop.Get()) source->SetMute(arg);
    if (engine::AudioSource* effects = audioSourceEffects.Get()) effects->SetMute(arg);
}

void SoundManager::ConfigureLevels(const SoundLevels& levels) {
    if (engine::AudioSource* music = audioSourceLoop.Get()) {
        music->SetVolume(levels.music);
        music->SetMute(levels.musicMuted);
    }
    if (engine::AudioSource* effects = audioSourceEffects.Get()) {
        effects->SetVolume(levels.effects);
        effects->SetMute(levels.effectsMuted);
    }
}

void SoundManager::IsMuteSound(bool arg) {
    spdlog::info("{}", arg);
    engine::Audio::SetListenerVolume(arg ? 1.0f : 0.0f);
}
