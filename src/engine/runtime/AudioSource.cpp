/*
 * Plays one clip at a time through the shared audio device, keeping the voice it got so that later
 * calls can stop it, query it or change its volume.
 */
#include "engine/runtime/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/runtime/Services.h"

namespace rb {

void AudioSource::Play() {
  ++plays_;
  AudioDevice* dev = Services::Get().audio;
  if (!dev) return;
  // A replay cuts off the earlier sound, even when the clip is then not found.
  dev->Stop(voice_);
  ClipId c = dev->FindClip(clip);
  if (!c.IsValid()) return;
  PlayParams p;
  p.volume = volume;
  p.pitch = pitch;
  p.loop = loop;
  p.ignorePause = ignoreListenerPause;
  if (!mixerGroup.empty()) p.group = dev->FindGroup(mixerGroup);
  voice_ = dev->Play(c, p);
  appliedVolume_ = volume;
}

void AudioSource::Stop() {
  if (AudioDevice* dev = Services::Get().audio) dev->Stop(voice_);
  voice_ = {};
}

bool AudioSource::isPlaying() const {
  AudioDevice* dev = Services::Get().audio;
  return dev && dev->IsPlaying(voice_);
}

void AudioSource::OnStart() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnFrame() {
  // Only volume follows changes while playing; pitch and loop are read in Play.
  if (appliedVolume_ != volume && voice_.IsValid()) {
    if (AudioDevice* dev = Services::Get().audio) dev->SetVolume(voice_, volume);
    appliedVolume_ = volume;
  }
}

}  // namespace rb
