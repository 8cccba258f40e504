/*
 * Gives the component two child sound sources and plays one for each onSpent event: the coin for
 * Spent::Coins, the level-up sound for anything else.
 */
#include "ui/SpendSounds.h"

#include "engine/runtime/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb {

void SpendSounds::OnCreate() {
  auto source = [this](const char* name, const char* clip) {
    GameObject& g = world().CreateObject(name, &transform());
    auto& s = g.AddComponent<AudioSource>();
    s.clip = clip;
    return &s;
  };
  coin_ = source("Coin", "coin");
  levelUp_ = source("LevelUp", "level_up");
  listener_ = screens::onSpent.Add([this](screens::Spent s) {
    if (AudioSource* a = s == screens::Spent::Coins ? coin_ : levelUp_) a->Play();
  });
}

// The listener captures `this` and onSpent outlives the component, so it must go here.
void SpendSounds::OnDestroyed() { screens::onSpent.Remove(listener_); }

}  // namespace rb
