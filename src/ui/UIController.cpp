#include "ui/UIController.h"

#include "core/Numbers.h"
#include "fight/ServiceCalls.h"
#include "ui/MatchScreens.h"
#include "ui/SoundAndMusicController.h"
#include "ui/Widgets.h"

namespace rb {

void UIController::SwitchState(UIState s) {
  state = s;
  if (s == UIState::EndGame) {
    if (EndGameUI* end = EndGameUI::gInstance()) end->SShow();
  }
  // The in-game screen and the menu start their music as they show.
  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) {
    if (s == UIState::Ingame) snd->PlayInGameMusic();
    else if (s == UIState::Menu) snd->PlayMenuMusic();
  }
  onStateChanged.Invoke(s);
}

void UIController::SetTarget(float amount, bool instant) {
  target_ = mathf::Clamp01(amount);
  if (instant) shown_ = target_;
}

void UIController::OnFrame() {
  float dt = world().time().unscaledDeltaTime();
  timeAge_ += dt;
  shown_ = mathf::MoveTowards(shown_, target_, dt * 1.5f);
}

void IngameHud::DrawOverlay(Canvas& c, float w, float h) {
  UIController* ui = UIController::gInstance();
  if (!ui || ui->state != UIState::Ingame) return;
  float s = ui::Scale(h);
  // Level and points bar across the top, under the banner when one shows.
  const float top = service::BannerHeight();
  ui::Label(c, FormatText("LEVEL {0}", {ui->level()}), {w * 0.5f, top + 30 * s}, 28, s, Color::White());
  RectF bar{w * 0.5f - 200 * s, top + 52 * s, 400 * s, 18 * s};
  c.FillRoundedRect(bar, 9 * s, Color(0, 0, 0, 0.45f));
  RectF fill = bar;
  fill.w = std::max(bar.h, bar.w * ui->targetShown());
  if (ui->targetShown() > 0.001f) c.FillRoundedRect(fill, 9 * s, ui::Palette::Coin());
  // The big centred text pops in.
  if (!ui->timeText().empty()) {
    float pop = 1.0f + 0.35f * std::max(0.0f, 1.0f - ui->timeAge() * 5.0f);
    ui::Label(c, ui->timeText(), {w * 0.5f, h * 0.36f}, 96 * pop, s, Color::White());
  }
}

}  // namespace rb
