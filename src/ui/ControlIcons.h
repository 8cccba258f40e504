// The glyphs of the player's controls: arrows, jump, the blow, the throw and the three
// power-ups, drawn in a circle of the given radius (the on-screen buttons and the small
// HUD that stands in for them share them).
#pragma once

#include "core/Math.h"
#include "engine/render/Canvas.h"

namespace rb {

enum class ControlIcon { Left, Right, Jump, Attack, Throw, Heal, Shield, Freeze };

void DrawControlIcon(Canvas& canvas, ControlIcon icon, Vec2 center, float radius, float alpha = 1);

}  // namespace rb
