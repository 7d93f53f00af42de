/*
 * Plays one main clip and any number of overlapping effects on mixer channels, under one shared
 * volume and mute. Play remembers the clip even when nothing can sound, so IsPlaying also answers
 * without a device. Stop ends just the main clip; OnDisable halts the effects too.
 */
#include "engine/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio.h"

namespace engine {

int AudioSource::ChannelVolume() const {
    // The mixer counts volume in whole steps up to 128, so 0.5 becomes 64.
    return mute_ ? 0 : static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
}

void AudioSource::Play() {
    // Halts the old channel while its number is still known; once overwritten, that sound could no
    // longer be stopped from here.
    Stop();
    playing_ = clip;
    if (!playing_ || !playing_->Chunk() || !Audio::DeviceOpen()) return;
    channel_ = Mix_PlayChannel(-1, playing_->Chunk(), loop == Looping::Loop ? -1 : 0);
    if (channel_ >= 0) Mix_Volume(channel_, ChannelVolume());
}

void AudioSource::Stop() {
    if (channel_ >= 0 && Audio::DeviceOpen()) Mix_HaltChannel(channel_);
    channel_ = -1;
    playing_.reset();
}

bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    // With no channel to ask, the clip counts as playing until Stop, even one that does not loop.
    if (channel_ < 0 || !Audio::DeviceOpen()) return true;
    // The mixer reuses finished channels, so a busy channel counts only while it still holds this
    // clip's chunk.
    return Mix_Playing(channel_) != 0 && Mix_GetChunk(channel_) == playing_->Chunk();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& effect) {
    if (!effect) return;
    oneShots_.push_back(effect);
    if (!effect->Chunk() || !Audio::DeviceOpen()) return;
    int channel = Mix_PlayChannel(-1, effect->Chunk(), 0);
    if (channel < 0) return;
    Mix_Volume(channel, ChannelVolume());
    std::erase_if(effectChannels_, [](int c) { return Mix_Playing(c) == 0; });
    effectChannels_.push_back(channel);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    if (!Audio::DeviceOpen()) return;
    if (channel_ >= 0) Mix_Volume(channel_, ChannelVolume());
    for (int c : effectChannels_) {
        Mix_Volume(c, ChannelVolume());
    }
}

void AudioSource::OnDisable() {
    Stop();
    if (Audio::DeviceOpen()) {
        for (int c : effectChannels_) {
            Mix_HaltChannel(c);
        }
    }
    effectChannels_.clear();
}

}  // namespace engine
