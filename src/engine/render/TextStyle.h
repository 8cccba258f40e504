// How a text is drawn. Sizes are pixels (the font's em height); the outline is drawn
// behind the glyphs when it is visible and outlineWidth > 0.
#pragma once

#include "core/Math.h"
#include "engine/render/RenderTypes.h"

namespace rb {

struct TextStyle {
  float size = 24;     // px
  bool bold = false;   // DejaVu Sans Bold instead of DejaVu Sans
  Color color = Color::White();  // colour of text outside any [RRGGBB] run; its alpha fades every run
  Align h = Align::Left;   // which side of the text `pos` is: Left, Center, Right (each line on its own)
  Align v = Align::Top;    // Top, Middle or Bottom of the whole block
  Color outline = Color::Clear();
  float outlineWidth = 0;  // px
};

// The nearest size at or below `px` that texts are rasterised at exactly (a whole pixel
// size, up to 512), so they are drawn as laid out and unscaled: crisp, and copied without a
// stretch (much cheaper in the software renderer). Any other size is drawn at the nearest
// whole pixel size. Layouts that scale with the screen round their text sizes through it.
float CrispTextSize(float px);

}  // namespace rb
