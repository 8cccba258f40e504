// The game's sound output: clips, voices and mixer groups over SDL2_mixer.
//
// A device that is not opened, opened silent, or whose sound card could not be opened runs
// silent: every operation keeps working (voices are tracked and end after their clip's
// length as Update is called) but nothing is heard. Headless runs, tests and CI use it.
// Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/MixerGroups.h"

namespace rb {

// A clip's samples made away from the main thread: the mono samples and, optionally, the same
// already in the device's frames at pitch 1 (see AddClip).
struct PreparedClip {
  std::vector<float> mono;
  int sampleRate = 0;
  std::vector<int16_t> frames;
};

class AudioDevice {
 public:
  static constexpr int kOutputRate = 44100;
  static constexpr int kMaxVoices = 256;

  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Returns true when sound is really output. Opening a real device when it cannot be had
  // (no sound card, or another AudioDevice already owns the mixer) logs one line and runs
  // silent. Voices already playing are stopped.
  bool Open(bool silent);
  void Close();
  bool IsSilent() const { return silent_; }
  // Frames per second of the output (the device's when open, else kOutputRate).
  int OutputRate() const { return outputRate_; }
  int OutputChannels() const { return outputChannels_; }

  // Adds a mono clip; samples are clamped to ±1 and NaNs become 0 (with a log line). A name
  // that exists already gets the new samples (voices playing the old ones finish them).
  // Empty name, no samples or a bad rate are logged and give an invalid id.
  ClipId AddClip(std::string name, std::vector<float> monoSamples, int sampleRate);
  // The same, with the clip already converted to the device's frames at pitch 1 (see
  // OutputRate, OutputChannels; audio::ResampleToS16), made off the main thread so that the
  // first Play does not convert a long clip in the middle of a frame. Frames of the wrong size
  // are logged and dropped (the clip is converted when played, as usual).
  ClipId AddClip(std::string name, std::vector<float> monoSamples, int sampleRate, std::vector<int16_t> readyFrames);
  // A clip that keeps only its name and length: what a silent device needs of a sound, at no
  // cost in memory or time. A real device refuses to play it (with a log line).
  ClipId AddSilentClip(std::string name, float seconds);
  // Clips whose samples a worker thread is making, one per name (with its length in seconds),
  // in the order the worker's result lists them. Each has its name and length at once; until
  // its samples arrive (Update takes them in) playing it quietly plays nothing. Close waits for
  // the worker.
  std::vector<ClipId> AddPendingClips(std::vector<std::pair<std::string, float>> namesAndSeconds,
                                      std::future<std::vector<PreparedClip>> samples);
  // Clips still waiting for their samples.
  size_t PendingClipCount() const;
  // Frees a clip's samples; the clip keeps its name and id but plays no more until AddClip
  // gives it samples again. Voices playing it finish what they have.
  void UnloadClip(ClipId clip);
  // False for a silent clip, an unloaded one or an invalid id.
  bool HasSamples(ClipId clip) const;
  ClipId FindClip(std::string_view name) const;
  // Seconds at pitch 1; 0 for an invalid id.
  float ClipDuration(ClipId clip) const;
  size_t ClipCount() const;

  // Invalid for an invalid clip or when every voice is busy. A voice started while the
  // device is paused starts paused unless it ignores the pause. Pitch is clamped to
  // [0.1, 10]; a pitch of 0 or less, or a non-finite pitch or volume, is logged and taken
  // as 1.
  VoiceId Play(ClipId clip, const PlayParams& params = {});
  void Stop(VoiceId voice);
  // True from Play until the voice ends or is stopped; a paused voice is still playing.
  bool IsPlaying(VoiceId voice) const;
  void SetVolume(VoiceId voice, float volume);
  // The voice's linear gain: its volume times its group chain (0 for a stale id).
  float VoiceGain(VoiceId voice) const;
  // Who holds the sound paused: the window (minimised, in the background) and the game (its
  // pause screen) pause and resume independently, and voices play again only once neither
  // holds them.
  enum class PauseHolder : uint8_t { Window = 1, Game = 2 };
  void PauseAll(bool paused, PauseHolder holder = PauseHolder::Window);
  bool IsPaused() const { return pausedBy_ != 0; }
  bool IsPausedBy(PauseHolder holder) const { return (pausedBy_ & static_cast<uint8_t>(holder)) != 0; }
  void StopAll();
  // Advances silent voices by real seconds and frees the voices that ended.
  void Update(float realDt);
  int ActiveVoiceCount() const;

  // Mixer groups with one exposed decibel parameter each; see MixerGroups.
  GroupId CreateGroup(std::string name, GroupId parent = {});
  GroupId FindGroup(std::string_view name) const { return groups_.Find(name); }
  // Takes effect on the voices already playing.
  void SetGroupDb(GroupId group, float db);
  // The group of every voice played without one (the game's sound effects); invalid: none.
  void SetDefaultGroup(GroupId group);
  GroupId DefaultGroup() const { return defaultGroup_; }
  float GetGroupDb(GroupId group) const { return groups_.GetDb(group); }
  const MixerGroups& Groups() const { return groups_; }

  // Resampled chunks currently cached (for memory checks).
  size_t CachedChunkBytes() const;

 private:
  struct Clip;
  struct Voice;
  struct Mixer;  // what only a really opened device has (SDL state, chunk cache)

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  bool Held(const Voice& v) const;
  float GainOf(const Voice& v) const;
  void ApplyVolume(int slot);
  void Finish(int slot);
  bool ChannelBusy(int slot) const;
  GroupId GroupOf(const Voice& v) const;
  int FreeSlot();

  struct PendingBatch {
    std::vector<int32_t> clips;
    std::future<std::vector<PreparedClip>> samples;
  };
  void TakeInPending(bool wait);

  std::vector<Clip> clips_;
  std::vector<PendingBatch> pending_;
  std::vector<Voice> voices_;  // index = mixer channel
  MixerGroups groups_;
  std::unique_ptr<Mixer> mixer_;
  bool silent_ = true;
  uint8_t pausedBy_ = 0;  // PauseHolder bits
  GroupId defaultGroup_;
  int outputRate_ = kOutputRate;
  int outputChannels_ = 2;
  uint32_t nextGeneration_ = 1;
  bool warnedFull_ = false;
};

}  // namespace rb
