/*
 * Plays named clips on numbered voices, through SDL_mixer when a device is open and otherwise by
 * counting down each voice's length, so callers see sounds start and end either way. Clips come in
 * whole, silent, or pending from a worker thread, and Update takes finished batches in. Play picks
 * a slot, gets the clip resampled for its pitch from the chunk cache and starts the mixer channel
 * of the same number. Finish is the one way a voice ends: it halts the channel, hands the chunk
 * back and frees the slot. Volume is the voice's own times its group's gain, worked out afresh
 * when either changes.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "core/Log.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/PitchCache.h"
#include "engine/audio/Resample.h"

namespace rb {

namespace {
// SDL_mixer is one global mixer; only one device may drive it.
bool gMixerTaken = false;
// 32 MiB, the size given to the cache of resampled chunks.
constexpr size_t kChunkCacheBytes = 32u << 20;
constexpr int kFirstChannels = 16;
constexpr double kEndSlack = 1e-5;  // float frame times summed up fall a hair short of a clip's length

// The pitch is later a divisor for the voice's length, so zero, negative and non-finite values are
// replaced by 1. Others are limited to 0.1 to 10: a pitch of 20 plays at 10.
float SanePitch(float pitch) {
  if (!std::isfinite(pitch) || pitch <= 0) {
    log::Warn("audio: pitch {} cannot be played; played at 1", pitch);
    return 1.0f;
  }
  return std::clamp(pitch, 0.1f, 10.0f);
}

// No upper limit here, because a quiet group can bring a loud voice back into range: volume 2 in a
// group with gain 0.25 plays at 0.5. ApplyVolume caps the product.
float SaneVolume(float volume) {
  if (!std::isfinite(volume)) {
    log::Warn("audio: volume {} is not a number; played at 1", volume);
    return 1.0f;
  }
  return std::max(volume, 0.0f);
}
}  // namespace

// A ClipId is an index into clips_. Clips are emptied or refilled in place and not removed, so an
// id stays good for the life of the device.
struct AudioDevice::Clip {
  std::string name;
  std::vector<float> samples;  // empty for a silent or unloaded clip
  int sampleRate = 0;
  double seconds = 0;
  std::vector<int16_t> ready;  // the device's frames at pitch 1, made elsewhere, until first played
  bool pending = false;  // its samples are being made on a worker thread
};

// A voice's index in voices_ is also its mixer channel number, so the two must keep the same
// count.
struct AudioDevice::Voice {
  // Changes with each sound started in the slot, so an old VoiceId no longer matches once the slot
  // is used again.
  uint32_t generation = 0;
  bool active = false;
  int32_t clip = -1;
  PlayParams params;
  double remaining = 0;  // silent mode: seconds left at this pitch
  // Belongs to the cache. It is held from Acquire in Play until Release in Finish, and is null in
  // silent mode.
  audio::PitchCache::Entry* chunk = nullptr;
};

struct AudioDevice::Mixer {
  const audio::MixerLibrary& mix;
  audio::PitchCache cache;
  explicit Mixer(const audio::MixerLibrary& m)
      : mix(m), cache(kChunkCacheBytes, [free = m.FreeChunk](void* h) { free(static_cast<Mix_Chunk*>(h)); }) {}
};

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() { Close(); }

// False means the device runs silent, not that it cannot be used: clips and voices work as before,
// only unheard. Whatever was open is closed first.
bool AudioDevice::Open(bool silent) {
  Close();
  if (silent) return false;
  if (gMixerTaken) {
    log::Warn("audio: another audio device already owns the mixer; this one runs silent");
    return false;
  }
  const audio::MixerLibrary* mix = audio::LoadMixerLibrary();
  if (!mix) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    log::Warn("audio: no sound device ({}); running silent", SDL_GetError());
    return false;
  }
  if (mix->OpenAudio(kOutputRate, AUDIO_S16SYS, 2, 1024) < 0) {
    log::Warn("audio: could not open the sound device ({}); running silent", SDL_GetError());
    // Undoes the SDL_InitSubSystem above, which Close would not do since no mixer_ exists yet.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int freq = kOutputRate, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  // The device may have opened with another rate or channel count than asked for. Clips are
  // resampled to what it reports, or they would play at the wrong speed.
  mix->QuerySpec(&freq, &format, &channels);
  outputRate_ = freq > 0 ? freq : kOutputRate;
  outputChannels_ = std::max(channels, 1);
  // Never fewer channels than there are voices already. Passing -1 changes nothing and returns the
  // real count, and voices_ is sized to that.
  mix->AllocateChannels(std::max<int>(kFirstChannels, static_cast<int>(voices_.size())));
  voices_.resize(static_cast<size_t>(mix->AllocateChannels(-1)));
  // SDL_mixer marks a paused channel with the tick count of the pause, so a pause in the
  // first millisecond after SDL started (tick 0) would not hold. Wait that millisecond out.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  mixer_ = std::make_unique<Mixer>(*mix);
  gMixerTaken = true;
  silent_ = false;
  log::Info("audio: sound device open at {} Hz, {} channels", outputRate_, outputChannels_);
  return true;
}

void AudioDevice::Close() {
  // Blocks until the workers are done. This comes before the output format is reset below, because
  // AddClip checks ready frames against the current rate and channel count.
  TakeInPending(true);
  StopAll();
  if (mixer_) {
    const audio::MixerLibrary& mix = mixer_->mix;
    // Channels are silent before their chunks are freed, and the chunks are freed before the audio
    // is closed.
    mix.HaltChannel(-1);
    mixer_->cache.Clear();  // frees the chunks while the mixer still exists
    mixer_.reset();
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gMixerTaken = false;
  }
  silent_ = true;
  outputRate_ = kOutputRate;
  outputChannels_ = 2;
}

ClipId AudioDevice::AddClip(std::string name, std::vector<float> monoSamples, int sampleRate) {
  if (name.empty()) {
    log::Error("audio: a clip without a name was not added");
    return {};
  }
  if (monoSamples.empty() || sampleRate < 1000 || sampleRate > 384000) {
    log::Error("audio: clip '{}' has {} samples at {} Hz; not added", name, monoSamples.size(), sampleRate);
    return {};
  }
  int bad = 0;
  for (float& s : monoSamples) {
    // NaN and infinities become silence; finite values beyond full scale are cut, so 1.7 becomes
    // 1.
    if (!std::isfinite(s)) { s = 0.0f; ++bad; }
    s = std::clamp(s, -1.0f, 1.0f);
  }
  if (bad > 0) log::Warn("audio: clip '{}' had {} samples that were not numbers; silenced them", name, bad);

  const double seconds = static_cast<double>(monoSamples.size()) / sampleRate;
  // A known name keeps its id and gets the new samples. Ready frames and cached chunks made from
  // the old ones are dropped, or the old sound would go on being played. Clearing pending makes a
  // worker's later result for this clip be ignored.
  if (ClipId existing = FindClip(name); existing.IsValid()) {
    Clip& c = clips_[existing.index];
    c.samples = std::move(monoSamples);
    c.sampleRate = sampleRate;
    c.seconds = seconds;
    c.ready.clear();
    c.pending = false;
    if (mixer_) mixer_->cache.DropClip(existing.index);
    return existing;
  }
  clips_.push_back({std::move(name), std::move(monoSamples), sampleRate, seconds, {}, false});
  return {static_cast<int32_t>(clips_.size() - 1)};
}

ClipId AudioDevice::AddClip(std::string name, std::vector<float> monoSamples, int sampleRate,
                            std::vector<int16_t> readyFrames) {
  // Worked out before the samples are moved away on the next call. ready holds one value per
  // channel, so 48000 stereo frames are 96000 values.
  const size_t expected =
      audio::ResampledFrames(monoSamples.size(), sampleRate, 1.0f, outputRate_) * static_cast<size_t>(outputChannels_);
  const ClipId id = AddClip(std::move(name), std::move(monoSamples), sampleRate);
  if (!id.IsValid()) return id;
  if (readyFrames.size() == expected) {
    clips_[id.index].ready = std::move(readyFrames);
  } else {
    log::Warn("audio: clip '{}' came with {} ready samples for {}; they are made again when played",
              clips_[id.index].name, readyFrames.size(), expected);
  }
  return id;
}

ClipId AudioDevice::AddSilentClip(std::string name, float seconds) {
  if (name.empty() || !std::isfinite(seconds) || seconds <= 0) {
    log::Error("audio: silent clip '{}' of {} s was not added", name, seconds);
    return {};
  }
  // An existing clip of this name is reused and turned silent: UnloadClip drops its samples, then
  // the new length is set.
  ClipId id = FindClip(name);
  if (!id.IsValid()) {
    clips_.push_back({std::move(name), {}, kOutputRate, 0, {}, false});
    id = {static_cast<int32_t>(clips_.size() - 1)};
  }
  UnloadClip(id);
  clips_[id.index].seconds = seconds;
  return id;
}

// The lengths are known at once, so ClipDuration answers before the samples exist. The worker's
// list must be in the order of the names, since results are matched by position.
std::vector<ClipId> AudioDevice::AddPendingClips(std::vector<std::pair<std::string, float>> namesAndSeconds,
                                                 std::future<std::vector<PreparedClip>> samples) {
  std::vector<ClipId> ids;
  PendingBatch batch;
  for (auto& [name, seconds] : namesAndSeconds) {
    const ClipId id = AddSilentClip(std::move(name), seconds);
    ids.push_back(id);
    batch.clips.push_back(id.index);  // an invalid one keeps its place in the worker's list
    if (id.IsValid()) clips_[id.index].pending = true;
  }
  batch.samples = std::move(samples);
  if (batch.samples.valid()) pending_.push_back(std::move(batch));
  return ids;
}

size_t AudioDevice::PendingClipCount() const {
  size_t n = 0;
  for (const Clip& c : clips_) n += c.pending;
  return n;
}

void AudioDevice::TakeInPending(bool wait) {
  for (size_t b = 0; b < pending_.size();) {
    PendingBatch& batch = pending_[b];
    // A wait of zero seconds only asks whether the batch is done, so Update does not stall on a
    // slow worker.
    if (!wait && batch.samples.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++b;
      continue;
    }
    std::vector<PreparedClip> made;
    try {
      // get() rethrows what the worker threw. made then stays empty, and the loop below only
      // clears the pending flags.
      made = batch.samples.get();
    } catch (const std::exception& e) {
      log::Error("audio: making {} clips failed ({}); they stay silent", batch.clips.size(), e.what());
    }
    for (size_t i = 0; i < batch.clips.size(); ++i) {
      const int32_t index = batch.clips[i];
      // Skips names that were refused and clips that were given samples by someone else since the
      // batch was started.
      if (index < 0 || static_cast<size_t>(index) >= clips_.size() || !clips_[index].pending) continue;
      clips_[index].pending = false;  // a clip given other samples meanwhile keeps them
      // A worker that returned fewer clips than asked for leaves the rest silent.
      if (i >= made.size()) continue;
      PreparedClip& p = made[i];
      if (p.mono.empty()) continue;
      if (p.frames.empty()) {
        // The name is copied into the parameter and found again by AddClip, so the samples land in
        // this same clip and clips_ does not grow.
        AddClip(clips_[index].name, std::move(p.mono), p.sampleRate);
      } else {
        AddClip(clips_[index].name, std::move(p.mono), p.sampleRate, std::move(p.frames));
      }
    }
    // Erasing moves the next batch to position b, which is why b is not advanced here.
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(b));
  }
}

void AudioDevice::UnloadClip(ClipId clip) {
  if (!clip.IsValid() || static_cast<size_t>(clip.index) >= clips_.size()) return;
  // Swapping with an empty vector gives the memory back, which clear() would not. The clip keeps
  // its name and length.
  std::vector<float>().swap(clips_[clip.index].samples);
  std::vector<int16_t>().swap(clips_[clip.index].ready);
  if (mixer_) mixer_->cache.DropClip(clip.index);
}

bool AudioDevice::HasSamples(ClipId clip) const {
  return clip.IsValid() && static_cast<size_t>(clip.index) < clips_.size() && !clips_[clip.index].samples.empty();
}

ClipId AudioDevice::FindClip(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name == name) return {static_cast<int32_t>(i)};
  }
  return {};
}

size_t AudioDevice::ClipCount() const { return clips_.size(); }

float AudioDevice::ClipDuration(ClipId clip) const {
  if (!clip.IsValid() || static_cast<size_t>(clip.index) >= clips_.size()) return 0.0f;
  return static_cast<float>(clips_[clip.index].seconds);
}

bool AudioDevice::Held(const Voice& v) const { return pausedBy_ != 0 && !v.params.ignorePause; }

// SDL_mixer counts a paused channel as playing, so a paused voice is not mistaken for one that has
// ended.
bool AudioDevice::ChannelBusy(int slot) const { return mixer_ && mixer_->mix.Playing(slot) != 0; }

// Returns the first free slot, or -1 when there is none. It can resize voices_, so a Voice
// reference taken before the call must not be used after it.
int AudioDevice::FreeSlot() {
  for (size_t i = 0; i < voices_.size(); ++i) {
    const int slot = static_cast<int>(i);
    if (voices_[i].active && mixer_ && !ChannelBusy(slot)) Finish(slot);  // ended, not yet collected
    if (!voices_[i].active && !ChannelBusy(slot)) return slot;
  }
  if (voices_.size() >= static_cast<size_t>(kMaxVoices)) return -1;
  const int first = static_cast<int>(voices_.size());
  // Doubles the count up to kMaxVoices, starting from 16: 0 becomes 16, and 16 becomes 32.
  const int grown = std::min(kMaxVoices, std::max(kFirstChannels, first * 2));
  if (mixer_ && mixer_->mix.AllocateChannels(grown) != grown) log::Warn("audio: could not grow to {} mixing channels", grown);
  // Sized by what the mixer really has. If it did not grow, first lies outside and the caller gets
  // -1.
  voices_.resize(static_cast<size_t>(mixer_ ? mixer_->mix.AllocateChannels(-1) : grown));
  return first < static_cast<int>(voices_.size()) ? first : -1;
}

VoiceId AudioDevice::Play(ClipId clip, const PlayParams& params) {
  if (!clip.IsValid() || static_cast<size_t>(clip.index) >= clips_.size()) return {};
  // Only an open mixer needs samples. In silent mode an empty clip still gets a voice that lasts
  // for the clip's length.
  if (mixer_ && clips_[clip.index].samples.empty()) {
    // A clip still being made is simply not heard yet; one with no samples at all is a fault.
    if (!clips_[clip.index].pending) log::Warn("audio: clip '{}' has no samples to play", clips_[clip.index].name);
    return {};
  }
  PlayParams p = params;
  p.pitch = SanePitch(p.pitch);
  p.volume = SaneVolume(p.volume);
  const int slot = FreeSlot();
  if (slot < 0) {
    // Warns once for each stretch of full voices; the next sound that finds a slot arms the
    // warning again.
    if (!warnedFull_) log::Warn("audio: all {} voices are busy; dropping new sounds", kMaxVoices);
    warnedFull_ = true;
    return {};
  }
  warnedFull_ = false;

  // The cache key rounds the pitch; the silent length uses the same rounded pitch so both
  // modes agree on when a voice ends.
  const float pitch = static_cast<float>(audio::PitchCache::PitchPercent(p.pitch)) / 100.0f;
  Voice& v = voices_[slot];
  // Zero is skipped when the counter wraps, so no started voice carries generation 0.
  v.generation = nextGeneration_++;
  if (nextGeneration_ == 0) nextGeneration_ = 1;
  v.active = true;
  v.clip = clip.index;
  v.params = p;
  // A 2 s clip at pitch 1.25 lasts 1.6 s.
  v.remaining = ClipDuration(clip) / pitch;
  v.chunk = nullptr;
  const VoiceId id{static_cast<uint32_t>(slot), v.generation};
  if (!mixer_) return id;

  Clip& c = clips_[clip.index];
  // The function runs when the cache needs the samples made. Ready frames fit only pitch 1 and are
  // moved out, so if the chunk is made again later it is resampled.
  v.chunk = mixer_->cache.Acquire(clip.index, pitch, [&] {
    if (audio::PitchCache::PitchPercent(pitch) == 100 && !c.ready.empty()) return std::move(c.ready);
    return audio::ResampleToS16(c.samples, c.sampleRate, pitch, outputRate_, outputChannels_);
  });
  // Made once for each cached chunk. QuickLoad_RAW does not copy the samples, so pcm must stay in
  // place as long as the handle exists.
  if (!v.chunk->handle) {
    v.chunk->handle = mixer_->mix.QuickLoad_RAW(reinterpret_cast<Uint8*>(v.chunk->pcm.data()),
                                        static_cast<Uint32>(v.chunk->pcm.size() * sizeof(int16_t)));
  }
  // Set before the channel starts, because a channel keeps the volume of the sound it played last.
  ApplyVolume(slot);
  // -1 loops without end and 0 plays once; the last -1 sets no time limit.
  if (!v.chunk->handle || mixer_->mix.PlayChannelTimed(slot, static_cast<Mix_Chunk*>(v.chunk->handle), p.loop ? -1 : 0, -1) < 0) {
    log::Warn("audio: could not play clip '{}' ({})", c.name, SDL_GetError());
    Finish(slot);
    return {};
  }
  // A sound started during a pause is held at once and begins when the pause ends.
  if (Held(v)) mixer_->mix.Pause(slot);
  return id;
}

AudioDevice::Voice* AudioDevice::Find(VoiceId id) {
  if (!id.IsValid() || id.slot >= voices_.size()) return nullptr;
  Voice& v = voices_[id.slot];
  // Null for an id whose sound has ended or whose slot now plays another, so calls with an old id
  // do nothing.
  return v.active && v.generation == id.generation ? &v : nullptr;
}

const AudioDevice::Voice* AudioDevice::Find(VoiceId id) const {
  return const_cast<AudioDevice*>(this)->Find(id);
}

void AudioDevice::Finish(int slot) {
  Voice& v = voices_[slot];
  if (mixer_) {
    // Halted first, since the mixer reads the chunk until then and the cache may free it once
    // released.
    mixer_->mix.HaltChannel(slot);
    mixer_->cache.Release(v.chunk);
  }
  v.chunk = nullptr;
  v.active = false;
}

void AudioDevice::Stop(VoiceId voice) {
  if (Find(voice)) Finish(static_cast<int>(voice.slot));
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
  if (!Find(voice)) return false;
  // A sound that has run out reports false at once, even before Update has collected its voice.
  return !mixer_ || mixer_->mix.Playing(static_cast<int>(voice.slot)) != 0;
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
  Voice* v = Find(voice);
  if (!v) return;
  v->params.volume = SaneVolume(volume);
  ApplyVolume(static_cast<int>(voice.slot));
}

// The default group is looked up on each use and not stored in the voice, so changing it also
// reaches voices already playing.
GroupId AudioDevice::GroupOf(const Voice& v) const { return v.params.group.IsValid() ? v.params.group : defaultGroup_; }

float AudioDevice::GainOf(const Voice& v) const { return v.params.volume * groups_.Gain(GroupOf(v)); }

float AudioDevice::VoiceGain(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? GainOf(*v) : 0.0f;
}

void AudioDevice::ApplyVolume(int slot) {
  if (!mixer_) return;
  // Gains above 1 (groups boosted above 0 dB) cannot be louder than the chunk itself.
  const float gain = std::clamp(GainOf(voices_[slot]), 0.0f, 1.0f);
  // MIX_MAX_VOLUME is 128, so a gain of 0.5 becomes 64.
  mixer_->mix.Volume(slot, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

// Each holder has its own bit. If two have paused and one lets go, pausedBy_ is still not zero and
// the sound stays paused.
void AudioDevice::PauseAll(bool paused, PauseHolder holder) {
  const bool was = pausedBy_ != 0;
  if (paused) pausedBy_ |= static_cast<uint8_t>(holder);
  else pausedBy_ &= static_cast<uint8_t>(~static_cast<uint8_t>(holder));
  paused = pausedBy_ != 0;
  // paused now means the combined state. The channels are touched only when that changes, not when
  // a second holder joins or leaves.
  if (paused == was || !mixer_) return;
  for (size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    if (!v.active || v.params.ignorePause) continue;
    if (paused) mixer_->mix.Pause(static_cast<int>(i));
    else mixer_->mix.Resume(static_cast<int>(i));
  }
}

void AudioDevice::StopAll() {
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].active) Finish(static_cast<int>(i));
  }
}

void AudioDevice::Update(float realDt) {
  if (!pending_.empty()) TakeInPending(false);
  const double dt = realDt > 0 ? realDt : 0.0;  // also drops NaN
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.active) continue;
    const int slot = static_cast<int>(i);
    // With a mixer the channel itself tells when a sound is over; the countdown below serves
    // silent mode only.
    if (mixer_) {
      if (!ChannelBusy(slot)) Finish(slot);
      continue;
    }
    // Held voices keep their remaining time, and looping ones last until they are stopped.
    if (Held(v) || v.params.loop) continue;
    v.remaining -= dt;
    if (v.remaining <= kEndSlack) Finish(slot);
  }
}

int AudioDevice::ActiveVoiceCount() const {
  int n = 0;
  for (size_t i = 0; i < voices_.size(); ++i) {
    // Leaves out voices whose channel has ended but which Update has not collected yet.
    if (voices_[i].active && (!mixer_ || ChannelBusy(static_cast<int>(i)))) ++n;
  }
  return n;
}

GroupId AudioDevice::CreateGroup(std::string name, GroupId parent) { return groups_.Create(std::move(name), parent); }

void AudioDevice::SetGroupDb(GroupId group, float db) {
  if (!groups_.SetDb(group, db) || !mixer_) return;
  for (size_t i = 0; i < voices_.size(); ++i) {
    // Groups nested inside the changed one are affected too, so their voices are updated as well.
    // Silent mode needs none of this, since VoiceGain works the gain out when asked.
    if (voices_[i].active && groups_.IsWithin(GroupOf(voices_[i]), group)) ApplyVolume(static_cast<int>(i));
  }
}

void AudioDevice::SetDefaultGroup(GroupId group) {
  defaultGroup_ = group;
  for (size_t i = 0; i < voices_.size(); ++i) {
    // Voices with a group of their own do not depend on the default and are left alone.
    if (voices_[i].active && !voices_[i].params.group.IsValid()) ApplyVolume(static_cast<int>(i));
  }
}

size_t AudioDevice::CachedChunkBytes() const { return mixer_ ? mixer_->cache.Bytes() : 0; }

}  // namespace rb
