// One audio source: a clip played (looping or once) and one-shot effects over it, with
// its own volume and mute. The state is kept whether or not a device is open.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/component.h"

namespace engine {

enum class Looping { Once, Loop };

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    Looping loop = Looping::Loop;

    void Play();
    void Stop();
    // Plays the clip once over whatever plays, at the source's volume.
    void PlayOneShot(const std::shared_ptr<AudioClip>& effect);

    bool IsPlaying() const;
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    // What played, for tests and tools: the clip started by the last Play, and every
    // one-shot in order.
    const std::shared_ptr<AudioClip>& PlayingClip() const { return playing_; }
    const std::vector<std::shared_ptr<AudioClip>>& OneShots() const { return oneShots_; }

protected:
    void OnDisable() override;

private:
    int ChannelVolume() const;
    void ApplyVolume();

    std::shared_ptr<AudioClip> playing_;
    std::vector<std::shared_ptr<AudioClip>> oneShots_;
    std::vector<int> effectChannels_;
    int channel_ = -1;  // where the main clip plays
    bool mute_ = false;
    float volume_ = 1;
};

}  // namespace engine
