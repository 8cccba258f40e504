#include "ui/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/store/PersistentStore.h"
#include "ui/SoundAndMusicController.h"

namespace rb::soundmixer {

void SetUp(AudioDevice& device) {
  using C = SoundAndMusicController;
  const GroupId music = device.CreateGroup(std::string(C::kMusicVolume));
  const GroupId bus = device.CreateGroup(std::string(C::kMusicBus), music);
  const GroupId sound = device.CreateGroup(std::string(C::kSoundVolume));
  device.CreateGroup(std::string(C::kMenuVisual), sound);
  device.SetDefaultGroup(sound);
  device.SetGroupDb(bus, C::kMusicTrimDb);
  SetLevel(device, C::kMusicVolume, StoredSlider(C::kMusicVolume, C::kDefaultMusicVolume));
  SetLevel(device, C::kSoundVolume, StoredSlider(C::kSoundVolume, C::kDefaultSoundVolume));
}

float ClampSlider(float value, float fallback) {
  if (std::isnan(value)) return std::clamp(fallback, kLowestSlider, 1.0f);
  return std::clamp(value, kLowestSlider, 1.0f);
}

float SliderDb(float value) { return 20.0f * std::log10(ClampSlider(value, 1.0f)); }

float StoredSlider(std::string_view key, float fallback) {
  const float v = PersistentStore::Current().GetFloat(key, fallback);
  if (std::isnan(v)) {
    const float repaired = ClampSlider(fallback, 1.0f);
    log::Warn("sound: the stored volume '{}' is not a number; it is set back to {}", key, repaired);
    PersistentStore::Current().SetFloat(key, repaired);
    return repaired;
  }
  return ClampSlider(v, fallback);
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
