// A sound player on a scene object: a clip by name, volume, pitch, loop and mixer group.
#pragma once

#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/scene/Component.h"

namespace rb {

class AudioSource : public Component {
 public:
  std::string clip;
  std::string mixerGroup;  // empty: no group
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool ignoreListenerPause = false;

  void Play();
  void Stop();
  bool isPlaying() const;
  // How many times Play started a sound (headless checks and tests).
  int playCount() const { return plays_; }

 protected:
  void OnStart() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  VoiceId voice_;
  int plays_ = 0;
  float appliedVolume_ = -1;
};

}  // namespace rb
