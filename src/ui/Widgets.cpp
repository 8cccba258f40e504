#include "ui/Widgets.h"

#include "engine/input/Input.h"
#include "engine/runtime/Services.h"

namespace rb::ui {

void Button(Canvas& c, const RectF& r, std::string_view label, Color fill, float s, bool pressed) {
  float radius = std::min(r.h * 0.35f, 22 * s);
  float depth = 4 * s;
  RectF face = r;
  if (pressed) face.y += depth * 0.6f;
  c.FillRoundedRect({r.x, r.y + depth, r.w, r.h}, radius, fill.Scaled(0.6f));
  c.FillRoundedRect(face, radius, fill);
  TextStyle t;
  t.size = std::max(24 * s, r.h * 0.42f);
  t.bold = true;
  t.h = Align::Center;
  t.v = Align::Middle;
  t.outline = Color(0, 0, 0, 0.35f);
  t.outlineWidth = 2 * s;
  c.Text(label, face.Center(), t);
}

void Panel(Canvas& c, const RectF& r, float s) {
  c.FillRoundedRect({r.x, r.y + 5 * s, r.w, r.h}, 26 * s, Color(0, 0, 0, 0.35f));
  c.FillRoundedRect(r, 26 * s, Palette::Panel());
}

void Label(Canvas& c, std::string_view text, Vec2 pos, float size, float s, Color color, Align h, Align v, bool bold) {
  TextStyle t;
  t.size = size * s;
  t.bold = bold;
  t.color = color;
  t.h = h;
  t.v = v;
  t.outline = Color(0, 0, 0, 0.55f);
  t.outlineWidth = 2.5f * s;
  c.Text(text, pos, t);
}

bool Clicked(const RectF& r) {
  Input* in = Services::Get().input;
  if (!in) return false;
  for (const Pointer& p : in->Pointers()) {
    if (p.pressed && r.Contains(p.pos)) return true;
  }
  return false;
}

}  // namespace rb::ui
