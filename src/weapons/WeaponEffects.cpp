/*
 * Turns effect presets from a JSON file into particle emitters on scene objects. The presets are
 * parsed once into a shared library; ResolveEffect copies one out, scaled and tinted for one use,
 * and AddEffect spreads the copy's layers over an object and its children. OneShotTemplate packs
 * the same step, with an optional sound and a timed removal, into a build function that can run
 * many times from one shared layer list.
 */
#include "weapons/WeaponEffects.h"

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Resources.h"
#include "engine/runtime/AudioSource.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "stickman/PlayRandomSound.h"

namespace rb::weapons {

using nlohmann::json;

// The static is filled on the first call and kept for the rest of the run. If the file can't be
// loaded the library stays empty, and ResolveEffect then answers with the plain spark.
const EffectLibrary& EffectLibrary::Get() {
  static const EffectLibrary lib = [] {
    EffectLibrary l;
    if (auto j = resources::LoadJson("weapons/effects")) l.Load(*j, "weapons/effects.json");
    return l;
  }();
  return lib;
}

void EffectLibrary::Load(const json& j, const std::string& source) {
  // A root that is not an object gives j.end(), so the test below covers that case together with a
  // missing key.
  auto it = j.is_object() ? j.find("presets") : j.end();
  if (it == j.end() || !it->is_object()) {
    log::Error("{}: no \"presets\" object; the weapons' effects fall back to plain sparks", source);
    return;
  }
  for (auto& [name, layers] : it->items()) {
    if (!layers.is_array() || layers.empty()) {
      log::Warn("{}: preset '{}' is not a list of layers; skipped", source, name);
      continue;
    }
    std::vector<EffectLayer> out;
    for (size_t i = 0; i < layers.size(); ++i) {
      const std::string where = source + " " + name + "[" + std::to_string(i) + "]";
      if (!layers[i].is_object()) {
        log::Warn("{}: not an object; skipped", where);
        continue;
      }
      // Works on a copy so that the two flags can be erased before the rest goes to
      // ParticleSettings::FromJson. A flag that is not a boolean counts as false but is erased all
      // the same.
      json settings = layers[i];
      EffectLayer layer;
      for (auto [key, flag] : {std::pair{"tint", &layer.tint}, std::pair{"behind", &layer.behind}}) {
        if (auto t = settings.find(key); t != settings.end()) {
          *flag = t->is_boolean() && t->get<bool>();
          settings.erase(t);
        }
      }
      layer.settings = ParticleSettings::FromJson(settings, where);
      layer.settings.Repair(where);
      out.push_back(std::move(layer));
    }
    // A preset whose layers were all skipped is not stored, so Find returns null and the effect
    // becomes a spark instead of nothing.
    if (!out.empty()) presets_[name] = std::move(out);
  }
}

// The pointer leads into the map itself, so a caller that wants to change layers copies them
// first, as ResolveEffect does.
const std::vector<EffectLayer>* EffectLibrary::Find(const std::string& name) const {
  auto it = presets_.find(name);
  return it == presets_.end() ? nullptr : &it->second;
}

namespace {
ParticleSettings PlainSpark() {
  ParticleSettings s;
  s.duration = 0.2f;
  s.rateOverTime = 0;
  s.bursts = {{0, 6}};
  s.lifetime = {0.08f, 0.18f};
  s.speed = {3, 7};
  s.size = {0.04f, 0.07f};
  s.renderMode = ParticleRenderMode::Streak;
  s.streakLength = 0.03f;
  s.maxParticles = 8;
  return s;
}
}  // namespace

EffectLayers ResolveEffect(const EffectDef& def, const std::string& where) {
  auto out = std::make_shared<std::vector<EffectLayer>>();
  const std::vector<EffectLayer>* preset = EffectLibrary::Get().Find(def.preset);
  if (!preset) {
    log::Warn("{}: no effect preset '{}'; using a plain spark", where, def.preset);
    out->push_back({PlainSpark(), false, false});
    return out;
  }
  for (const EffectLayer& l : *preset) {
    EffectLayer layer = l;
    ParticleSettings& s = layer.settings;
    // Size, speed, radius and gravity share one factor while lifetimes stay as they are, so the
    // effect grows without lasting longer. At scale 2 a speed of 3 to 7 becomes 6 to 14, and
    // particles travel twice as far in the same time.
    const float k = def.scale;
    s.size = {s.size.min * k, s.size.max * k};
    s.speed = {s.speed.min * k, s.speed.max * k};
    s.radius *= k;
    s.gravity *= k;
    if (l.tint && def.color) {
      // The colour is replaced but the alphas multiply, so a faint layer stays fainter than its
      // neighbours: 0.5 from the weapon and 0.4 from the layer give 0.2.
      s.startColor = def.color->WithAlpha(def.color->a * s.startColor.a);
      s.startColor2 = def.color->WithAlpha(def.color->a * s.startColor2.a);
    }
    out->push_back(std::move(layer));
  }
  return out;
}

ParticleEffect* AddEffect(World& w, GameObject& obj, const std::vector<EffectLayer>& layers, bool playOnAwake,
                          const char* sortingLayer, int order) {
  ParticleEffect* first = nullptr;
  for (size_t i = 0; i < layers.size(); ++i) {
    GameObject& host = i == 0 ? obj : w.CreateObject(obj.name + "Layer" + std::to_string(i), &obj.transform());
    auto& pe = host.AddComponent<ParticleEffect>();
    pe.settings = layers[i].settings;
    // Fighters draw on "Default" at order 1: a layer behind them sits just under it.
    pe.sortingLayerName = layers[i].behind ? "Default" : sortingLayer;
    // Adding the index keeps the list order on screen: with order 0, the layers at index 0, 1 and
    // 2 get orders 0, 1 and 2.
    pe.sortingOrder = layers[i].behind ? 0 : order + static_cast<int>(i);
    pe.playOnAwake = playOnAwake;  // each layer starts itself; Play() on the first plays them all
    if (!first) first = &pe;
  }
  return first;
}

Template OneShotTemplate(std::string name, EffectLayers layers, std::string sound, float lifetime) {
  Template t;
  t.name = name;
  // Captures by value because the template can outlive this call. The layer list is a shared
  // pointer, so built objects share it, and AddEffect copies the settings into each emitter.
  t.build = [name, layers, sound, lifetime](World& w) -> GameObject& {
    GameObject& g = w.CreateObject(name);
    if (layers && !layers->empty()) AddEffect(w, g, *layers, true);
    if (!sound.empty()) AddSound(g, sound, true);
    g.AddComponent<TimedDestroy>().lifetime = lifetime;
    return g;
  };
  return t;
}

// The delay is read once, here, so `lifetime` has to be set before the component starts; later
// changes have no effect.
void TimedDestroy::OnStart() { world().Destroy(&gameObject(), lifetime); }

PlayRandomSound* AddSound(GameObject& obj, const std::string& clip, bool playOnStart, float pitchLow, float pitchHigh,
                          float volume) {
  if (clip.empty()) return nullptr;
  auto& src = obj.AddComponent<AudioSource>();
  src.clip = clip;
  src.volume = volume;
  src.mixerGroup = "Sound";
  auto& p = obj.AddComponent<PlayRandomSound>();
  p.playOnStart = playOnStart;
  p.pitchLow = pitchLow;
  p.pitchHigh = pitchHigh;
  return &p;
}

}  // namespace rb::weapons
