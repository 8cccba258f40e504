/*
 * Start-up and later slider moves both end in SetLevel, which checks the value, applies it and
 * stores it.
 */
#include "ui/SetVolume.h"

#include <cmath>

#include "core/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/runtime/Services.h"
#include "engine/store/PersistentStore.h"
#include "ui/SoundAndMusicController.h"
#include "ui/SoundMixer.h"

namespace rb {

void SetVolume::OnStart() {
  value_ = soundmixer::StoredSlider(mixerParameterName, defaultValue);
  if (moveSlider) moveSlider(value_);
  SetLevel(value_);
}

void SetVolume::SetLevel(float sliderValue) {
  if (mixerParameterName.empty()) {
    log::Error("SetVolume on '{}' has no mixer parameter; the slider does nothing", gameObject().name);
    return;
  }
  if (std::isnan(sliderValue)) {
    log::Warn("SetVolume '{}': the slider gave a value that is not a number; ignored", mixerParameterName);
    return;
  }
  // A slider at 0 becomes 0.0001, so the logarithm stays finite: 20 × log10(0.0001) = -80 dB.
  value_ = soundmixer::ClampSlider(sliderValue, defaultValue);
  // With no audio device the level is still stored, and the next start reads it back.
  if (AudioDevice* dev = Services::Get().audio) soundmixer::SetLevel(*dev, mixerParameterName, value_);
  PersistentStore::Current().SetFloat(mixerParameterName, value_);
  if (mixerParameterName == SoundAndMusicController::kMusicVolume) soundmixer::KeepMusicSwitch(value_);
}

}  // namespace rb
