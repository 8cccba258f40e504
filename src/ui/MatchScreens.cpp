#include "ui/MatchScreens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "core/Log.h"
#include "core/Numbers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Counter.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "ui/EdgeMarkers.h"
#include "ui/GameControls.h"
#include "ui/HideButtonIngame.h"
#include "ui/InGameUI.h"
#include "ui/ScreenSets.h"
#include "ui/UIController.h"

namespace rb {

void ChooseWeaponPregameUI::SShow(std::function<void()> onHide) {
  onHide_ = std::move(onHide);
  PopupUI::SShow();
}

void ChooseWeaponPregameUI::HHide() {
  if (!IsShow) return;
  PopupUI::HHide();
  auto cb = std::move(onHide_);
  onHide_ = nullptr;
  if (cb) cb();
}

void ChooseWeaponPregameUI::ClickFight() { HHide(); }

void RevivalUI_Rewarded::SShow(std::function<void(bool)> onHide) {
  timeLeft = countdown;
  onHide_ = std::move(onHide);
  PopupUI::SShow();
}

void RevivalUI_Rewarded::Close(bool revived) {
  if (!IsShow) return;
  PopupUI::HHide();
  auto cb = std::move(onHide_);
  onHide_ = nullptr;
  if (cb) cb(revived);
}

void RevivalUI_Rewarded::HHide() { Close(true); }
void RevivalUI_Rewarded::ClickWatchVideo() { Close(true); }
void RevivalUI_Rewarded::ClickNoThanks() { Close(false); }

void RevivalUI_Rewarded::OnFrame() {
  if (!IsShow) return;
  timeLeft -= world().time().unscaledDeltaTime();
  if (timeLeft <= 0) Close(false);
}

EndGameUI* EndGameUI::gInstance() {
  UIController* ui = UIController::gInstance();
  return ui ? dynamic_cast<EndGameUI*>(ui->endGameUI) : nullptr;
}

void EndGameUI::SShow() {
  if (IsShow) return;
  videoTaken = false;
  GameUI::SShow();
  if (creditRewards) creditRewards(*this);
}

void EndGameUI::ClickWatchVideo() {
  if (!IsShow || videoTaken) return;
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

namespace {

using gui::Button;
using gui::ButtonKind;
using gui::Layout;
using gui::Popup;

constexpr const char* kLayouts = "ui/match_screens";

// The pop-up of that name from the layout file; a plain one (logged) when the file has none.
Popup& TakePopup(gui::LayoutFile& file, gui::Widget& into, const char* name, Vec2 card) {
  std::unique_ptr<gui::Widget> w = file.Take(name);
  if (w && !dynamic_cast<Popup*>(w.get())) {
    log::Warn("ui: {}: \"{}\" is not a popup; a plain one is used", kLayouts, name);
    w.reset();
  }
  if (!w) w = std::make_unique<Popup>(name, card);
  auto& p = static_cast<Popup&>(into.AddChild(std::move(w)));
  return p;
}

// The widget of that name and kind in the pop-up's card, or a plain one put at `where`
// (logged), so a damaged layout file still leaves every button the match needs.
template <typename T>
constexpr const char* KindName() {
  if constexpr (std::is_same_v<T, Button>) return "button";
  else if constexpr (std::is_same_v<T, gui::Counter>) return "counter";
  else if constexpr (std::is_same_v<T, gui::ProgressBar>) return "progress bar";
  else return "label";
}

template <typename T, typename... A>
T& Need(Popup& p, const char* name, Layout where, A&&... args) {
  if (T* w = p.FindAs<T>(name)) return *w;
  log::Warn("ui: {}: {} has no {} \"{}\"; a plain one is used", kLayouts, p.name, KindName<T>(), name);
  T& w = p.card().Add<T>(name, std::forward<A>(args)...);
  w.layout = where;
  return w;
}

std::string Plus(int64_t v) { return "+" + NumberExtension::ToDotNumber(v); }

}  // namespace

void MatchScreensView::Build(gui::Root& root) {
  gui::LayoutFile file = gui::LayoutFile::Load(kLayouts);
  gui::Widget& top = root.top();

  pregame_ = &TakePopup(file, top, "pregame", {520, 300});
  Need<Button>(*pregame_, "fight", Layout::At(0.5f, 1, {320, 104}, {0, -40}), "FIGHT", ButtonKind::Primary).onClick = [] {
    if (ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance()) pre->ClickFight();
  };
  if (pregame_->defaultFocus.empty()) pregame_->defaultFocus = "fight";

  revival_ = &TakePopup(file, top, "revival", {560, 420});
  count_ = &Need<gui::Label>(*revival_, "count", Layout::At(0.5f, 0, {200, 88}, {0, 98}));
  timer_ = &Need<gui::ProgressBar>(*revival_, "timer", Layout::At(0.5f, 0, {440, 18}, {0, 196}));
  auto noThanks = [] {
    if (RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance()) rev->ClickNoThanks();
  };
  Need<Button>(*revival_, "watch", Layout::At(0.5f, 1, {320, 96}, {0, -92}), "WATCH", ButtonKind::Primary).onClick = [] {
    if (RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance()) rev->ClickWatchVideo();
  };
  Need<Button>(*revival_, "nothanks", Layout::At(0.5f, 1, {240, 58}, {0, -22}), "No thanks", ButtonKind::Quiet).onClick =
      noThanks;
  revival_->onBack = noThanks;  // Escape or B declines
  if (revival_->defaultFocus.empty()) revival_->defaultFocus = "watch";

  endgame_ = &TakePopup(file, top, "endgame", {640, 440});
  title_ = &Need<gui::Label>(*endgame_, "title", Layout::At(0.5f, 0, {560, 84}, {0, 30}));
  coins_ = &Need<gui::Counter>(*endgame_, "coins", Layout::At(0.5f, 0, {400, 60}, {0, 136}));
  exp_ = &Need<gui::Counter>(*endgame_, "exp", Layout::At(0.5f, 0, {400, 56}, {0, 206}));
  coins_->format = [](int64_t v) { return Plus(v) + " coins"; };
  exp_->format = [](int64_t v) { return Plus(v) + " exp"; };
  video_ = &Need<Button>(*endgame_, "video", Layout::At(0, 1, {264, 96}, {36, -36}), "x5 VIDEO");
  video_->onClick = [] {
    if (EndGameUI* end = EndGameUI::gInstance()) end->ClickWatchVideo();
  };
  Need<Button>(*endgame_, "continue", Layout::At(1, 1, {264, 96}, {-36, -36}), "CONTINUE", ButtonKind::Primary).onClick = [] {
    if (EndGameUI* end = EndGameUI::gInstance()) end->ClickContinue();
  };
  if (endgame_->defaultFocus.empty()) endgame_->defaultFocus = "continue";
}

gui::Popup& MatchScreensView::pregame() {
  EnsureBuilt(host()->root());
  return *pregame_;
}
gui::Popup& MatchScreensView::revival() {
  EnsureBuilt(host()->root());
  return *revival_;
}
gui::Popup& MatchScreensView::endgame() {
  EnsureBuilt(host()->root());
  return *endgame_;
}

void MatchScreensView::Refresh() {
  const ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance();
  ScreenHost::Sync(*pregame_, pre && pre->IsShow);

  const RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance();
  if (rev && rev->IsShow) {
    // Whole seconds rounded up, so the last second reads 1, not 0, while it can still be taken.
    count_->text = FormatNumber(std::ceil(std::max(0.0f, rev->timeLeft)), "0");
    timer_->SetValue(rev->countdown > 0 ? rev->timeLeft / rev->countdown : 0, !revival_->IsShown());
  }
  ScreenHost::Sync(*revival_, rev && rev->IsShow);

  const EndGameUI* end = EndGameUI::gInstance();
  if (end && end->IsShow) {
    if (!endgame_->IsShown()) {
      // Just opened: the title, and the rewards counting up from nothing.
      title_->text = end->won ? "VICTORY" : "DEFEATED";
      title_->color = end->won ? gui::CurrentTheme().coin : gui::CurrentTheme().danger;
      coins_->SetValue(0, false);
      coins_->SetValue(end->totalCoin);
      exp_->SetValue(0, false);
      exp_->SetValue(end->totalExp);
    }
    video_->SetText(end->videoTaken ? "TAKEN" : "x5 VIDEO");
    video_->enabled = !end->videoTaken;
  }
  ScreenHost::Sync(*endgame_, end && end->IsShow);
}

namespace screens {

void AddMatchScreens(GameObject& ui, UIController& machine) {
  ui.AddComponent<ChooseWeaponPregameUI>();
  ui.AddComponent<RevivalUI_Rewarded>();
  machine.endGameUI = &ui.AddComponent<EndGameUI>();
  machine.inGameUI = &ui.AddComponent<InGameUI>();
  ui.AddComponent<IngameHud>().order = 0;
  ui.AddComponent<GameControls>().order = 2;
  ui.AddComponent<EdgeMarkers>().order = 3;
  ui.AddComponent<HideButtonIngame>();
  if (ScreenHost* host = ui.GetComponent<ScreenHost>()) host->Add(ui.AddComponent<MatchScreensView>());
}

bool OpenMatchScreen(std::string_view) { return false; }

}  // namespace screens

}  // namespace rb
