// A text in the colour markup ("[00FF00]next[-]"), aligned inside the label's rectangle.
// Sizes are reference px (never authored below the theme's 24 px minimum). A text too big
// for the rectangle shrinks down to that minimum and is then cut with an ellipsis, so it
// never spills out; a wrapping label breaks its lines at spaces first.
//
// The layout of the text (wrapping, shrinking, its measured size) is worked out once per
// text, size and width, not every frame.
#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/ui/Widget.h"

namespace rb::gui {

class Label : public Widget {
 public:
  explicit Label(std::string name = {}, std::string text = {});

  std::string text;
  float size = 28;  // reference px
  bool bold = false;
  Color color = Color::White();  // outside any colour code
  Align h = Align::Center, v = Align::Middle;
  bool wrap = false;
  bool outline = false;  // a dark edge, for text straight over the scene

  // What the last draw showed: the text after wrapping and cutting, and its size in px.
  const std::string& shownText() const { return laidOut_; }
  float shownSize() const { return drawPx_; }

 protected:
  void Draw(DrawContext& ctx) override;

 private:
  void Relayout(Canvas& c, float px, const Theme& theme);

  // What the layout was worked out for.
  std::string forText_;
  float forPx_ = -1, forW_ = -1, forH_ = -1;
  bool forBold_ = false, forWrap_ = false;
  std::string laidOut_;
  float drawPx_ = 0;
};

// Breaks `markup` into lines no wider than `width` px at `px` (spaces become breaks; a word
// wider than the line keeps a line of its own).
std::string WrapText(Canvas& c, std::string_view markup, float px, bool bold, float width);
// `markup` cut at the end, with "…", to fit `width` px on one line ("" when not even that fits).
std::string Ellipsize(Canvas& c, std::string_view markup, float px, bool bold, float width);

}  // namespace rb::gui
