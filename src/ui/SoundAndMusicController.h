// The scene's sound controller: the menu theme and the in-game tracks, the button click
// (with its vibration), the countdown, "Fight!" and the three whooshes of the arena change;
// the mixer groups of music and sound at the levels the volume sliders stored, the menu
// fight's group, the music ducked under the countdown, and the pause of the game's sound.
//
// The mixer groups, each with one exposed decibel parameter of its own name:
//   MusicVolume   the music slider's level          (stored under the same name)
//     MusicBus    every track: kept under the effects, ducked under the countdown
//   SoundVolume   the sound slider's level; every sound played without a group of its own
//     MenuVisual  the fight behind the main menu (SetMenuVisualGroup)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "engine/audio/AudioTypes.h"
#include "engine/scene/Singleton.h"

namespace rb {

class AudioDevice;
class AudioSource;
class PlayRandomSound;

class SoundAndMusicController : public Singleton<SoundAndMusicController> {
 public:
  static constexpr std::string_view kMusicVolume = "MusicVolume";
  static constexpr std::string_view kSoundVolume = "SoundVolume";
  static constexpr std::string_view kMusicBus = "MusicBus";
  static constexpr std::string_view kMenuVisual = "MenuVisual";
  // Slider values when the player has never moved them.
  static constexpr float kDefaultMusicVolume = 1.0f;
  static constexpr float kDefaultSoundVolume = 1.0f;
  // The music sits this far under the effects, and this much further while the countdown speaks.
  static constexpr float kMusicTrimDb = -6.0f;
  static constexpr float kDuckDb = -9.0f;

  // Tracks of the music library. Left empty, the menu takes the library's track of role
  // "menu" and the in-game list every track of role "fight".
  std::string menu;
  std::vector<std::string> inGame;

  // Made when the controller is created, one child object each.
  AudioSource* click = nullptr;
  AudioSource* sound321 = nullptr;
  AudioSource* soundFight = nullptr;
  PlayRandomSound* wooshes05 = nullptr;
  PlayRandomSound* wooshes1 = nullptr;
  PlayRandomSound* wooshes2 = nullptr;

  // A short "peek" vibration when the setting "Vibration" is on, then the click. The click
  // sounds through the game's pause (it belongs to the screens over it).
  void PlayClick();
  // Stops the in-game track; plays the menu theme unless it already plays.
  void PlayMenuMusic();
  // Stops the menu theme, draws one of the in-game tracks and plays it, stopping any other;
  // a drawn track that already plays goes on without starting again.
  void PlayInGameMusic();
  // True while one of the in-game tracks is wanted (playing, or being made ready).
  bool IsInGameMusicOn() const;
  void StopMusic();
  void PlayWooshes05();
  void PlayWooshes1();
  void PlayWooshes2();
  // The countdown's beep and "Fight!"; both duck the music for a moment.
  void Play321();
  void PlayFight();
  // The "MenuVisual" group to 20 × log10(value) decibels (the menu fight asks 0.3 or 0.1).
  void SetMenuVisualGroup(float value);

  // The game's pause: the music and the effects hold where they are; clicks still sound.
  void Pause();
  void Resume();
  bool IsPaused() const;

  // The track wanted now ("" for none); it may still be being synthesized.
  const std::string& currentTrack() const { return current_; }
  // True once the wanted track really sounds (and while it is paused).
  bool IsMusicPlaying() const;
  VoiceId musicVoice() const { return voice_; }
  float duckDb() const { return duckDb_; }

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void PlayTrack(const std::string& name);
  void StartPendingTrack();
  void Duck();
  void FillTrackLists();
  AudioSource& AddSource(const std::string& name, const std::string& clip);
  PlayRandomSound& AddWhoosh(const std::string& name, const std::string& clip);

  EventSubscription<bool> musicSwitch_;  // the older "Music" switch moves the music's slider
  std::string current_;
  VoiceId voice_;
  bool pending_ = false;  // current_ waits for its synthesis
  float duckHold_ = 0;    // real seconds the duck still holds
  float duckDb_ = 0;
};

}  // namespace rb
