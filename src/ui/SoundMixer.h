// The game's mixer: its groups in the audio device and the levels the volume sliders keep in
// the profile (see SoundAndMusicController for the tree).
#pragma once

#include <string_view>

namespace rb {

class AudioDevice;

namespace soundmixer {

// The lowest a slider goes: 20 × log10(0.0001) is -80 dB, which the mixer takes as silence.
constexpr float kLowestSlider = 0.0001f;

// Creates the groups (once; again changes nothing), makes the sound group the one of every
// sound played without a group, and applies the stored slider levels.
void SetUp(AudioDevice& device);

// A slider value clamped to [kLowestSlider, 1]; a value that is not a number gives `fallback`.
float ClampSlider(float value, float fallback);
// 20 × log10(value) of a clamped value: 0 dB at 1, -80 dB at the bottom.
float SliderDb(float value);

// The stored slider value under `key` (`fallback` when there is none). A stored value that
// is not a number is logged and set back to `fallback`; one of another kind reads as
// `fallback` and one outside [kLowestSlider, 1] as the nearest end, each with one log line.
// The music's slider of a profile that has none yet starts at the bottom when the older
// "Music" switch is stored off.
float StoredSlider(std::string_view key, float fallback);

// The older "Music" key (int, 1 = on) keeps meaning "music on": the music slider above its
// bottom. Writing the slider keeps the key in step; switching the key moves the slider
// (off: to the bottom; on, from the bottom: to `onValue`). Returns the slider value set.
void KeepMusicSwitch(float musicSlider);
float MusicSwitched(AudioDevice* device, bool on, float onValue);

// Sets the exposed parameter `group` to SliderDb(clamped value); returns the clamped value.
float SetLevel(AudioDevice& device, std::string_view group, float value);

}  // namespace soundmixer
}  // namespace rb
