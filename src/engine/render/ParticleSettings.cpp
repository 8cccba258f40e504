/*
 * Turns JSON into emitter settings, corrects them, and evaluates the colour and size factors over
 * a particle's life. FromJson starts from the defaults and overwrites a field only when its value
 * has the right form, reporting the others through Reader. It ends with Repair, which clamps the
 * numbers and sorts the colour stops. ColorAt depends on that sorting, so settings built by hand
 * need Repair before they are used.
 */
#include "engine/render/ParticleSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace rb {

namespace {

using nlohmann::json;

// Looks up keys in one JSON object and writes to the output only when the value has the expected
// type, so the field's earlier value is what remains otherwise. It holds a reference and a view,
// so the JSON and the source name must outlive it.
struct Reader {
  const json& j;
  std::string_view source;

  void Bad(const char* key, std::string_view why) const {
    log::Warn("particles: {}: \"{}\" {}; keeping the default", source, key, why);
  }
  const json* Find(const char* key) const {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }
  void Float(const char* key, float& out) const {
    if (const json* v = Find(key)) {
      // The finite check looks at the value as a float, because that is the form in which it is
      // stored.
      if (v->is_number() && std::isfinite(v->get<float>())) out = v->get<float>();
      else Bad(key, "is not a number");
    }
  }
  void Bool(const char* key, bool& out) const {
    if (const json* v = Find(key)) {
      if (v->is_boolean()) out = v->get<bool>();
      else Bad(key, "is not true or false");
    }
  }
  void Int(const char* key, int& out) const {
    if (const json* v = Find(key)) {
      // The test is on the JSON type, not the value: 3 is accepted, while 3.0 is stored as a
      // floating-point number and refused.
      if (v->is_number_integer()) out = v->get<int>();
      else Bad(key, "is not a whole number");
    }
  }
  void Range(const char* key, FloatRange& out) const {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_number()) {
      // A single number becomes a range with equal ends, so Lerp returns that number whatever the
      // random draw. Reversed ends are accepted here and swapped later by Repair.
      out = {v->get<float>(), v->get<float>()};
    } else if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
      out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    } else {
      Bad(key, "is not a number or [min, max]");
    }
  }
  static bool ParseColor(const json& v, Color& out) {
    return v.is_string() && Color::FromHex(v.get<std::string>().c_str(), out);
  }
};

}  // namespace

// Finds the first stop at or after t and blends from the one before it: between stops at 0.2 and
// 0.6, t = 0.3 gives a quarter of the way. Before the first stop and after the last the end
// colours hold. Two stops with the same time make a hard switch just after it.
Color ParticleSettings::ColorAt(float t) const {
  if (colorOverLife.empty()) return Color::White();
  if (t <= colorOverLife.front().time) return colorOverLife.front().color;
  for (size_t i = 1; i < colorOverLife.size(); ++i) {
    const ColorStop& b = colorOverLife[i];
    if (t <= b.time) {
      const ColorStop& a = colorOverLife[i - 1];
      const float span = b.time - a.time;
      return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
    }
  }
  return colorOverLife.back().color;
}

float ParticleSettings::SizeAt(float t) const { return sizeOverLife.Empty() ? 1.0f : sizeOverLife.Evaluate(t); }

void ParticleSettings::Repair(std::string_view source) {
  auto fix = [&](const char* what, float& v, float lo, float hi) {
    // NaN would pass through clamp unchanged, so a value that is not finite becomes the lower
    // limit first; this holds for positive infinity too. NaN also differs from the result, so the
    // change is logged and stored.
    const float c = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
    if (c != v) {
      log::Warn("particles: {}: {} {} is out of range; using {}", source, what, v, c);
      v = c;
    }
  };
  auto fixRange = [&](const char* what, FloatRange& r, float lo, float hi) {
    fix(what, r.min, lo, hi);
    fix(what, r.max, lo, hi);
    if (r.max < r.min) std::swap(r.min, r.max);
  };
  fix("duration", duration, 0.01f, 3600.0f);
  fix("startDelay", startDelay, 0.0f, 3600.0f);
  fix("rate", rateOverTime, 0.0f, 100000.0f);
  // The lower limit stays above zero because the emitter divides a particle's age by its lifetime.
  fixRange("lifetime", lifetime, 0.001f, 3600.0f);
  fixRange("speed", speed, -1e6f, 1e6f);
  fixRange("size", size, 0.0f, 1e6f);
  fix("gravity", gravity, -1e6f, 1e6f);
  fix("drag", drag, 0.0f, 1e6f);
  fix("radius", radius, 0.0f, 1e6f);
  fix("coneAngle", coneAngle, 0.0f, 180.0f);
  fix("streakLength", streakLength, 0.0f, 60.0f);
  fix("ringWidth", ringWidth, 0.01f, 1.0f);
  if (maxParticles < 1 || maxParticles > 100000) {
    const int c = std::clamp(maxParticles, 1, 100000);
    log::Warn("particles: {}: maxParticles {} is out of range; using {}", source, maxParticles, c);
    maxParticles = c;
  }
  for (ParticleBurst& b : bursts) {
    // The negated comparison also catches a NaN time. The burst stays in the list with a count of
    // 0, so a second Repair finds nothing to report.
    if (b.count < 0 || !(b.time >= 0)) {
      log::Warn("particles: {}: burst ({}, {}) is invalid; it emits nothing", source, b.time, b.count);
      b.count = 0;
      b.time = 0;
    }
  }
  // A stable sort keeps stops with equal times in the order they were written, which decides the
  // colours on each side of a hard switch.
  std::stable_sort(colorOverLife.begin(), colorOverLife.end(), [](const ColorStop& a, const ColorStop& b) { return a.time < b.time; });
}

