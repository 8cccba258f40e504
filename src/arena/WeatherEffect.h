// One weather of the scene (rain, snow, leaves, sand, embers): light particles that
// enter from one edge of the view. When shown it starts already under way, so the
// screen is never empty of it at the start of a wave.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace rb {

class ParticleEffect;

class WeatherEffect : public Component {
 public:
  std::string from = "top";  // "top", "bottom", "left", "right"
  float prewarmSeconds = 3.0f;
  ParticleEffect* particles = nullptr;

  // Puts the emitter along the edge of the main camera's view it comes from.
  void PlaceAtView();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rb
