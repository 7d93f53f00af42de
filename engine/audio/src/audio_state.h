// The device state shared by the audio sources.
#pragma once

namespace engine::audio_state {

bool DeviceOpen();

}  // namespace engine::audio_state
