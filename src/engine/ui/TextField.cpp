#include "engine/ui/TextField.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/ui/Paint.h"
#include "engine/ui/Root.h"

namespace rb::gui {

namespace {
// The last UTF-8 character off the end (never half of one).
void EraseLast(std::string& s) {
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

TextField::TextField(std::string n, std::string t) : Widget(std::move(n)), text(std::move(t)) {}

void TextField::BeginEditing() {
  if (editing_ || !EnabledInTree()) return;
  editing_ = true;
  before_ = text;
  blink_ = 0;
  if (Root* r = root()) r->SetFocus(this);
}

void TextField::Commit() {
  if (!editing_) return;
  editing_ = false;
  if (onCommit) {
    auto commit = onCommit;
    commit(text);
  }
}

void TextField::Cancel() {
  if (!editing_) return;
  editing_ = false;
  text = before_;
}

void TextField::PointerUp(Vec2, bool inside) {
  if (inside) BeginEditing();
}

void TextField::Type(const Typing& typing) {
  if (!editing_) return;
  if (typing.cancel) {
    Cancel();
    return;
  }
  // Whole characters only, as long as they fit.
  for (size_t i = 0; i < typing.text.size();) {
    size_t n = 1;
    while (i + n < typing.text.size() && (static_cast<unsigned char>(typing.text[i + n]) & 0xC0) == 0x80) ++n;
    if (text.size() + n > maxLength) break;
    text.append(typing.text.substr(i, n));
    i += n;
  }
  if (typing.erase) EraseLast(text);
  if (typing.enter) Commit();
}

float TextField::FocusRadius() const { return 10 * pixelScale(); }

void TextField::Update(float dt) {
  blink_ += dt;
  // Focus taken elsewhere (a press on another widget) ends the editing, keeping the text.
  if (editing_ && root() && root()->focused() != this) Commit();
}

void TextField::Draw(DrawContext& ctx) {
  const RectF& r = rect();
  if (r.Empty()) return;
  const float ps = pixelScale();
  Canvas& c = ctx.canvas;
  // A well darker than the card or row it sits in; lighter while it is being edited.
  c.FillRoundedRect(r, 10 * ps, Tint(ctx.theme.cardInset, editing_ ? -0.1f : -0.4f));
  TextStyle st;
  st.size = CrispTextSize(std::max(1.0f, size * ps));
  st.color = color;
  st.v = Align::Middle;
  const float pad = 12 * ps;
  const RectF inner{r.x + pad, r.y, r.w - 2 * pad, r.h};
  const float width = c.MeasureText(text, st).x;
  // Too wide: the end shows, where the caret is.
  const float x = width > inner.w ? inner.Right() - width : inner.x;
  c.PushClip(inner);
  c.Text(text, {x, r.y + r.h * 0.5f}, st);
  if (editing_ && std::fmod(blink_, 1.0f) < 0.6f) {
    const float cx = std::min(x + width + 2 * ps, inner.Right() - ps);
    c.Line({cx, r.y + r.h * 0.22f}, {cx, r.y + r.h * 0.78f}, 2 * ps, color);
  }
  c.PopClip();
}

}  // namespace rb::gui
