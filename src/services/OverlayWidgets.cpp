/*
 * Draws shared pieces straight to the canvas and reads taps from the frame's pointers, keeping no
 * state between calls. Callers pass in the screen and colours, and test the rectangles they drew.
 * Notice() paints back to front: the dimming, the panel, then the texts.
 */
#include "services/OverlayWidgets.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Services.h"

namespace rb::overlay {

Vec2 ScreenSize() {
  if (RenderDevice* r = Services::Get().render) return {static_cast<float>(r->Width()), static_cast<float>(r->Height())};
  return {1280, 720};
}

RectF CenteredPanel(Vec2 screen, float w, float h) {
  // Shrinks but never enlarges: 620x300 on a 480x320 screen gives k = 440/620, about 0.71, so
  // 440x213 with 20 pixels free at each side. The floor of 0.2 keeps the size positive on tiny
  // screens.
  const float k = std::min({1.0f, (screen.x - 40) / w, (screen.y - 40) / h});
  w *= std::max(k, 0.2f);
  h *= std::max(k, 0.2f);
  return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

void Dim(Canvas& c, Vec2 screen, float alpha) { c.FillRect({0, 0, screen.x, screen.y}, Color(0, 0, 0, alpha)); }

void Panel(Canvas& c, const RectF& r, Color fill, float alpha) {
  // `alpha` multiplies the fill's own opacity, whereas Button() replaces it.
  c.FillRoundedRect(r, 18, fill.WithAlpha(fill.a * alpha));
}

void Button(Canvas& c, const RectF& r, Color fill, std::string_view label, float alpha) {
  // Drawn first and 4 pixels lower, so the face covers all but its bottom rim.
  c.FillRoundedRect({r.x, r.y + 4, r.w, r.h}, 14, fill.Scaled(0.6f).WithAlpha(alpha));  // the depth edge
  c.FillRoundedRect(r, 14, fill.WithAlpha(alpha));
  TextStyle s;
  s.size = 28;
  s.bold = true;
  s.h = Align::Center;
  s.v = Align::Middle;
  s.color = Color::White().WithAlpha(alpha);
  c.Text(label, r.Center(), s);
}

bool Tapped(const RectF& r) {
  Input* in = Services::Get().input;
  if (!in) return false;
  for (const Pointer& p : in->Pointers()) {
    if (p.pressed && r.Contains(p.pos)) return true;
  }
  return false;
}

bool AnyTap() {
  Input* in = Services::Get().input;
  if (!in) return false;
  for (const Pointer& p : in->Pointers()) {
    if (p.pressed) return true;
  }
  return false;
}

RectF Notice(Canvas& c, Vec2 screen, float dim, Vec2 size, std::string_view title, std::string_view body, float bodyY) {
  Dim(c, screen, dim);
  const RectF p = CenteredPanel(screen, size.x, size.y);
  Panel(c, p, kPanel);
  TextStyle titleStyle;
  titleStyle.size = 40;
  titleStyle.bold = true;
  titleStyle.h = Align::Center;
  // This offset and bodyY are plain pixels from the panel's top and do not shrink with it.
  c.Text(title, {p.Center().x, p.y + 36}, titleStyle);
  TextStyle bodyStyle;
  bodyStyle.size = 24;
  bodyStyle.h = Align::Center;
  c.Text(body, {p.Center().x, p.y + bodyY}, bodyStyle);
  return p;
}

}  // namespace rb::overlay
