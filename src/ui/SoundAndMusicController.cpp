/*
 * Keeps at most one music voice going and plays the scene's short sounds through child objects
 * made in OnCreate. A new track goes through PlayTrack, which stops the old voice, names the track
 * in current_ and sets pending_; StartPendingTrack then runs at once and again from OnFrame until
 * the library hands over a clip. The countdown sounds do not touch the music's level themselves:
 * they set duckHold_, and OnFrame turns it into decibels on the music bus. OnDestroyed drops the
 * subscription, the voice and the pause.
 */
#include "ui/SoundAndMusicController.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MusicLibrary.h"
#include "engine/runtime/AudioSource.h"
#include "engine/runtime/Services.h"
#include "fight/ServiceCalls.h"
#include "progression/UserData.h"
#include "stickman/PlayRandomSound.h"
#include "ui/SoundMixer.h"

namespace rb {

namespace {

constexpr float kDuckHoldSeconds = 0.45f;  // after the last beep, before the music comes back
constexpr float kDuckFallDbPerSecond = 90.0f;
// The full duck is 9 dB: at 90 dB a second the music is down in 0.1 s, well inside the 0.45 s
// hold, and at 15 dB a second it needs 0.6 s to come back.
constexpr float kDuckRiseDbPerSecond = 15.0f;

AudioDevice* Device() { return Services::Get().audio; }
MusicLibrary* Music() { return Services::Get().music; }

}  // namespace

void SoundAndMusicController::OnCreate() {
  if (AudioDevice* dev = Device()) soundmixer::SetUp(*dev);
  click = &AddSource("Click", "click");
  click->ignoreListenerPause = true;
  sound321 = &AddSource("Sound321", "countdown_beep");
  soundFight = &AddSource("SoundFight", "fight_chord");
  wooshes05 = &AddWhoosh("Wooshes05", "woosh05");
  wooshes1 = &AddWhoosh("Wooshes1", "woosh1");
  wooshes2 = &AddWhoosh("Wooshes2", "woosh2");
  // The device is looked up when the event comes, not captured here; with none, MusicSwitched
  // still moves the stored slider.
  musicSwitch_ = EventSubscription<bool>(PersistenData::OnMusicChange, [](bool on) {
    soundmixer::MusicSwitched(Device(), on, kDefaultMusicVolume);
  });
}

AudioSource& SoundAndMusicController::AddSource(const std::string& name, const std::string& clip) {
  GameObject& obj = world().CreateObject(name, &transform());
  auto& src = obj.AddComponent<AudioSource>();
  src.clip = clip;
  return src;
}

PlayRandomSound& SoundAndMusicController::AddWhoosh(const std::string& name, const std::string& clip) {
  GameObject& obj = world().CreateObject(name, &transform());
  obj.AddComponent<AudioSource>().clip = clip;
  auto& player = obj.AddComponent<PlayRandomSound>();
  player.playOnStart = false;
  player.pitchLow = 0.94f;
  player.pitchHigh = 1.06f;
  return player;
}

void SoundAndMusicController::OnDestroyed() {
  musicSwitch_.Reset();
  StopMusic();
  Resume();  // a scene that goes while paused must not leave the next one silent
}

void SoundAndMusicController::PlayClick() {
  if (UserData::Is("Vibration")) service::VibratePeek();
  if (click) click->Play();
}

// Fills only what is empty, so tracks set beforehand win. Without a library nothing changes, and
// the next request for music tries again.
void SoundAndMusicController::FillTrackLists() {
  MusicLibrary* lib = Music();
  if (!lib) return;
  if (menu.empty()) {
    const std::vector<std::string> menus = lib->TracksWithRole("menu");
    if (!menus.empty()) menu = menus.front();
  }
  if (inGame.empty()) inGame = lib->TracksWithRole("fight");
}

void SoundAndMusicController::PlayMenuMusic() {
  FillTrackLists();
  if (menu.empty()) return;
  PlayTrack(menu);
}

void SoundAndMusicController::PlayInGameMusic() {
  FillTrackLists();
  if (inGame.empty()) {
    StopMusic();
    return;
  }
  // The draw is the cosmetic one: which track plays must not change how a seeded match goes.
  PlayTrack(inGame[static_cast<size_t>(Random::Cosmetic().Range(0, static_cast<int>(inGame.size())))]);
}

bool SoundAndMusicController::IsInGameMusicOn() const {
  return !current_.empty() && std::find(inGame.begin(), inGame.end(), current_) != inGame.end();
}

void SoundAndMusicController::PlayTrack(const std::string& name) {
  // A track still waiting for its clip counts as playing; without the pending_ test a repeated
  // request would stop it and start over.
  if (name == current_ && (pending_ || IsMusicPlaying())) return;
  // Comes before the assignment because StopMusic clears current_. For the same reason `name` must
  // not refer to current_ itself: it would be empty by the next line.
  StopMusic();
  current_ = name;
  pending_ = true;
  StartPendingTrack();
}

void SoundAndMusicController::StartPendingTrack() {
  AudioDevice* dev = Device();
  MusicLibrary* lib = Music();
  if (!pending_ || !dev || !lib) return;
  // An invalid clip has two meanings: the library knows the track but has no clip yet, so pending_
  // stays set and the next frame asks again, or it does not know the name and the waiting ends.
  const ClipId clip = lib->Request(current_);
  if (!clip.IsValid()) {
    if (!lib->Find(current_)) pending_ = false;  // no such track: nothing will come
    return;
  }
  pending_ = false;
  // The voice loops, so it does not run out by itself; voice_ is what StopMusic needs to end it.
  voice_ = dev->Play(clip, {.loop = true, .group = dev->FindGroup(kMusicBus)});
}

void SoundAndMusicController::StopMusic() {
  if (AudioDevice* dev = Device()) dev->Stop(voice_);
  voice_ = {};
  current_.clear();
  pending_ = false;
}

bool SoundAndMusicController::IsMusicPlaying() const {
  AudioDevice* dev = Device();
  return dev && dev->IsPlaying(voice_);
}

void SoundAndMusicController::PlayWooshes05() {
  if (wooshes05) wooshes05->PlaySound();
}
void SoundAndMusicController::PlayWooshes1() {
  if (wooshes1) wooshes1->PlaySound();
}
void SoundAndMusicController::PlayWooshes2() {
  if (wooshes2) wooshes2->PlaySound();
}

void SoundAndMusicController::Play321() {
  Duck();
  if (sound321) sound321->Play();
}

void SoundAndMusicController::PlayFight() {
  Duck();
  if (soundFight) soundFight->Play();
}

// Sets the hold instead of adding to it: a second beep 0.3 s after the first makes the hold end
// 0.75 s after the first, not 0.9 s.
void SoundAndMusicController::Duck() { duckHold_ = kDuckHoldSeconds; }

void SoundAndMusicController::SetMenuVisualGroup(float value) {
  if (AudioDevice* dev = Device()) soundmixer::SetLevel(*dev, kMenuVisual, value);
}

void SoundAndMusicController::Pause() {
  if (AudioDevice* dev = Device()) dev->PauseAll(true, AudioDevice::PauseHolder::Game);
}

void SoundAndMusicController::Resume() {
  if (AudioDevice* dev = Device()) dev->PauseAll(false, AudioDevice::PauseHolder::Game);
}

bool SoundAndMusicController::IsPaused() const {
  AudioDevice* dev = Device();
  return dev && dev->IsPausedBy(AudioDevice::PauseHolder::Game);
}

void SoundAndMusicController::OnFrame() {
  StartPendingTrack();
  // The duck falls fast when a beep comes and swells back slowly once the countdown is over,
  // in real time: the countdown runs the same in slow motion.
  const float dt = world().time().unscaledDeltaTime();
  const float before = duckDb_;
  if (duckHold_ > 0) {
    duckHold_ -= dt;
    duckDb_ = std::max(kDuckDb, duckDb_ - kDuckFallDbPerSecond * dt);
  } else {
    duckDb_ = std::min(0.0f, duckDb_ + kDuckRiseDbPerSecond * dt);
  }
  // The device is called only when the duck has moved. The sum runs from -6 dB at rest to -15 dB
  // at full duck; until the first duck the bus keeps the trim that SetUp gave it.
  if (duckDb_ != before) {
    if (AudioDevice* dev = Device()) dev->SetGroupDb(dev->FindGroup(kMusicBus), kMusicTrimDb + duckDb_);
  }
}

}  // namespace rb
