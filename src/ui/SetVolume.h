// The game's side of a volume slider: on first running it moves the slider to the value
// stored under its mixer parameter, and every change sets that parameter to
// 20 × log10(value) decibels and stores the value. The slider widget binds later: it gives
// `moveSlider` (move without raising its change event) and calls SetLevel from its change
// event, so this component knows nothing of the widget toolkit.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace rb {

class SetVolume : public Component {
 public:
  // The exposed mixer parameter ("MusicVolume", "SoundVolume") and the profile key alike.
  std::string mixerParameterName;
  float defaultValue = 1.0f;
  std::function<void(float)> moveSlider;

  // v = clamp(sliderValue, 0.0001, 1); the parameter to 20 × log10(v) dB; v stored. A value
  // that is not a number is logged and changes nothing.
  void SetLevel(float sliderValue);
  // The value the slider shows (what was last set or read).
  float value() const { return value_; }

 protected:
  void OnStart() override;

 private:
  float value_ = 1.0f;
};

}  // namespace rb