ParticleSettings ParticleSettings::FromJson(const json& j, std::string_view source) {
  ParticleSettings s;
  if (!j.is_object()) {
    log::Error("particles: {}: expected an object; using defaults", source);
    return s;
  }
  const Reader r{j, source};
  r.Float("duration", s.duration);
  r.Bool("looping", s.looping);
  r.Float("startDelay", s.startDelay);
  r.Float("rate", s.rateOverTime);
  r.Range("lifetime", s.lifetime);
  r.Range("speed", s.speed);
  r.Range("size", s.size);
  r.Float("gravity", s.gravity);
  r.Float("drag", s.drag);
  r.Int("maxParticles", s.maxParticles);
  r.Float("streakLength", s.streakLength);
  r.Float("ringWidth", s.ringWidth);

  if (const json* b = r.Find("bursts")) {
    bool ok = b->is_array();
    std::vector<ParticleBurst> bursts;
    // The list is taken whole or not at all: the first malformed entry ends the loop, and the
    // bursts read before it are dropped with it.
    for (size_t i = 0; ok && i < b->size(); ++i) {
      const json& e = (*b)[i];
      if (e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_number_integer()) {
        // A missing key reads as null here and fails the type test. This has to come before the
        // lookups with [] below, which on a constant object require the key to exist.
        bursts.push_back({e[0].get<float>(), e[1].get<int>()});
      } else if (e.is_object() && e.value("time", json()).is_number() && e.value("count", json()).is_number_integer()) {
        bursts.push_back({e["time"].get<float>(), e["count"].get<int>()});
      } else {
        ok = false;
      }
    }
    if (ok) s.bursts = std::move(bursts);
    else r.Bad("bursts", "is not a list of [time, count]");
  }
  if (const json* c = r.Find("startColor")) {
    Color a, b;
    if (Reader::ParseColor(*c, a)) {
      s.startColor = a;
    } else if (c->is_array() && c->size() == 2 && Reader::ParseColor((*c)[0], a) && Reader::ParseColor((*c)[1], b)) {
      s.startColor = a;
      s.startColor2 = b;
      // Only the form with two colours turns on the random pick; with one colour, startColor2 is
      // not used.
      s.randomStartColor = true;
    } else {
      r.Bad("startColor", "is not a colour or two colours");
    }
  }
  if (const json* g = r.Find("colorOverLife")) {
    bool ok = g->is_array();
    std::vector<ColorStop> stops;
    for (size_t i = 0; ok && i < g->size(); ++i) {
      const json& e = (*g)[i];
      Color c;
      ok = e.is_array() && e.size() == 2 && e[0].is_number() && Reader::ParseColor(e[1], c);
      if (ok) stops.push_back({e[0].get<float>(), c});
    }
    if (ok) s.colorOverLife = std::move(stops);
    else r.Bad("colorOverLife", "is not a list of [t, \"#RRGGBBAA\"]");
  }
  if (const json* c = r.Find("sizeOverLife")) {
    if (!s.sizeOverLife.FromJson(*c)) r.Bad("sizeOverLife", "is not a curve");
  }
  if (const json* sh = r.Find("shape")) {
    if (sh->is_object()) {
      // A second reader searches inside the shape object, so its warnings name the inner key.
      // Radius and angle are read even when the type is unknown.
      const Reader rs{*sh, source};
      const std::string type = sh->value("type", std::string("point"));
      if (type == "point") s.shape = EmitShape::Point;
      else if (type == "circle") s.shape = EmitShape::Circle;
      else if (type == "cone") s.shape = EmitShape::Cone;
      else r.Bad("shape", "has an unknown type (point, circle, cone)");
      rs.Float("radius", s.radius);
      rs.Float("angle", s.coneAngle);
    } else {
      r.Bad("shape", "is not an object");
    }
  }
  if (const json* m = r.Find("renderMode")) {
    const std::string mode = m->is_string() ? m->get<std::string>() : "";
    if (mode == "disc") s.renderMode = ParticleRenderMode::Disc;
    else if (mode == "streak") s.renderMode = ParticleRenderMode::Streak;
    else if (mode == "square") s.renderMode = ParticleRenderMode::Square;
    else if (mode == "ring") s.renderMode = ParticleRenderMode::Ring;
    else r.Bad("renderMode", "is not disc, streak, square or ring");
  }
  // This runs after the last key is read, so it also covers range and burst numbers, which were
  // checked only for their type.
  s.Repair(source);
  return s;
}

}  // namespace rb
