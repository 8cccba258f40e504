// Plays one of the sound sources on its object at a random pitch, so repeats differ.
#pragma once

#include "engine/scene/Component.h"

namespace rb {

class PlayRandomSound : public Component {
 public:
  bool playOnStart = true;
  float pitchLow = 0.8f;
  float pitchHigh = 1.2f;
  bool ignoreAudioPause = false;

  void PlaySound();
  int playCount() const { return plays_; }

 protected:
  void OnStart() override;

 private:
  int plays_ = 0;
};

}  // namespace rb
