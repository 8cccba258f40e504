/*
 * Draws buttons, cards and outlined labels straight onto a canvas and tests presses against a
 * rectangle. Nothing is kept between calls: drawing a button does not make it react, so a caller
 * passes the same rectangle to the press test.
 */
#include "ui/Widgets.h"

#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/ui/Paint.h"

namespace rb::ui {

void Button(Canvas& c, const RectF& r, std::string_view label, Color fill, float s, bool pressed) {
  const gui::Theme& theme = gui::CurrentTheme();
  const RectF face = gui::DrawButtonFace(c, r, fill, std::min(r.h * 0.35f, theme.buttonRadius * s), theme.buttonDepth * s,
                                         pressed, theme);
  TextStyle t;
  // At s = 1 a button 50 high gets 24 rather than 21, and one 100 high gets 42.
  t.size = std::max(24 * s, r.h * 0.42f);
  t.bold = true;
  t.h = Align::Center;
  t.v = Align::Middle;
  t.outline = Color(0, 0, 0, 0.35f);
  t.outlineWidth = 2 * s;
  c.Text(label, face.Center(), t);
}

void Panel(Canvas& c, const RectF& r, float s) {
  const gui::Theme& theme = gui::CurrentTheme();
  gui::DrawCard(c, r, theme.cardRadius * s, theme.card, s, true, theme);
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
    // The press is not used up here, so overlapping rectangles both see it.
    if (p.pressed && r.Contains(p.pos)) return true;
  }
  return false;
}

}  // namespace rb::ui
