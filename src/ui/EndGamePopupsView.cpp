// The drawing of the end screen's pop-ups: the rating prompt and the talent reminder.
#include <string>

#include "engine/ui/Root.h"
#include "ui/EndGamePopups.h"
#include "ui/LayoutParts.h"

namespace rb {

namespace {
using gui::Button;
using gui::ButtonKind;
using gui::Layout;
using layoutparts::Need;
using layoutparts::TakePopup;
// Both pop-ups come from this one layout, and every Need call below names it.
constexpr const char* kLayouts = "ui/match_screens";
}  // namespace

// Sets up both pop-ups in one go, so building for either accessor makes both pointers valid. The
// handlers hold no pointer to the logic but ask for the instance on each click, and a click
// without one does nothing.
void EndGamePopupsView::Build(gui::Root& root) {
  gui::LayoutFile file = gui::LayoutFile::Load(kLayouts);
  gui::Widget& top = root.top();

  rate_ = &TakePopup(file, top, "rate", {600, 440});
  gui::Widget& stars = Need<gui::Widget>(*rate_, kLayouts, "stars", Layout::At(0.5f, 0, {440, 80}, {0, 96}));
  for (int i = 0; i < 5; ++i) {
    // The star alone, no face: a glyph lit in gold up to the stars given.
    Button& b = stars.Add<Button>("star" + std::to_string(i + 1), "", ButtonKind::Custom);
    b.color = Color(0, 0, 0, 0);
    // Centres fall at 0.1, 0.3, 0.5, 0.7 and 0.9 of the row. At the 440 width given above, that is
    // one star every 88, so stars 80 wide do not overlap.
    b.layout = Layout::At(0.1f + 0.2f * i, 0.5f, {80, 80});
    gui::Label& glyph = b.Add<gui::Label>("glyph", "\u2605");
    glyph.layout = Layout::Fill();
    glyph.size = 60;
    starGlyphs_[i] = &glyph;
    // `i` is copied into the handler, since the loop variable is gone by the time of a click.
    // Stars are counted from 1 in the logic, hence the + 1: the leftmost gives ClickStar(1).
    b.onClick = [i] {
      if (UIRateGame* r = UIRateGame::gInstance()) r->ClickStar(i + 1);
    };
    stars_[i] = &b;
  }
  offer_ = &Need<gui::Label>(*rate_, kLayouts, "offer", Layout::At(0.5f, 0, {540, 44}, {0, 186}));
  Need<Button>(*rate_, kLayouts, "rate", Layout::At(0.5f, 1, {300, 90}, {0, -86}), "RATE", ButtonKind::Primary).onClick = [] {
    if (UIRateGame* r = UIRateGame::gInstance()) r->ClickRate();
  };
  // Shared by the Later button and the back action, so leaving either way follows the same path
  // through ClickLater.
  auto later = [] {
    if (UIRateGame* r = UIRateGame::gInstance()) r->ClickLater();
  };
  Need<Button>(*rate_, kLayouts, "later", Layout::At(0.5f, 1, {220, 58}, {0, -20}), "Later", ButtonKind::Quiet).onClick = later;
  rate_->onBack = later;
  // Set only when the pop-up has no default focus yet, so one that is already there is kept.
  if (rate_->defaultFocus.empty()) rate_->defaultFocus = "rate";

  remind_ = &TakePopup(file, top, "remind", {600, 380});
  remindText_ = &Need<gui::Label>(*remind_, kLayouts, "text", Layout::At(0.5f, 0, {540, 96}, {0, 102}));
  Need<Button>(*remind_, kLayouts, "upgrade", Layout::At(0.5f, 1, {340, 90}, {0, -86}), "UPGRADE NOW", ButtonKind::Primary)
      .onClick = [] {
    if (UITalentRemind* r = UITalentRemind::gInstance()) r->ClickUpgradeNow();
  };
  auto remindLater = [] {
    if (UITalentRemind* r = UITalentRemind::gInstance()) r->ClickLater();
  };
  Need<Button>(*remind_, kLayouts, "later", Layout::At(0.5f, 1, {220, 58}, {0, -20}), "Later", ButtonKind::Quiet).onClick =
      remindLater;
  remind_->onBack = remindLater;
  if (remind_->defaultFocus.empty()) remind_->defaultFocus = "upgrade";
}

// `rate_` is null until Build has run, so the build has to come before the dereference.
gui::Popup& EndGamePopupsView::rate() {
  EnsureBuilt(host()->root());
  return *rate_;
}
gui::Popup& EndGamePopupsView::remind() {
  EnsureBuilt(host()->root());
  return *remind_;
}

void EndGamePopupsView::Refresh() {
  const gui::Theme& t = gui::CurrentTheme();
  const UIRateGame* rate = UIRateGame::gInstance();
  if (rate && rate->IsShow) {
    // With 3 stars given, glyphs 0, 1 and 2 are lit and 3 and 4 are not.
    for (int i = 0; i < 5; ++i) starGlyphs_[i]->color = i < rate->stars ? t.coin : t.toggleOff;
    offer_->text = rate->coinReward > 0 ? "Rate the game and get [FFC425]" + std::to_string(rate->coinReward) + " coins"
                                        : "Tell us how you like it";
  }
  // Stays outside the test above: a hidden or absent prompt must be synced too, or its pop-up
  // would not close.
  ScreenHost::Sync(*rate_, rate && rate->IsShow);

  const UITalentRemind* remind = UITalentRemind::gInstance();
  if (remind && remind->IsShow) {
    // A single point gets its own sentence for the singular.
    remindText_->text = remind->pointsLeft == 1 ? "You have 1 talent point to spend"
                                                : "You have " + std::to_string(remind->pointsLeft) + " talent points to spend";
  }
  ScreenHost::Sync(*remind_, remind && remind->IsShow);
}

}  // namespace rb
