/*
 * Shows hit results as floating labels. OnTakeDamage fixes each label's look and its path in
 * 720-line pixels, OnFrame ages and removes them, and the overlay derives position and opacity
 * from the age at draw time.
 */
#include "stickman/ShowDamage.h"

#include "core/Random.h"
#include "engine/time/Tween.h"

namespace rb {

void ShowDamage::OnTakeDamage(const std::string& damage, bool isHeadshot, bool isCritical, const Vec3& worldPosition) {
  Label l;
  l.text = damage;
  // The order matters: a miss outranks a critical hit, which outranks a headshot.
  if (damage == "Miss") {
    l.color = Color::Rgb255(106, 13, 173);
    l.size = 30;
  } else if (isCritical) {
    l.color = Color::Rgb255(255, 0, 0);
    l.size = 50;
  } else if (isHeadshot) {
    l.color = Color::Rgb255(255, 235, 4);
    l.size = 50;
  } else {
    l.color = Color::White();
    l.size = 30;
  }
  // Relative to the screen centre, in 720 p pixels with y up.
  Camera* cam = Camera::main();
  Vec2 rel;
  if (cam) {
    Vec2 s = cam->WorldToScreenPoint(worldPosition);
    // On a 1440-pixel-high screen k is 0.5, so 200 pixels from the centre is stored as 100.
    float k = cam->screenHeight() > 0 ? 720.0f / cam->screenHeight() : 1.0f;
    rel = {(s.x - cam->screenWidth() * 0.5f) * k, (cam->screenHeight() * 0.5f - s.y) * k};
  }
  l.from = rel;
  l.to = {rel.x + Random::Cosmetic().Range(moveAmount.x, -moveAmount.x), rel.y + moveAmount.y};
  labels_.push_back(l);
}

void ShowDamage::OnFrame() {
  float dt = world().time().deltaTime();
  for (auto& l : labels_) l.age += dt;
  // At the default 0.9 s a label is removed after 1.125 s, when it has already been fully
  // transparent for a while.
  std::erase_if(labels_, [this](const Label& l) { return l.age >= duration * 1.25f; });
}

void ShowDamageOverlay::DrawOverlay(Canvas& canvas, float w, float h) {
  ShowDamage* sd = ShowDamage::gInstance();
  if (!sd) return;
  float k = h / 720.0f;
  for (const auto& l : sd->labels()) {
    // The drift ends at three quarters of the duration, while the fade runs on to its end.
    float move = mathf::Clamp01(l.age / (sd->duration * 0.75f));
    Vec2 p = Vec2::Lerp(l.from, l.to, EaseValue(Ease::OutQuad, move));
    float alpha = 1.0f - mathf::Clamp01(l.age / sd->duration);
    TextStyle st;
    st.size = l.size * k;
    st.bold = true;
    st.color = l.color.WithAlpha(alpha);
    st.h = Align::Center;
    st.v = Align::Middle;
    st.outline = Color(0, 0, 0, 0.7f * alpha);
    st.outlineWidth = 2.5f * k;
    // Scales back to the real canvas and flips y, which grows downwards there.
    canvas.Text(l.text, {w * 0.5f + p.x * k, h * 0.5f - p.y * k}, st);
  }
}

}  // namespace rb
