/*
 * Picks one of the object's audio sources at random and plays it at a random pitch.
 */
#include "stickman/PlayRandomSound.h"

#include <vector>

#include "core/Random.h"
#include "engine/runtime/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace rb {

void PlayRandomSound::OnStart() {
  if (playOnStart) PlaySound();
}

void PlayRandomSound::PlaySound() {
  std::vector<AudioSource*> sources;
  gameObject().GetComponents<AudioSource>(sources);
  // Counts requests, including those on an object without any source.
  ++plays_;
  if (sources.empty()) return;
  Random& r = Random::Cosmetic();
  AudioSource* s = sources[r.Range(0, static_cast<int>(sources.size()))];
  s->pitch = r.Range(pitchLow, pitchHigh);
  s->ignoreListenerPause = ignoreAudioPause;
  // A disabled source is switched on before it is played.
  if (!s->enabled()) s->SetEnabled(true);
  s->Play();
}

}  // namespace rb
