/*
 * Animates the notice with two tweens, one for the box's scale and one for the backdrop's opacity,
 * whose values DrawOverlay() reads. Show() resets both and starts them, a tap on the grown box
 * calls Hide(), and the end of the shrinking deactivates the object. In the no-internet mode the
 * backdrop stays and a polling routine does the deactivating instead.
 */
#include "services/NoticePanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/BridgeController.h"
#include "services/OverlayWidgets.h"

namespace rb {

void NoticePanel::Show() {
  gameObject().SetActive(true);
  order = 900;  // to the front
  hiding_ = false;
  // Ends a WaitForInternet() left from an earlier Hide(), which would otherwise deactivate the
  // panel just shown.
  StopAllRoutines();
  showingNoInternet_ = noInternetObj && checkInternet;
  vfxNoInternet = false;
  TweenManager& tw = world().tweens();
  tw.Kill(scaleTween_);
  tw.Kill(fadeTween_);
  bgAlpha = 0;
  popupScale = 0;
  fadeTween_ = tw.Start({.duration = 0.25f, .ease = Ease::Linear}, [this](float p) { bgAlpha = 0.85f * p; }, this);
  // OutBack runs past 1 before it settles, so the box is briefly larger than its final size.
  scaleTween_ = tw.Start({.duration = 0.5f, .ease = Ease::OutBack}, [this](float p) { popupScale = p; }, this);
}

void NoticePanel::Hide() {
  TweenManager& tw = world().tweens();
  tw.Kill(scaleTween_);
  hiding_ = true;
  // Hide() may come while the box is still growing: from 0.6, half progress gives 0.3, with no
  // jump to full size first.
  const float from = popupScale;
  if (!canCache) {
    world().Destroy(&gameObject());
    return;
  }
  scaleTween_ = tw.Start({.duration = 0.25f, .ease = Ease::InBack}, [this, from](float p) { popupScale = from * (1 - p); }, this);
  if (showingNoInternet_) {
    tw.OnComplete(scaleTween_, [this] { vfxNoInternet = true; });
    StartRoutine(WaitForInternet());
    return;
  }
  tw.Kill(fadeTween_);
  const float bgFrom = bgAlpha;
  fadeTween_ = tw.Start({.duration = 0.1f, .ease = Ease::Linear}, [this, bgFrom](float p) { bgAlpha = bgFrom * (1 - p); }, this);
  // Hangs on the scale tween because it is the longer one, 0.25 s against 0.1 s, so the backdrop
  // has faded by then.
  tw.OnComplete(scaleTween_, [this] { gameObject().SetActive(false); });
}

Routine NoticePanel::WaitForInternet() {
  for (;;) {
    BridgeController* g = BridgeController::gInstance();
    if (g && g->HasInternet()) {
      gameObject().SetActive(false);
      co_return;
    }
    co_await WaitRealSeconds(1);
  }
}

RectF NoticePanel::Box(Vec2 screen) const {
  RectF full = overlay::CenteredPanel(screen, 620, 300);
  const float s = popupScale;
  // Scales about the centre: at 0.5 a 620x300 box becomes 310x150 in the same place.
  return {full.Center().x - full.w * s * 0.5f, full.Center().y - full.h * s * 0.5f, full.w * s, full.h * s};
}

void NoticePanel::OnFrame() {
  if (hiding_ || popupScale < 0.99f) return;
  if (overlay::AnyTap()) Hide();
}

void NoticePanel::DrawOverlay(Canvas& c, float w, float h) {
  const Vec2 screen{w, h};
  if (bgAlpha > 0) overlay::Dim(c, screen, bgAlpha);
  if (popupScale <= 0.01f) {
    if (vfxNoInternet) {
      TextStyle s;
      s.size = 28;
      s.h = Align::Center;
      s.color = overlay::kRed;
      c.Text("Waiting for a connection...", {w * 0.5f, h * 0.5f}, s);
    }
    return;
  }
  const RectF box = Box(screen);
  overlay::Panel(c, box, overlay::kPanel);
  TextStyle s;
  s.size = 28 * popupScale;
  s.h = Align::Center;
  s.v = Align::Middle;
  const std::string text = showingNoInternet_ ? "No internet connection" : contentTxt;
  c.Text(text, box.Center(), s);
}

}  // namespace rb
