/*
 * Draw lays chips along the bottom edge, the power-ups from the left and the ammo at the right.
 * Positions and sizes are in reference units multiplied by the scale that ui::Scale gives for the
 * screen's height. The caller passes the keys, counts and fading on each call, as nothing is
 * stored here.
 */
#include "ui/ControlsHud.h"

#include <algorithm>

#include "ui/Widgets.h"

namespace rb::controlshud {

namespace {

constexpr float kChipW = 124, kChipH = 48, kGap = 10, kMarginX = 28, kMarginBottom = 18;
constexpr Color kChip = Color::Rgb255(30, 34, 51, 205);  // the HUD's night blue

void Chip(Canvas& c, const RectF& r, float s, float alpha) {
  c.FillRoundedRect({r.x, r.y + 3 * s, r.w, r.h}, 14 * s, Color(0, 0, 0, 0.25f * alpha));
  c.FillRoundedRect(r, 14 * s, kChip.WithAlpha(kChip.a * alpha));
}

}  // namespace

// At scale 1 this is 48 + 18 + 3 = 69.
float Height(float s) { return (kChipH + kMarginBottom + 3) * s; }

void DrawKeyCap(Canvas& c, std::string_view label, Vec2 at, float s, float alpha) {
  if (label.empty()) return;
  TextStyle t;
  t.size = 18 * s;
  t.bold = true;
  // A short label gets a square cap of 26; a longer one widens it, with 6 units spare on each
  // side.
  const float w = std::max(26 * s, c.MeasureText(label, t).x + 12 * s), h = 26 * s;
  const RectF r{at.x - w / 2, at.y - h / 2, w, h};
  // A key: light face on a darker edge, as the buttons are drawn.
  c.FillRoundedRect({r.x, r.y + 3 * s, r.w, r.h}, 6 * s, Color::Rgb255(150, 160, 185).WithAlpha(alpha));
  c.FillRoundedRect(r, 6 * s, Color::Rgb255(240, 243, 250).WithAlpha(alpha));
  t.color = Color::Rgb255(30, 34, 51).WithAlpha(alpha);
  t.h = Align::Center;
  t.v = Align::Middle;
  c.Text(label, r.Center(), t);
}

void Draw(Canvas& c, float w, float h, const std::array<PowerUpChip, 3>& powerUps, std::string_view ammo) {
  const float s = ui::Scale(h);
  const float y = h - (kChipH + kMarginBottom) * s;
  for (size_t i = 0; i < powerUps.size(); ++i) {
    const PowerUpChip& p = powerUps[i];
    // At scale 1 the chips start at x = 28, 162 and 296.
    const RectF r{(kMarginX + static_cast<float>(i) * (kChipW + kGap)) * s, y, kChipW * s, kChipH * s};
    Chip(c, r, s, 1);
    float x = r.x + 10 * s;
    // Without a key the icon and count move 32 units left into its place: the icon's centre is
    // then 30 from the chip's edge instead of 62.
    if (!p.key.empty()) {
      DrawKeyCap(c, p.key, {x + 14 * s, r.y + r.h / 2 - 1 * s}, s, p.alpha);
      x += 32 * s;
    }
    // p.alpha fades the key, icon and count, while the chip behind them stays at full strength.
    DrawControlIcon(c, p.icon, {x + 20 * s, r.y + r.h / 2}, 40 * s, p.alpha);
    ui::Label(c, p.count, {x + 44 * s, r.y + r.h / 2}, 24, s, Color(1, 1, 1, 0.95f * p.alpha), Align::Left);
  }
  const RectF r{w - (kMarginX + kChipW) * s, y, kChipW * s, kChipH * s};
  Chip(c, r, s, 1);
  // The burst is drawn 0.12 of its radius above the given centre, 4.8 units here, so moving it
  // down by 4 brings it nearly level with the number.
  DrawControlIcon(c, ControlIcon::Attack, {r.x + 30 * s, r.y + r.h / 2 + 4 * s}, 40 * s);
  ui::Label(c, ammo, {r.x + 58 * s, r.y + r.h / 2}, 26, s, Color(1, 1, 1, 0.95f), Align::Left);
}

}  // namespace rb::controlshud
