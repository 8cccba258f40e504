// Small drawing helpers for what is drawn by hand over the match (the on-screen controls,
// the heads-up display): buttons and cards in the interface toolkit's look, and labels,
// sized for 720 p and scaled to the screen. Screens themselves are toolkit widgets.
#pragma once

#include <string>
#include <string_view>

#include "core/Math.h"
#include "engine/render/Canvas.h"

namespace rb::ui {

struct Palette {
  static constexpr Color Coin() { return Color::Rgb255(255, 196, 37); }
  static constexpr Color Exp() { return Color::Rgb255(64, 160, 255); }
  static constexpr Color Panel() { return Color::Rgb255(24, 30, 44, 235); }
  static constexpr Color Good() { return Color::Rgb255(76, 200, 90); }
  static constexpr Color Warn() { return Color::Rgb255(232, 72, 64); }
  static constexpr Color Neutral() { return Color::Rgb255(90, 104, 132); }
};

// Screen scale: 1 at 720 p.
inline float Scale(float screenH) { return screenH / 720.0f; }

void Button(Canvas& c, const RectF& r, std::string_view label, Color fill, float scale, bool pressed = false);
void Panel(Canvas& c, const RectF& r, float scale);
void Label(Canvas& c, std::string_view text, Vec2 pos, float size, float scale, Color color = Color::White(),
           Align h = Align::Center, Align v = Align::Middle, bool bold = true);

// True when a pointer went down inside the rectangle this frame.
bool Clicked(const RectF& r);

}  // namespace rb::ui
