/*
 * Looks up the tree for a group, then down it for the sound players to route.
 */
#include "ui/MixerSoundGroup.h"

#include <vector>

#include "engine/runtime/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace rb {

void CheckMixerSoundGroup::OnStart() { Route(); }

void CheckMixerSoundGroup::Route() {
  const MixerSoundGroup* group = gameObject().GetComponentInParent<MixerSoundGroup>();
  // With no group above, the players and routed_ keep what they had.
  if (!group) return;
  std::vector<AudioSource*> sources;
  gameObject().GetComponentsInChildren<AudioSource>(sources, true);
  for (AudioSource* s : sources) s->mixerGroup = group->mixer;
  routed_ = static_cast<int>(sources.size());
}

}  // namespace rb
