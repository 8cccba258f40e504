// Routing sounds into mixer groups by where they sit in the scene: a MixerSoundGroup names
// the group of everything under its object, and a CheckMixerSoundGroup, when it first runs,
// sends every sound player below it to the nearest such group above it (the menu fight's
// stickmen so take the "MenuVisual" group that SetMenuVisualGroup turns down).
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace rb {

class MixerSoundGroup : public Component {
 public:
  std::string mixer;  // the mixer group's name
};

class CheckMixerSoundGroup : public Component {
 public:
  // Routes again, for sound players that joined since (the menu fight's new weapons).
  void Route();
  // How many sound players it routed the last time (for checks).
  int routed() const { return routed_; }

 protected:
  void OnStart() override;

 private:
  int routed_ = 0;
};

}  // namespace rb
