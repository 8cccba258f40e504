/*
 * Fits a text into the label's rectangle and draws it. Draw compares the text, size, rectangle and
 * style flags with those of the last layout and calls Relayout only when one differs. Relayout
 * wraps with WrapText if asked, shrinks the text while it is too big, and last cuts what still
 * overflows with Ellipsize. The result stays in laidOut_ and drawPx_ for the draws that follow.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/TextStyle.h"

namespace rb::gui {

namespace {

TextStyle Style(float px, bool bold) {
  TextStyle s;
  s.size = px;
  s.bold = bold;
  return s;
}

// Where a UTF-8 text may be cut: not inside a character, nor inside a colour code.
bool CutPoint(std::string_view s, size_t at) {
  if (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) return false;
  // In "[00FF00]go" the cuts at 1 to 7 fall inside the code and are refused, while 8, just after
  // the bracket, is allowed. A '[' that is never closed counts as plain text.
  const size_t open = s.rfind('[', at == 0 ? 0 : at - 1);
  if (open == std::string_view::npos || at == 0) return true;
  const size_t close = s.find(']', open);
  return close == std::string_view::npos || close < at;
}

}  // namespace

Label::Label(std::string n, std::string t) : Widget(std::move(n)), text(std::move(t)) {}

std::string WrapText(Canvas& c, std::string_view markup, float px, bool bold, float width) {
  const TextStyle style = Style(px, bold);
  std::string out, line;
  size_t start = 0;
  while (start <= markup.size()) {
    size_t end = markup.find('\n', start);
    if (end == std::string_view::npos) end = markup.size();
    const std::string_view para = markup.substr(start, end - start);
    line.clear();
    size_t w = 0;
    while (w <= para.size()) {
      size_t space = para.find(' ', w);
      if (space == std::string_view::npos) space = para.size();
      const std::string_view word = para.substr(w, space - w);
      if (!line.empty()) {
        std::string tryLine = line + " " + std::string(word);
        if (c.MeasureText(tryLine, style).x <= width) {
          line = std::move(tryLine);
        } else {
          out += line;
          out += '\n';
          line.assign(word);
        }
      } else {
        line.assign(word);
      }
      w = space + 1;
    }
    out += line;
    if (end < markup.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

std::string Ellipsize(Canvas& c, std::string_view markup, float px, bool bold, float width) {
  const TextStyle style = Style(px, bold);
  if (c.MeasureText(markup, style).x <= width) return std::string(markup);
  // Longest cut that fits, found by halving (measuring is the costly part).
  size_t lo = 0, hi = markup.size();
  std::string best;
  while (lo < hi) {
    // lo is the longest length found to fit (0 at first) and hi the longest not yet ruled out;
    // rounding up makes mid pass lo.
    size_t mid = (lo + hi + 1) / 2;
    while (mid > 0 && !CutPoint(markup, mid)) --mid;
    // Backing up to a cut point may land on lo again; going on would then repeat the same step for
    // ever.
    if (mid <= lo) break;
    std::string cand = std::string(markup.substr(0, mid)) + "\xE2\x80\xA6";
    if (c.MeasureText(cand, style).x <= width) {
      best = std::move(cand);
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

void Label::Relayout(Canvas& c, float px, const Theme& theme) {
  const float w = rect().w, hgt = rect().h;
  // A label already smaller than the minimum keeps its size.
  const float minPx = std::min(px, theme.minTextSize * pixelScale());
  std::string laid = wrap ? WrapText(c, text, px, bold, w) : text;
  Vec2 m = c.MeasureText(laid, Style(px, bold));
  // Shrink to fit, a few times since wrapping again at a smaller size changes the block.
  for (int pass = 0; pass < 3 && (m.x > w + 0.5f || m.y > hgt + 0.5f) && px > minPx; ++pass) {
    const float f = std::min(m.x > 0 ? w / m.x : 1.0f, m.y > 0 ? hgt / m.y : 1.0f);
    // Takes off at least 3 % a pass: at 40 px, a text 250 wide in 200 goes to 32, and one only 1 %
    // too wide goes to 38 rather than 39.
    px = std::max(minPx, std::floor(px * std::min(f, 0.97f)));
    if (wrap) laid = WrapText(c, text, px, bold, w);
    m = c.MeasureText(laid, Style(px, bold));
  }
  drawPx_ = CrispTextSize(px);
  if (!wrap && m.x > w + 0.5f) laid = Ellipsize(c, laid, drawPx_, bold, w);
  if (wrap && m.y > hgt + 0.5f) {
    // Only the lines that fit; the last one kept ends with an ellipsis.
    const TextStyle st = Style(drawPx_, bold);
    const float one = c.MeasureText("A", st).y, skip = c.MeasureText("A\nA", st).y - one;
    // With hgt 100, one 30 and skip 36, 70 / 36 rounds down to 1, so two lines fit (66 high). One
    // line is kept even when none fits.
    const size_t fit = static_cast<size_t>(std::max(1.0f, 1 + std::floor((hgt - one) / std::max(1.0f, skip))));
    std::vector<std::string> lines;
    for (size_t at = 0; at <= laid.size();) {
      size_t nl = laid.find('\n', at);
      if (nl == std::string::npos) nl = laid.size();
      lines.push_back(laid.substr(at, nl - at));
      at = nl + 1;
    }
    if (lines.size() > fit) {
      lines.resize(fit);
      lines.back() = Ellipsize(c, lines.back() + " \xE2\x80\xA6", drawPx_, bold, w);
      laid.clear();
      for (size_t i = 0; i < lines.size(); ++i) laid += (i ? "\n" : "") + lines[i];
    }
  }
  laidOut_ = std::move(laid);
}

void Label::Draw(DrawContext& ctx) {
  if (text.empty() || rect().Empty()) return;
  const float px = std::max(1.0f, (std::isfinite(size) ? size : 28.0f) * pixelScale());
  // A field that changes the layout must be in this test and in the copies below, or the old
  // layout stays; colour, alignment and outline only affect the drawing. forPx_ starts at -1 and
  // px is at least 1, so the first draw lays out.
  if (text != forText_ || px != forPx_ || rect().w != forW_ || rect().h != forH_ || bold != forBold_ || wrap != forWrap_) {
    Relayout(ctx.canvas, px, ctx.theme);
    forText_ = text;
    forPx_ = px;
    forW_ = rect().w;
    forH_ = rect().h;
    forBold_ = bold;
    forWrap_ = wrap;
  }
  if (laidOut_.empty()) return;
  TextStyle s = Style(drawPx_, bold);
  s.color = color;
  s.h = h;
  s.v = v;
  if (outline) {
    s.outline = Color(0, 0, 0, 0.55f);
    s.outlineWidth = 2.5f * pixelScale();
  }
  const RectF& r = rect();
  const float fx = h == Align::Left ? 0.0f : h == Align::Center ? 0.5f : 1.0f;
  const float fy = v == Align::Top ? 0.0f : v == Align::Middle ? 0.5f : 1.0f;
  ctx.canvas.Text(laidOut_, {r.x + r.w * fx, r.y + r.h * fy}, s);
}

}  // namespace rb::gui
