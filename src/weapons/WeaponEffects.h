// The weapons' particle effects: presets authored in content/weapons/effects.json
// ({"presets": {"name": [layer, ...]}}, each layer the particle settings of one emitter plus
// "tint": true when the weapon's colour replaces its start colour and "behind": true when it
// is drawn behind the fighters), turned into emitters on
// scene objects, and one-shot effect objects that remove themselves.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/ParticleSettings.h"
#include "engine/scene/World.h"
#include "weapons/WeaponDefinition.h"

namespace rb {
class ParticleEffect;
class PlayRandomSound;
}

namespace rb::weapons {

struct EffectLayer {
  ParticleSettings settings;
  bool tint = false;
  bool behind = false;  // drawn behind the fighters ("behind": true), like a blast's glow
};

class EffectLibrary {
 public:
  // content/weapons/effects.json, read once.
  static const EffectLibrary& Get();
  // Reads {"presets": {...}}; bad layers are logged and skipped.
  void Load(const nlohmann::json& j, const std::string& source);
  const std::vector<EffectLayer>* Find(const std::string& name) const;
  size_t Count() const { return presets_.size(); }

 private:
  std::map<std::string, std::vector<EffectLayer>, std::less<>> presets_;
};

using EffectLayers = std::shared_ptr<const std::vector<EffectLayer>>;

// The layers of an effect, resized and recoloured; an unknown preset is logged and gives a
// plain spark so that nothing is left without feedback.
EffectLayers ResolveEffect(const EffectDef& def, const std::string& where);

// Puts the effect on `obj` (its first layer) and on children of it (the other layers), so
// that playing the first plays them all. Returns the first.
ParticleEffect* AddEffect(World& w, GameObject& obj, const std::vector<EffectLayer>& layers, bool playOnAwake,
                          const char* sortingLayer = "Foreground", int order = 0);

// An object that plays the effect (and sound) once where it is made and removes itself
// after `lifetime` seconds.
Template OneShotTemplate(std::string name, EffectLayers layers, std::string sound, float lifetime);

// Removes its object `lifetime` seconds after it first runs.
class TimedDestroy : public Component {
 public:
  float lifetime = 1;

 protected:
  void OnStart() override;
};

// Adds a sound player with one clip that plays at a slightly random pitch.
PlayRandomSound* AddSound(GameObject& obj, const std::string& clip, bool playOnStart, float pitchLow = 0.92f,
                          float pitchHigh = 1.08f, float volume = 1);

}  // namespace rb::weapons
