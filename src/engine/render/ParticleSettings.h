// What a particle emitter emits, how particles move and how they look. Distances are
// world units in the play plane (world z, y), times seconds. Loadable from JSON.
#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Curve.h"
#include "core/Math.h"

namespace rb {

struct FloatRange {
  float min = 0, max = 0;
  float Lerp(float t) const { return min + (max - min) * t; }
};

struct ParticleBurst {
  float time = 0;  // s into the emission cycle
  int count = 0;
};

struct ColorStop {
  float time = 0;  // 0 at birth, 1 at death
  Color color = Color::White();
};

enum class EmitShape {
  Point,   // from the emitter's position, in every direction
  Circle,  // from anywhere in a disc of `radius`, outwards from its middle
  Cone,    // within `coneAngle` of the emission direction, from across `radius`
};

enum class ParticleRenderMode {
  Disc,    // a filled circle of the particle's size (diameter)
  Streak,  // a line along the velocity, `streakLength` seconds of travel long, size wide
  Square,  // an upright square of the particle's size
  Ring,    // a circle outline of the particle's size, `ringWidth` of it thick
};

struct ParticleSettings {
  float duration = 1.0f;      // one emission cycle
  bool looping = false;       // start another cycle when one ends
  float startDelay = 0.0f;    // after Play, before the first particle
  float rateOverTime = 10.0f; // particles per second during a cycle
  std::vector<ParticleBurst> bursts;
  FloatRange lifetime{1.0f, 1.0f};
  FloatRange speed{1.0f, 1.0f};   // world units/s
  FloatRange size{0.1f, 0.1f};    // world units
  Color startColor = Color::White();
  Color startColor2 = Color::White();
  bool randomStartColor = false;  // pick between startColor and startColor2 per particle
  std::vector<ColorStop> colorOverLife;  // multiplies the start colour; none keeps it
  Curve sizeOverLife;                    // multiplies the start size; empty keeps it
  float gravity = 0.0f;  // world units/s^2 towards -y
  float drag = 0.0f;     // 1/s: v <- v / (1 + drag * dt)
  EmitShape shape = EmitShape::Point;
  float radius = 0.0f;      // world units
  float coneAngle = 25.0f;  // degrees either side of the direction
  int maxParticles = 100;
  ParticleRenderMode renderMode = ParticleRenderMode::Disc;
  float streakLength = 0.05f;  // s
  float ringWidth = 0.2f;      // fraction of the particle's size

  // Colour factor and size factor at a normalised age (0..1).
  Color ColorAt(float t) const;
  float SizeAt(float t) const;
  // Brings every number into its valid range (logging what was changed) and sorts stops.
  void Repair(std::string_view source);

  // Keys as the fields above ("rate" for rateOverTime; ranges as a number or [min, max];
  // colours as "#RRGGBB(AA)"; "startColor" may be two colours; "colorOverLife" is
  // [[t, "#RRGGBBAA"], ...]; "shape" is {"type", "radius", "angle"}). A bad value is
  // logged with `source` and keeps its default.
  static ParticleSettings FromJson(const nlohmann::json& j, std::string_view source);
};

}  // namespace rb
