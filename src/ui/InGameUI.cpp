#include "ui/InGameUI.h"

#include <algorithm>
#include <memory>

#include "core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Root.h"
#include "engine/ui/Screen.h"
#include "engine/ui/WidgetTween.h"
#include "fight/ServiceCalls.h"
#include "ui/SoundAndMusicController.h"
#include "ui/UIController.h"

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
  ++timeShows_;
}

void InGameUI::SetProgressBar(float amount, bool instant) {
  target_ = mathf::Clamp01(amount);
  instant_ = instant;
}

void InGameUI::ClickSetting() {
  if (!App::CanClick(this, 0.1f)) return;
  if (onSetting) onSetting();
  else if (UIController* ui = UIController::gInstance()) ui->ShowPopup(GameUIState::Setting);
}

// ---- drawing ----

namespace {

// A button the keyboard and the pad never reach: during a match their keys steer the
// fighter (the pad's A is a jump, not a press on the pause).
class HudButton : public gui::Button {
 public:
  using gui::Button::Button;
  bool Focusable() const override { return false; }
};

constexpr float kPopGroup = 5;  // the big text's pop-in

// The big text, with the player of its pop-in: the player goes with the widget, while the
// root whose tween runner it uses is still there (a player held by the view outlived it).
class BigText : public gui::Label {
 public:
  using gui::Label::Label;
  gui::TweenManager pop{this, kPopGroup};
};

}  // namespace

void InGameView::Build(gui::Root& root) {
  const gui::Theme& t = gui::CurrentTheme();
  screen_ = &root.top().Add<gui::Screen>("ingame");
  screen_->layout = gui::Layout::Fill();
  gui::Screen::AddDefaultTweens(*screen_, t);

  // The level bar: the level in play, the points towards the target, the next level.
  bar_ = &screen_->Add<gui::Widget>("levelbar");
  bar_->layout = gui::Layout::At(0.5f, 0, {560, 56}, {0, 0});
  bar_->layout.safeArea = true;
  auto badge = [&](const char* name, float ax, Color color) -> gui::Label& {
    auto& p = bar_->Add<gui::Panel>(std::string(name) + "Badge");
    p.layout = gui::Layout::At(ax, 0.5f, {76, 56});
    p.color = color;
    p.radius = 28;
    p.shadow = false;
    auto& l = p.Add<gui::Label>(name);
    l.layout = gui::Layout::Fill(4);
    l.bold = true;
    l.size = 30;
    return l;
  };
  current_ = &badge("current", 0, t.secondary);
  next_ = &badge("next", 1, Color(t.cardInset.r, t.cardInset.g, t.cardInset.b, 0.9f));
  points_ = &bar_->Add<gui::ProgressBar>("points");
  points_->layout = gui::Layout::Centered({392, 22});
  points_->fill = t.coin;
  points_->track = Color(0, 0, 0, 0.45f);

  settings_ = &screen_->Add<HudButton>("settings", "", gui::ButtonKind::Secondary);
  settings_->SetIcon("icon-gear");
  settings_->layout = gui::Layout::At(1, 0, {76, 76});
  settings_->layout.safeArea = true;
  settings_->onClick = [] {
    if (UIController* ui = UIController::gInstance(); ui && ui->inGameUI) ui->inGameUI->ClickSetting();
  };

  auto& big = screen_->Add<BigText>("time");
  big_ = &big;
  big_->layout = gui::Layout::At(0.5f, 0.36f, {1100, 150});
  big_->size = 96;
  big_->bold = true;
  big_->outline = true;
  big_->tweens.push_back(gui::WidgetTween::Scale(1.35f, 1, 0.2f, kPopGroup, Ease::OutBack));
  big_->tweens.push_back(gui::WidgetTween::Position({0, -24}, {0, 0}, 0.2f, kPopGroup));
  static_assert(kPopGroup != gui::kShowGroup && kPopGroup != gui::kHideGroup);
  pop_ = &big.pop;
  screen_->SetShown(false);
}

void InGameView::Refresh() {
  UIController* ui = UIController::gInstance();
  const InGameUI* hud = ui ? ui->inGameUI : nullptr;
  const bool on = hud && hud->IsShow;
  if (on) {
    current_->text = std::to_string(hud->level());
    next_->text = std::to_string(hud->level() + 1);
    if (hud->progressTarget() != shownTarget_) {
      shownTarget_ = hud->progressTarget();
      points_->SetValue(shownTarget_, hud->progressInstant() || !screen_->IsShown());
    }
    if (hud->timeShows() != shownTimes_) {
      shownTimes_ = hud->timeShows();
      big_->text = hud->timeText();
      big_->visible = !big_->text.empty();
      if (big_->visible) pop_->Play();
    }
    // Under the banner while one shows at the top.
    const float ps = bar_->pixelScale() > 0 ? bar_->pixelScale() : 1;
    const float banner = service::BannerHeight() / ps;
    bar_->layout.pos.y = banner;
    settings_->layout.pos.y = banner;
  }
  if (on && !screen_->IsShown()) screen_->Show();
  else if (!on && screen_->IsShown()) screen_->Hide();
}

}  // namespace rb
