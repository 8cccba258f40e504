/*
 * Turns slider values into decibels on the device's groups and keeps the stored music slider and
 * the older on/off switch in step. SetUp builds the group tree first, because SetLevel finds its
 * group by name, and then applies what StoredSlider reads from the profile. Each value is clamped
 * before it reaches the logarithm.
 */
#include "ui/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/store/PersistentStore.h"
#include "progression/StoredNumbers.h"
#include "progression/UserData.h"
#include "ui/SoundAndMusicController.h"

namespace rb::soundmixer {

void SetUp(AudioDevice& device) {
  using C = SoundAndMusicController;
  // A parent comes before its child, which needs the parent's id. The slider sets MusicVolume
  // while trim and duck set MusicBus, so neither overwrites the other.
  const GroupId music = device.CreateGroup(std::string(C::kMusicVolume));
  const GroupId bus = device.CreateGroup(std::string(C::kMusicBus), music);
  const GroupId sound = device.CreateGroup(std::string(C::kSoundVolume));
  device.CreateGroup(std::string(C::kMenuVisual), sound);
  device.SetDefaultGroup(sound);
  device.SetGroupDb(bus, C::kMusicTrimDb);
  const float musicLevel = SetLevel(device, C::kMusicVolume, StoredSlider(C::kMusicVolume, C::kDefaultMusicVolume));
  const float soundLevel = SetLevel(device, C::kSoundVolume, StoredSlider(C::kSoundVolume, C::kDefaultSoundVolume));
  log::Info("sound: music volume {:.2f}, sound volume {:.2f}", musicLevel, soundLevel);
}

float ClampSlider(float value, float fallback) {
  // Tested first because comparisons with NaN are false, so std::clamp would hand it back
  // unchanged. `fallback` itself must be a number.
  if (std::isnan(value)) return std::clamp(fallback, kLowestSlider, 1.0f);
  return std::clamp(value, kLowestSlider, 1.0f);
}

// The clamp keeps 0 away from log10, which would give minus infinity. A slider at 0.5 gives about
// -6 dB.
float SliderDb(float value) { return 20.0f * std::log10(ClampSlider(value, 1.0f)); }

float StoredSlider(std::string_view key, float fallback) {
  PersistentStore& store = PersistentStore::Current();
  const store::PrefValue* stored = store.Find(key);
  if (!stored && key == SoundAndMusicController::kMusicVolume && !PersistenData::Music()) {
    // A profile from before the sliders, with the music switched off: it stays off.
    log::Info("sound: the music was switched off (\"Music\" 0); its slider starts at the bottom");
    return kLowestSlider;
  }
  if (const float* f = stored ? std::get_if<float>(stored) : nullptr; f && std::isnan(*f)) {
    const float repaired = ClampSlider(fallback, 1.0f);
    log::Warn("sound: the stored volume '{}' is not a number; it is set back to {}", key, repaired);
    store.SetFloat(key, repaired);
    return repaired;
  }
  const float def = ClampSlider(fallback, 1.0f);
  return stored::ReadFloat(stored::Range{key, kLowestSlider, 1, def}, key);
}

void KeepMusicSwitch(float musicSlider) {
  // Clamped before comparing, so 0 or a negative slider counts as the bottom and stores 0, while
  // 0.05 stores 1.
  PersistentStore::Current().SetInt("Music", ClampSlider(musicSlider, 1.0f) > kLowestSlider ? 1 : 0);
}

float MusicSwitched(AudioDevice* device, bool on, float onValue) {
  using C = SoundAndMusicController;
  float v = StoredSlider(C::kMusicVolume, C::kDefaultMusicVolume);
  // Off overwrites the level: a slider at 0.4 goes to 0.0001, and the next "on" finds the bottom
  // and takes `onValue`. "On" with the slider still at 0.4 leaves it there.
  if (!on) v = kLowestSlider;
  else if (v <= kLowestSlider) v = ClampSlider(onValue, 1.0f);
  PersistentStore::Current().SetFloat(C::kMusicVolume, v);
  if (device) SetLevel(*device, C::kMusicVolume, v);
  return v;
}

float SetLevel(AudioDevice& device, std::string_view group, float value) {
  if (std::isnan(value)) log::Warn("sound: level of '{}' is not a number; 1 is used", group);
  const float v = ClampSlider(value, 1.0f);
  GroupId g = device.FindGroup(group);
  if (!g.IsValid()) {
    log::Warn("sound: no mixer group '{}'; made one", group);
    g = device.CreateGroup(std::string(group));
  }
  device.SetGroupDb(g, SliderDb(v));
  return v;
}

}  // namespace rb::soundmixer
