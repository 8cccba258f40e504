// The game's named sounds: countdown, fight, arena whooshes, clicks.
#pragma once

#include <string>

#include "engine/scene/Singleton.h"

namespace rb {

class SoundAndMusicController : public Singleton<SoundAndMusicController> {
 public:
  void Play321() { Play("countdown_beep"); }
  void PlayFight() { Play("fight_chord"); }
  void PlayWooshes1() { Play("woosh1"); }
  void PlayWooshes2() { Play("woosh2"); }
  void PlayClick() { Play("click"); }
  void Play(const std::string& clip, float volume = 1.0f);
  int playCount() const { return plays_; }

 private:
  int plays_ = 0;
};

}  // namespace rb
