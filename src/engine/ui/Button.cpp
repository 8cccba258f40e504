/*
 * Runs a button from press to action and draws it. The constructor adds the label and icon as
 * children; PlaceChildren sizes them in reference px, while ChildArea and the drawing work in
 * screen px. Pointer events set down_ and inside_, Activate starts the keyDown_ time that Update
 * counts down, and pressed() joins the three into the sunk look. A release inside after a press
 * and Activate both end in Click, which runs onClick.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/ui/Paint.h"
#include "engine/ui/Root.h"

namespace rb::gui {

namespace {
constexpr float kPadding = 18;  // reference px between the face's sides and its content
}

Button::Button(std::string n, std::string text, ButtonKind k) : Widget(std::move(n)), kind(k), color(CurrentTheme().secondary) {
  label_ = &Add<Label>("", std::move(text));
  label_->bold = true;
  label_->size = CurrentTheme().buttonTextSize;
  icon_ = &Add<Icon>();
  icon_->visible = false;
}

void Button::SetIcon(std::string sprite) {
  icon_->sprite = std::move(sprite);
  // An empty name hides the icon unless a sprite built in code is set.
  icon_->visible = !icon_->sprite.empty() || icon_->ownSprite;
}

void Button::PlaceChildren() {
  // Content sits in the face: the icon on the left (or alone in the middle), the text in
  // the rest.
  const float depth = kind == ButtonKind::Quiet ? 0 : CurrentTheme().buttonDepth;
  // Back from screen px to reference px, since layouts are written in those; the floor on the
  // scale avoids dividing by zero.
  const float faceH = std::max(0.0f, rect().h / std::max(pixelScale(), 1e-3f) - depth);
  const float iconSize = std::min(faceH * 0.56f, 44.0f);
  const bool hasText = !label_->text.empty();
  if (icon_->visible) {
    icon_->layout = hasText ? Layout::At(0, 0.5f, {iconSize, iconSize}, {kPadding, 0})
                            : Layout::Centered({iconSize, iconSize});
  }
  label_->layout = Layout::Fill();
  label_->layout.size = {-2 * kPadding, 0};
  if (icon_->visible && hasText) {
    // With an icon of 44 the label is 88 narrower than the face and moves right by 26, so it runs
    // from 70 to 18 short of the right side.
    label_->layout.size.x -= iconSize + 8;
    label_->layout.pos.x = (iconSize + 8) * 0.5f;
  }
  label_->color = kind == ButtonKind::Quiet ? CurrentTheme().textQuiet : CurrentTheme().text;
  label_->outline = kind == ButtonKind::Quiet;  // text alone may sit over the scene
  icon_->color = label_->color;
}

RectF Button::ChildArea() const {
  const float depth = kind == ButtonKind::Quiet ? 0 : CurrentTheme().buttonDepth * pixelScale();
  RectF face{rect().x, rect().y, rect().w, std::max(0.0f, rect().h - depth)};
  if (pressed()) face.y += depth > 0 ? depth : 2 * pixelScale();
  return face;
}

void Button::Click() {
  if (!EnabledInTree()) return;
  ++clicks_;
  if (onClick) {
    auto action = onClick;  // the action may replace onClick, or remove the button
    action();
  }
}

bool Button::pressed() const { return (down_ && inside_) || keyDown_ > 0; }

void Button::PointerDown(Vec2) { down_ = inside_ = true; }
void Button::PointerMove(Vec2 p) { inside_ = rect().Contains(p); }
void Button::PointerCancel() { down_ = inside_ = false; }

void Button::PointerUp(Vec2, bool inside) {
  // Cleared before Click, so the action finds the press over and nothing here touches the button
  // afterwards, when it may be gone. Without a PointerDown before it, or after a cancel, `was` is
  // false and nothing happens.
  const bool was = down_;
  down_ = inside_ = false;
  if (was && inside) Click();
}

void Button::Activate() {
  keyDown_ = CurrentTheme().pressTime;
  Click();
}

void Button::Update(float dt) { keyDown_ = std::max(0.0f, keyDown_ - dt); }

float Button::FocusRadius() const { return CurrentTheme().buttonRadius * pixelScale(); }

void Button::Draw(DrawContext& ctx) {
  const Theme& t = ctx.theme;
  const float ps = pixelScale();
  const bool hover = root() && root()->hovered() == this && !pressed();
  if (kind == ButtonKind::Quiet) {
    label_->color = hover || pressed() ? t.text : t.textQuiet;
    icon_->color = label_->color;
    return;
  }
  Color face = kind == ButtonKind::Primary ? t.primary : kind == ButtonKind::Secondary ? t.secondary : color;
  if (hover) face = Tint(face, 0.1f);
  DrawButtonFace(ctx.canvas, rect(), face, t.buttonRadius * ps, t.buttonDepth * ps, pressed(), t);
}

void Button::DrawOver(DrawContext& ctx) {
  if (badge.empty()) return;
  const Theme& t = ctx.theme;
  const float ps = pixelScale();
  const float pulse = 1 + 0.06f * std::sin(static_cast<float>(ctx.time) * 2 * kPi / t.badgePulse);
  TextStyle s;
  s.size = CrispTextSize(t.minTextSize * ps);
  s.bold = true;
  s.h = Align::Center;
  s.v = Align::Middle;
  const float textW = ctx.canvas.MeasureText(badge, s).x;
  const float r = 18 * ps * pulse;
  const Vec2 at{rect().Right() - 6 * ps, rect().y + 4 * ps};
  // The half width is at least r, giving a circle for short badges: at scale 1 and pulse 1, text
  // 10 px wide gives 36 by 36, text 30 px wide 48 by 36.
  const RectF pill{at.x - std::max(r, textW * 0.5f + 9 * ps), at.y - r, 2 * std::max(r, textW * 0.5f + 9 * ps), 2 * r};
  ctx.canvas.FillRoundedRect(pill, r, t.badge);
  ctx.canvas.Text(badge, at, s);
}

}  // namespace rb::gui
