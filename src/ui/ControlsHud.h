// The small HUD that stands in for the on-screen buttons while the player plays with a
// keyboard or a gamepad: along the bottom left the three power-ups with their keys and
// charges, at the bottom right the ammunition. Also the key caps the buttons carry.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/Math.h"
#include "engine/render/Canvas.h"
#include "ui/ControlIcons.h"

namespace rb::controlshud {

struct PowerUpChip {
  ControlIcon icon = ControlIcon::Heal;
  std::string key;    // "1", "LB"; "" for none
  std::string count;  // "x3"
  float alpha = 1;    // faded when none is left
};

// The HUD's height above the screen's bottom edge, margin included (px; `s` is the
// screen's scale, 1 at 720 p).
float Height(float s);
void Draw(Canvas& canvas, float screenW, float screenH, const std::array<PowerUpChip, 3>& powerUps,
          std::string_view ammo);
// A small key cap with its middle at `at`.
void DrawKeyCap(Canvas& canvas, std::string_view label, Vec2 at, float s, float alpha = 1);

}  // namespace rb::controlshud
