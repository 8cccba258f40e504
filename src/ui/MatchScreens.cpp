#include "ui/MatchScreens.h"

#include "core/Log.h"
#include "core/Numbers.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace rb {

void ChooseWeaponPregameUI::SShow(std::function<void()> onHide) {
  isShowing = true;
  onHide_ = std::move(onHide);
}

void ChooseWeaponPregameUI::HHide() {
  if (!isShowing) return;
  isShowing = false;
  auto cb = std::move(onHide_);
  onHide_ = nullptr;
  if (cb) cb();
}

void ChooseWeaponPregameUI::ClickFight() { HHide(); }

void RevivalUI_Rewarded::SShow(std::function<void(bool)> onHide) {
  isShowing = true;
  timeLeft = countdown;
  onHide_ = std::move(onHide);
}

void RevivalUI_Rewarded::Close(bool revived) {
  if (!isShowing) return;
  isShowing = false;
  auto cb = std::move(onHide_);
  onHide_ = nullptr;
  if (cb) cb(revived);
}

void RevivalUI_Rewarded::HHide() { Close(true); }
void RevivalUI_Rewarded::ClickWatchVideo() { Close(true); }
void RevivalUI_Rewarded::ClickNoThanks() { Close(false); }

void RevivalUI_Rewarded::OnFrame() {
  if (!isShowing) return;
  timeLeft -= world().time().unscaledDeltaTime();
  if (timeLeft <= 0) Close(false);
}

void EndGameUI::SShow() {
  isShowing = true;
  videoTaken = false;
  if (onShow) onShow(*this);
}

void EndGameUI::HHide() { isShowing = false; }

void EndGameUI::ClickWatchVideo() {
  if (!isShowing || videoTaken) return;
  videoTaken = true;
  if (onVideoWatched) onVideoWatched(*this);
}

void EndGameUI::ClickContinue() {
  HHide();
  if (onContinue) onContinue();
}

void EndGameUI::ClickHome() {
  HHide();
  if (onHome) onHome();
}

void MatchScreensOverlay::DrawOverlay(Canvas& c, float w, float h) {
  float s = ui::Scale(h);
  if (auto* pre = ChooseWeaponPregameUI::gInstance(); pre && pre->isShowing) {
    RectF panel{w * 0.5f - 260 * s, h * 0.5f - 150 * s, 520 * s, 300 * s};
    ui::Panel(c, panel, s);
    ui::Label(c, "READY?", {w * 0.5f, panel.y + 70 * s}, 48, s);
    RectF b{w * 0.5f - 140 * s, panel.y + 170 * s, 280 * s, 84 * s};
    ui::Button(c, b, "FIGHT", ui::Palette::Good(), s);
    if (ui::Clicked(b)) pre->ClickFight();
  }
  if (auto* rev = RevivalUI_Rewarded::gInstance(); rev && rev->isShowing) {
    RectF panel{w * 0.5f - 280 * s, h * 0.5f - 170 * s, 560 * s, 340 * s};
    ui::Panel(c, panel, s);
    ui::Label(c, "REVIVE?", {w * 0.5f, panel.y + 60 * s}, 48, s);
    ui::Label(c, FormatNumber(std::max(0.0f, rev->timeLeft), "0"), {w * 0.5f, panel.y + 130 * s}, 56, s,
              ui::Palette::Coin());
    RectF yes{panel.x + 40 * s, panel.y + 220 * s, 230 * s, 80 * s};
    RectF no{panel.Right() - 270 * s, panel.y + 220 * s, 230 * s, 80 * s};
    ui::Button(c, yes, "WATCH", ui::Palette::Good(), s);
    ui::Button(c, no, "NO THANKS", ui::Palette::Neutral(), s);
    if (ui::Clicked(yes)) rev->ClickWatchVideo();
    else if (ui::Clicked(no)) rev->ClickNoThanks();
  }
  if (auto* end = EndGameUI::gInstance(); end && end->isShowing) {
    RectF panel{w * 0.5f - 320 * s, h * 0.5f - 210 * s, 640 * s, 420 * s};
    ui::Panel(c, panel, s);
    ui::Label(c, end->won ? "VICTORY" : "DEFEATED", {w * 0.5f, panel.y + 64 * s}, 56, s,
              end->won ? ui::Palette::Coin() : ui::Palette::Warn());
    ui::Label(c, "+" + NumberExtension::ToDotNumber(end->totalCoin) + " coins", {w * 0.5f, panel.y + 150 * s}, 36, s,
              ui::Palette::Coin());
    ui::Label(c, "+" + NumberExtension::ToDotNumber(end->totalExp) + " exp", {w * 0.5f, panel.y + 200 * s}, 32, s,
              ui::Palette::Exp());
    RectF video{panel.x + 40 * s, panel.y + 300 * s, 260 * s, 84 * s};
    RectF cont{panel.Right() - 300 * s, panel.y + 300 * s, 260 * s, 84 * s};
    ui::Button(c, video, end->videoTaken ? "TAKEN" : "x5 VIDEO", ui::Palette::Exp(), s);
    ui::Button(c, cont, "CONTINUE", ui::Palette::Good(), s);
    if (ui::Clicked(video)) end->ClickWatchVideo();
    else if (ui::Clicked(cont)) end->ClickContinue();
  }
}

}  // namespace rb
