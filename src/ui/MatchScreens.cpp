// The match's group of screens (see ScreenSets.h) and the drawing of the three around a
// match: the weapon choice, the revival offer and the end screen.
#include "ui/MatchScreens.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Counter.h"
#include "engine/ui/Icon.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Root.h"
#include "ui/EdgeMarkers.h"
#include "ui/EndGamePopups.h"
#include "ui/GameControls.h"
#include "ui/HideButtonIngame.h"
#include "ui/InGameUI.h"
#include "ui/LayoutParts.h"
#include "ui/ScreenSets.h"
#include "ui/UINotification.h"
#include "ui/UIController.h"

namespace rb {

namespace {

using gui::Button;
using gui::ButtonKind;
using gui::Layout;
using gui::Popup;
using layoutparts::Need;
using layoutparts::TakePopup;

constexpr const char* kLayouts = "ui/match_screens";

// The sign is put on unconditionally, so zero reads "+0".
std::string Plus(int64_t v) { return "+" + NumberExtension::ToDotNumber(v); }

// The rows of the end screen count up one after another, this far apart (real seconds).
constexpr float kRowStagger = 0.12f;

// A row across `into`, the `i`-th of rows `height` tall.
gui::Widget& StretchedRow(gui::Widget& into, const char* name, float height, size_t i) {
  // A width of 0 between the anchors 0 and 1 leaves the row exactly as wide as its parent. The
  // offset stacks the rows without a gap: row 2 at height 64 starts 128 below the top.
  gui::Widget& row = into.Add<gui::Widget>(name);
  row.layout = Layout::At(0.5f, 0, {0, height}, {0, height * static_cast<float>(i)});
  row.layout.anchorMin.x = 0;
  row.layout.anchorMax.x = 1;
  return row;
}

// T may be a Label or a Counter, which lets plain texts and counting numbers share one look. The
// text or format is left for the caller to set.
template <typename T>
T& NewLabel(gui::Widget& into, const char* name, Layout where, float size, Color color, Align h) {
  T& l = into.Add<T>(name);
  l.layout = where;
  l.size = size;
  l.bold = true;
  l.color = color;
  l.h = h;
  return l;
}

}  // namespace

// ---------------------------------------------------------------- building

void MatchScreensView::Build(gui::Root& root) {
  // The file object lasts only for this call. TakePopup moves each pop-up out of it into the tree
  // under `top`, which then owns it, while the members keep plain pointers for Refresh. A pop-up
  // has to be taken before its widgets, because Need searches the pop-up's card.
  gui::LayoutFile file = gui::LayoutFile::Load(kLayouts);
  gui::Widget& top = root.top();
  BuildPregame(top, file);

  revival_ = &TakePopup(file, top, "revival", {560, 420});
  count_ = &Need<gui::Label>(*revival_, kLayouts, "count", Layout::At(0.5f, 0, {200, 88}, {0, 98}));
  timer_ = &Need<gui::ProgressBar>(*revival_, kLayouts, "timer", Layout::At(0.5f, 0, {440, 18}, {0, 196}));
  // The handlers look up the screen at the moment of the click instead of keeping a pointer, so a
  // click after that screen has gone does nothing. This one serves both the button and the back
  // key.
  auto noThanks = [] {
    if (RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance()) rev->ClickNoThanks();
  };
  revivalVideo_ = &Need<Button>(*revival_, kLayouts, "watch", Layout::At(0.5f, 1, {320, 96}, {0, -92}), "WATCH",
                                ButtonKind::Primary);
  revivalVideo_->onClick = [] {
    if (RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance()) rev->ClickWatchVideo();
  };
  Need<Button>(*revival_, kLayouts, "nothanks", Layout::At(0.5f, 1, {240, 58}, {0, -22}), "No thanks", ButtonKind::Quiet)
      .onClick = noThanks;
  revival_->onBack = noThanks;  // Escape or B declines
  // A focus named in the layout file wins. The fallback name is sure to exist, as Need has just
  // found or made that button.
  if (revival_->defaultFocus.empty()) revival_->defaultFocus = "watch";

  BuildEndgame(top, file);
}

// Sets up the frame of the weapon choice only; the cards come from RefreshPregame, since they
// depend on the entries of the current showing.
void MatchScreensView::BuildPregame(gui::Widget& top, gui::LayoutFile& file) {
  pregame_ = &TakePopup(file, top, "pregame", {900, 470});
  weapons_ = &Need<gui::ScrollView>(*pregame_, kLayouts, "weapons", Layout::At(0.5f, 0, {860, 224}, {0, 96}),
                                    gui::ScrollView::Axis::Horizontal);
  // Need matches by name and kind, and its axis argument reaches only a list it makes itself. A
  // list from the file may therefore scroll the other way and is turned here.
  if (weapons_->axis != gui::ScrollView::Axis::Horizontal) {
    log::Warn("ui: {}: pregame/weapons scrolls sideways", kLayouts);
    weapons_->axis = gui::ScrollView::Axis::Horizontal;
  }
  weapons_->content().flow = gui::Grid::Flow::Columns;
  Need<Button>(*pregame_, kLayouts, "fight", Layout::At(1, 1, {320, 104}, {-30, -28}), "FIGHT", ButtonKind::Primary)
      .onClick = [] {
    if (ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance()) pre->ClickFight();
  };
  if (pregame_->defaultFocus.empty()) pregame_->defaultFocus = "fight";
}

// Finds or makes the fixed parts of the end screen. The two row holders stay as they are until
// RefreshEndgame fills them for a finished match.
void MatchScreensView::BuildEndgame(gui::Widget& top, gui::LayoutFile& file) {
  endgame_ = &TakePopup(file, top, "endgame", {920, 640});
  title_ = &Need<gui::Label>(*endgame_, kLayouts, "title", Layout::At(0.5f, 0, {600, 68}, {0, 14}));
  level_ = &Need<gui::Label>(*endgame_, kLayouts, "level", Layout::At(0.5f, 0, {400, 32}, {0, 78}));
  rows_ = &Need<gui::Widget>(*endgame_, kLayouts, "rows", Layout::At(0, 0, {456, 276}, {40, 128}));
  missionRows_ = &Need<gui::Widget>(*endgame_, kLayouts, "missions", Layout::At(1, 0, {332, 256}, {-38, 152}));
  coins_ = &Need<gui::Counter>(*endgame_, kLayouts, "coins", Layout::At(0.5f, 0, {280, 64}, {-160, 430}));
  exp_ = &Need<gui::Counter>(*endgame_, kLayouts, "exp", Layout::At(0.5f, 0, {260, 64}, {250, 430}));
  coins_->format = [](int64_t v) { return Plus(v); };
  exp_->format = [](int64_t v) { return Plus(v); };
  video_ = &Need<Button>(*endgame_, kLayouts, "video", Layout::At(0, 1, {300, 96}, {28, -22}), "x5 VIDEO");
  video_->onClick = [] {
    if (EndGameUI* end = EndGameUI::gInstance()) end->ClickWatchVideo();
  };
  Need<Button>(*endgame_, kLayouts, "home", Layout::At(0.5f, 1, {110, 96}, {0, -22}), "HOME").onClick = [] {
    if (EndGameUI* end = EndGameUI::gInstance()) end->ClickHome();
  };
  Need<Button>(*endgame_, kLayouts, "continue", Layout::At(1, 1, {300, 96}, {-28, -22}), "CONTINUE", ButtonKind::Primary)
      .onClick = [] {
    if (EndGameUI* end = EndGameUI::gInstance()) end->ClickContinue();
  };
  if (endgame_->defaultFocus.empty()) endgame_->defaultFocus = "continue";
}

// The three accessors build the tree first if needed, because the pop-up pointers are set only in
// Build. The view must already belong to a host.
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

// Looks a card up by weapon and trial flag together, as the id alone does not tell a trial card
// from an ordinary one. Returns null when there is no such card; do not keep the result past a
// rebuild of the cards.
gui::Button* MatchScreensView::CardOf(int weaponId, bool trial) {
  for (const Card& c : cards_) {
    if (c.weaponId == weaponId && c.trial == trial) return c.button;
  }
  return nullptr;
}

// ---------------------------------------------------------------- filling

void MatchScreensView::RefreshPregame() {
  // Works in two layers: the cards are rebuilt only when the version of the entries moves, while
  // border, level text and enabled state are brought up to date at every refresh of an open
  // screen. That keeps the widgets in place between changes.
  const ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance();
  if (pre && pre->IsShow && pre->version() != shownVersion_) {
    // The entries changed (a showing's trials, a weapon bought): the cards anew.
    shownVersion_ = pre->version();
    const gui::Theme& t = gui::CurrentTheme();
    // The two are cleared together, because `cards_` holds plain pointers to the widgets inside
    // the content.
    weapons_->content().Clear();
    cards_.clear();
    for (const ChooseWeaponItemUI& item : pre->items()) {
      gui::Widget& cell = weapons_->content().Add<gui::Widget>(item.sortName);
      // Added before the card and reaching 5 units beyond the cell on each side, so only a rim
      // shows around the card. The radius grows by the same 5 to keep the corners parallel.
      auto& border = cell.Add<gui::Panel>("equipped");
      border.layout = Layout::Fill(-5);
      border.color = t.coin;
      border.shadow = false;
      border.radius = t.buttonRadius + 5;
      auto& card = cell.Add<Button>("card", "", ButtonKind::Custom);
      card.layout = Layout::Fill();
      card.color = item.isFreeTrialWeapon ? Color::Rgb255(98, 64, 150) : t.cardInset;
      // Copied out for the click handler, which outlives this loop and must not refer to `item`.
      const int id = item.linkWeapon;
      const bool trial = item.isFreeTrialWeapon;
      card.onClick = [id, trial] {
        if (ChooseWeaponPregameUI* p = ChooseWeaponPregameUI::gInstance()) p->ClickItem(id, trial);
      };
      auto& icon = card.Add<gui::Icon>("picture", ChooseWeaponPregameUI::SpriteOf(item));
      icon.layout = Layout::At(0.5f, 0, {140, 70}, {0, 12});
      if (icon.sprite == "noweapon") icon.sprite = "icon-close";
      NewLabel<gui::Label>(card, "name", Layout::At(0.5f, 0, {156, 30}, {0, 84}), 24, t.text, Align::Center).text =
          ChooseWeaponPregameUI::NameOf(item);
      // Left without text here; the loop at the end of the method fills it at every refresh.
      gui::Label& level =
          NewLabel<gui::Label>(card, "level", Layout::At(0.5f, 0, {156, 28}, {0, 114}), 24, t.coin, Align::Center);
      if (trial) {
        auto& watch = card.Add<gui::Panel>("trial");
        watch.layout = Layout::At(0.5f, 1, {150, 38}, {0, -8});
        watch.color = t.primary;
        watch.radius = 12;
        watch.shadow = false;
        auto& v = watch.Add<gui::Icon>("video", "icon-video");
        v.layout = Layout::At(0, 0.5f, {28, 28}, {10, 0});
        NewLabel<gui::Label>(watch, "free", Layout::At(1, 0.5f, {100, 36}, {-8, 0}), 24, t.text, Align::Center).text =
            "TRY";
      }
      cards_.push_back({id, trial, &cell, &border, &card, &level});
    }
  }
  if (pre && pre->IsShow) {
    for (const Card& c : cards_) {
      // Stands in, with the card's own id and trial flag, in case no entry matches; otherwise the
      // loop below replaces it with the live entry.
      ChooseWeaponItemUI item{c.weaponId, c.trial, -1, {}};
      for (const ChooseWeaponItemUI& i : pre->items()) {
        if (i.linkWeapon == c.weaponId && i.isFreeTrialWeapon == c.trial) item = i;
      }
      c.border->visible = ChooseWeaponPregameUI::IsEquipped(item);
      c.level->text = ChooseWeaponPregameUI::LevelText(item);
      // While a video is showing, every card is locked, not just the one that started it.
      c.button->enabled = !pre->videoShowing;
    }
  }
  // Outside the condition on purpose: a screen that is hidden or no longer exists must close the
  // pop-up too.
  ScreenHost::Sync(*pregame_, pre && pre->IsShow);
}

// Runs in two stages. The refresh that finds the screen open but its pop-up not yet shown builds
// the rows and sets all numbers to zero; that refresh and the later ones start the counts as their
// times come. Sync stays last, since showing the pop-up earlier would hide the opening from the
// first test.
void MatchScreensView::RefreshEndgame() {
  const EndGameUI* end = EndGameUI::gInstance();
  const gui::Theme& t = gui::CurrentTheme();
  const double now = world().time().realtimeSinceStartup();
  if (end && end->IsShow && !endgame_->IsShown()) {
    // Just opened: the title, and every number counting up from nothing, row by row.
    title_->text = end->won ? "VICTORY" : "DEFEATED";
    title_->color = end->won ? t.coin : t.danger;
    level_->text = "Level " + std::to_string(end->level);
    rows_->Clear();
    statRows_.clear();
    const RectF area = rows_->rect();
    // rect() is in pixels while layouts are in units, hence the division by the scale. Before the
    // first layout pass the sizes may be zero; then a scale of 1 and the built-in height of the
    // holder are used.
    const float scale = rows_->pixelScale() > 0 ? rows_->pixelScale() : 1;
    const float rowsH = area.h > 0 ? area.h / scale : 276;
    // Rows shrink to fit but never grow past 64: in a height of 276, four rows get 64 each and
    // five get 55.2. The test for an empty list avoids dividing by zero.
    const float rowH = end->statItems.empty() ? 0 : std::min(64.0f, rowsH / end->statItems.size());
    for (size_t i = 0; i < end->statItems.size(); ++i) {
      const MatchRewardRow& r = end->statItems[i];
      gui::Widget& row = StretchedRow(*rows_, "row", rowH, i);
      auto& desc = NewLabel<gui::Label>(row, "description", Layout::At(0, 0.5f, {228, rowH}), 24, t.text, Align::Left);
      desc.text = r.description;
      desc.bold = false;
      desc.alpha = r.dimmed ? 0.2f : 1;
      auto& coin = NewLabel<gui::Counter>(row, "coin", Layout::At(1, 0.5f, {110, rowH}, {-114, 0}), 24, t.coin, Align::Right);
      auto& xp = NewLabel<gui::Counter>(row, "exp", Layout::At(1, 0.5f, {110, rowH}), 24, t.exp, Align::Right);
      coin.format = xp.format = [](int64_t v) { return Plus(v); };
      coin.SetValue(0, false);
      xp.SetValue(0, false);
      // Stores the goal values with the time the row may start counting: row 0 at once, row 3
      // after 0.36 s.
      statRows_.push_back({&coin, &xp, r.coin, r.exp, now + kRowStagger * i});
    }
    missionRows_->Clear();
    const RectF marea = missionRows_->rect();
    const float missionsH = marea.h > 0 ? marea.h / scale : 256;
    // The same fitting as above: in a height of 256, three missions get 64 each and five get 51.2.
    // Reward and progress then take half of that each.
    const float missionH = end->missions.empty() ? 0 : std::min(64.0f, missionsH / end->missions.size());
    for (size_t i = 0; i < end->missions.size(); ++i) {
      const EndGameMissionRow& m = end->missions[i];
      gui::Widget& row = StretchedRow(*missionRows_, "mission", missionH, i);
      auto& tick = row.Add<gui::Icon>("tick", m.done ? "icon-check" : "icon-lock");
      tick.layout = Layout::At(0, 0.5f, {26, 26});
      tick.color = m.done ? t.primary : t.textQuiet;
      auto& desc = NewLabel<gui::Label>(row, "description", Layout::At(0, 0.5f, {212, missionH}, {34, 0}), 24,
                                        m.done ? t.text : t.textQuiet, Align::Left);
      desc.text = m.description;
      desc.bold = false;
      desc.wrap = true;
      NewLabel<gui::Label>(row, "reward", Layout::At(1, 0, {84, missionH / 2}), 24, m.done ? t.coin : t.textQuiet,
                           Align::Right)
          .text = Plus(m.reward);
      // Progress beyond the goal is capped, so 7 out of 5 reads "5/5".
      NewLabel<gui::Label>(row, "progress", Layout::At(1, 1, {84, missionH / 2}), 24, t.textQuiet, Align::Right).text =
          std::to_string(std::min(m.progress, m.amount)) + "/" + std::to_string(m.amount);
    }
    coins_->SetValue(0, false);
    exp_->SetValue(0, false);
    totalsAt_ = now;
    // No match for a credited total of 0, so the totals are sent once even when nothing was
    // earned.
    shownCoin_ = -1;
  }
  if (end && end->IsShow) {
    for (StatRow& r : statRows_) {
      // A negative start time marks a row whose count has been started, so its values are set only
      // once.
      if (r.startAt >= 0 && now >= r.startAt) {
        r.coin->SetValue(r.coinValue);
        r.exp->SetValue(r.expValue);
        r.startAt = -1;
      }
    }
    // The totals count up to what was credited: after the video, on to six times the rows.
    if (now >= totalsAt_ && shownCoin_ != end->creditedCoin()) {
      // Remembering the sent value keeps the count from being restarted at every refresh. The
      // experience total goes along with it and is read again only when the credited coins change.
      shownCoin_ = end->creditedCoin();
      coins_->SetValue(shownCoin_);
      exp_->SetValue(end->totalExp);
    }
    video_->SetText(end->videoTaken ? "TAKEN" : Plus(end->coinEarnByWatchVideo()));
    // Offered once, not during a running video, and not when there are no coins to multiply.
    video_->enabled = !end->videoTaken && !end->videoShowing && end->totalCoin > 0;
  }
  ScreenHost::Sync(*endgame_, end && end->IsShow);
}

// Copies the state of the three screens into their pop-ups. Nothing is decided here: clicks go to
// the screens, and their answer is seen at the next refresh.
void MatchScreensView::Refresh() {
  RefreshPregame();

  const RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance();
  if (rev && rev->IsShow) {
    // Whole seconds rounded up, so the last second reads 1, not 0, while it can still be taken.
    count_->text = FormatNumber(std::ceil(std::max(0.0f, rev->TimeLeft())), "0");
    // The second argument is true only on the refresh that opens the pop-up, so the bar starts at
    // its place instead of moving there from the last showing. A zero `timeCount` gives an empty
    // bar.
    timer_->SetValue(rev->timeCount > 0 ? rev->TimeLeft() / rev->timeCount : 0, !revival_->IsShown());
    revivalVideo_->enabled = !rev->videoShowing;
  }
  // Has to follow the block above, which relies on the pop-up not being shown yet.
  ScreenHost::Sync(*revival_, rev && rev->IsShow);

  RefreshEndgame();
}

// ---------------------------------------------------------------- the group

namespace screens {

namespace {
// A static inside a function is made at its first use, so the order in which other files' globals
// are set up does not matter.
std::function<bool(std::string_view)>& Opener() {
  static std::function<bool(std::string_view)> opener;
  return opener;
}
}  // namespace

// Replaces whatever was set before; an empty function takes the opener away, and OpenMatchScreen
// then refuses.
void SetMatchScreenOpener(std::function<bool(std::string_view)> opener) { Opener() = std::move(opener); }

// Adds the screens first and their views after them. `machine` receives pointers to the end screen
// and the heads-up display, which the game object owns.
void AddMatchScreens(GameObject& ui, UIController& machine) {
  ui.AddComponent<ChooseWeaponPregameUI>();
  ui.AddComponent<RevivalUI_Rewarded>();
  machine.endGameUI = &ui.AddComponent<EndGameUI>();
  ui.AddComponent<UIRateGame>();
  ui.AddComponent<UITalentRemind>();
  ui.AddComponent<UINotification>();
  machine.inGameUI = &ui.AddComponent<InGameUI>();
  ui.AddComponent<GameControls>().order = 2;
  ui.AddComponent<EdgeMarkers>().order = 3;
  ui.AddComponent<HideButtonIngame>();
  // The host must be on `ui` before this call. Without one the screens still exist and work as
  // states, but none of these views is added.
  if (ScreenHost* host = ui.GetComponent<ScreenHost>()) {
    // Drawn in this order: the heads-up display under the pop-ups, the toasts over all.
    host->Add(ui.AddComponent<InGameView>());
    host->Add(ui.AddComponent<MatchScreensView>());
    host->Add(ui.AddComponent<EndGamePopupsView>());
    host->Add(ui.AddComponent<NotificationView>());
  }
}

// An unknown name returns false without a log line, before the opener is looked at. A known name
// without an opener logs a warning and returns false too; otherwise the opener's own answer is
// passed on.
bool OpenMatchScreen(std::string_view name) {
  static constexpr std::string_view kNames[] = {"pregame", "revival", "end-win", "end-lose"};
  if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) return false;
  const auto& open = Opener();
  if (!open) {
    log::Warn("The match's screens cannot be opened here (no match scene)");
    return false;
  }
  return open(name);
}

}  // namespace screens

}  // namespace rb
