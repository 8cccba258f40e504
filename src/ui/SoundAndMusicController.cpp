#include "ui/SoundAndMusicController.h"

#include "engine/audio/AudioDevice.h"
#include "engine/runtime/Services.h"

namespace rb {

void SoundAndMusicController::Play(const std::string& clip, float volume) {
  ++plays_;
  AudioDevice* dev = Services::Get().audio;
  if (!dev) return;
  ClipId c = dev->FindClip(clip);
  if (!c.IsValid()) return;
  PlayParams p;
  p.volume = volume;
  dev->Play(c, p);
}

}  // namespace rb
