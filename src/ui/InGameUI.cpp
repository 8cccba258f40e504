#include "ui/InGameUI.h"

#include <algorithm>

#include "core/Numbers.h"
#include "fight/ServiceCalls.h"
#include "ui/SoundAndMusicController.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace rb {

void InGameUI::OnCreate() {
  GameUI::OnCreate();
  ShowTime("");
}

void InGameUI::SShow() {
  const bool was = IsShow;
  GameUI::SShow();
  if (was) return;
  // Back from one of the match's pop-ups (the weapon choice, the revival offer) the track
  // that plays goes on; a new one is drawn only when none does.
  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance(); snd && !snd->IsInGameMusicOn()) {
    snd->PlayInGameMusic();
  }
}

void InGameUI::ShowTime(const std::string& text) {
  timeText_ = text;
  timeAge_ = 0;
}

void InGameUI::SetProgressBar(float amount, bool instant) {
  target_ = mathf::Clamp01(amount);
  if (instant) shown_ = target_;
}

void InGameUI::ClickSetting() {
  if (App::CanClick(this, 0.1f) && onSetting) onSetting();
}

void InGameUI::OnFrame() {
  const float dt = world().time().unscaledDeltaTime();
  timeAge_ += dt;
  shown_ = mathf::MoveTowards(shown_, target_, dt * 1.5f);
}

void IngameHud::DrawOverlay(Canvas& c, float w, float h) {
  UIController* ui = UIController::gInstance();
  const InGameUI* hud = ui ? ui->inGameUI : nullptr;
  if (!hud || !hud->IsShow) return;
  float s = ui::Scale(h);
  // Level and points bar across the top, under the banner when one shows.
  const float top = service::BannerHeight();
  ui::Label(c, FormatText("LEVEL {0}", {hud->level()}), {w * 0.5f, top + 30 * s}, 28, s, Color::White());
  RectF bar{w * 0.5f - 200 * s, top + 52 * s, 400 * s, 18 * s};
  c.FillRoundedRect(bar, 9 * s, Color(0, 0, 0, 0.45f));
  RectF fill = bar;
  fill.w = std::max(bar.h, bar.w * hud->progressShown());
  if (hud->progressShown() > 0.001f) c.FillRoundedRect(fill, 9 * s, ui::Palette::Coin());
  // The big centred text pops in.
  if (!hud->timeText().empty()) {
    float pop = 1.0f + 0.35f * std::max(0.0f, 1.0f - hud->timeAge() * 5.0f);
    ui::Label(c, hud->timeText(), {w * 0.5f, h * 0.36f}, 96 * pop, s, Color::White());
  }
}

}  // namespace rb
