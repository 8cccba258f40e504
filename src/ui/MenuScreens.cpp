// The main menu, daily reward, online bonus and missions screens of the game scene (see
// ScreenSets.h and MenuScreens.h).
#include "ui/MenuScreens.h"

#include <memory>

#include "core/Log.h"
#include "core/Numbers.h"
#include "engine/device/DeviceClock.h"
#include "engine/runtime/Services.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ScrollView.h"
#include "ui/CoinCounter.h"
#include "ui/MenuUI.h"
#include "ui/MetaScreens.h"
#include "ui/ScreenParts.h"
#include "ui/ScreenSets.h"
#include "ui/UIController.h"

namespace rb {

using gui::Button;
using gui::ButtonKind;
using gui::Label;
using gui::Layout;
using gui::Popup;
using screenparts::Need;

namespace {

// The layout's name, used both to load the file and in each Need call below.
constexpr const char* kLayouts = "ui/menu_screens";

// `card` is the size of the plain pop-up made when the layout file has none under this name; an
// authored one is taken as it stands.
Popup& TakePopup(gui::LayoutFile& file, gui::Widget& top, const char* name, Vec2 card) {
  return screenparts::Take<Popup>(file, top, name, [&] { return std::make_unique<Popup>(name, card); });
}

// A null widget gives null, so a caller tests one pointer for both a missing parent and a missing
// child.
template <typename T>
T* Find(gui::Widget* w, const char* name) {
  return w ? w->FindAs<T>(name) : nullptr;
}

// A sprite the library has, else `fallback` (authored names may lack a picture).
std::string SpriteOr(const std::string& name, const char* fallback) {
  // With no sprite library at all the fallback is returned too. The fallback itself is not looked
  // up, so pass a name that is known to exist.
  const SpriteLibrary* lib = Services::Get().sprites;
  return lib && lib->Find(name) ? name : fallback;
}

// Today's gift is the row with the border; the days before it in the cycle are taken.
int TodayRow(const DailyRewardUI& d) {
  // The first bordered row wins. -1 means no row has the border, and RefreshDaily then shows
  // neither a glow nor a tick.
  for (size_t i = 0; i < d.dailyRewardItemUis.size(); ++i) {
    if (d.dailyRewardItemUis[i].border) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// ---- building ----

void MenuScreensView::Build(gui::Root& root) {
  // Loaded once and shared by the four builders. The object ends with this call; later frames work
  // through the widget pointers the builders keep in members.
  gui::LayoutFile file = gui::LayoutFile::Load(kLayouts);
  gui::Widget& top = root.top();
  BuildMenu(top, file);
  BuildDaily(top, file);
  BuildBonus(top, file);
  BuildMissions(top, file);
}

void MenuScreensView::BuildMenu(gui::Widget& top, gui::LayoutFile& file) {
  menu_ = &screenparts::Take<gui::Screen>(file, top, "menu", [] { return std::make_unique<gui::Screen>("menu"); });
  menu_->layout = Layout::Fill();
  // A focus named in the layout file wins; "play" only fills an empty one. The pop-ups below
  // follow the same rule.
  if (menu_->defaultFocus.empty()) menu_->defaultFocus = "play";
  const gui::Theme& theme = gui::CurrentTheme();
  // A fade in, the navigation sliding in from the left and Play from the right.
  menu_->tweens.push_back(gui::WidgetTween::Alpha(0, 1, theme.showTime, gui::kShowGroup));
  // Leaving is a fade alone: the slides added below all belong to the show group.
  menu_->tweens.push_back(gui::WidgetTween::Alpha(1, 0, theme.hideTime, gui::kHideGroup));

  level_ = &Need<Label>(*menu_, kLayouts, "level", Layout::At(0, 0, {220, 56}));
  // The label keeps itself inside the safe area when there is no "levelCard". When there is one,
  // the flag the label already has stands.
  level_->layout.safeArea = level_->layout.safeArea || !menu_->Find("levelCard");
  // A row ties a button's name to the MenuUI operation it calls. `y` is measured from the middle
  // of the left edge and serves only the default place: the first four are 88 apart, so buttons 76
  // high leave 12 between them.
  struct Nav {
    const char* name;
    const char* text;
    float y;
    void (MenuUI::*click)();
  };
  const Nav navs[] = {{"shop", "SHOP", -132, &MenuUI::ClickShop},
                      {"upgrade", "UPGRADE", -44, &MenuUI::ClickUpgrade},
                      {"talents", "TALENTS", 44, &MenuUI::ClickTalents},
                      {"missions", "MISSIONS", 132, &MenuUI::ClickMissions},
                      {"settings", "", 0, &MenuUI::ClickSettings},
                      {"bonus", "BONUS", 0, &MenuUI::ClickOnlineBonus}};
  for (const Nav& n : navs) {
    Layout where = Layout::At(0, 0.5f, {236, 76}, {0, n.y});
    where.safeArea = true;
    Button& b = Need<Button>(*menu_, kLayouts, n.name, where, n.text);
    // The member pointer is copied because `n` refers into the local `navs`, which is gone by the
    // time a click comes. The menu is looked up at each click, so one that no longer exists is
    // simply not called.
    auto click = n.click;
    b.onClick = [click] {
      if (MenuUI* m = MenuUI::gInstance()) (m->*click)();
    };
    // The test reads the layout the button really has, not the default in `where`. A button
    // anchored at x = 0 slides in from the left; one the layout file anchors at x = 1 gets no
    // slide here.
    if (b.layout.anchorMin.x < 0.5f) b.tweens.push_back(gui::WidgetTween::Position({-80, 0}, {0, 0}, 0.26f, gui::kShowGroup));
  }
  // Kept for the badges that RefreshMenu sets. FindAs can give null, so the pointers are tested
  // there.
  talents_ = menu_->FindAs<Button>("talents");
  missionsButton_ = menu_->FindAs<Button>("missions");
  Layout playAt = Layout::At(1, 1, {300, 124});
  playAt.safeArea = true;
  Button& play = Need<Button>(*menu_, kLayouts, "play", playAt, "PLAY", ButtonKind::Primary);
  play.onClick = [] {
    if (MenuUI* m = MenuUI::gInstance()) m->ClickPlay();
  };
  play.tweens.push_back(gui::WidgetTween::Position({80, 0}, {0, 0}, 0.26f, gui::kShowGroup));

  // The counters, top right: coins in the corner, experience beside them.
  coins_ = &menu_->Add<CoinCounter>("coins", CoinCounter::Kind::Coin);
  coins_->layout = Layout::At(1, 0, {228, 64});
  coins_->layout.safeArea = true;
  exp_ = &menu_->Add<CoinCounter>("exp", CoinCounter::Kind::Exp);
  // 244 is the coin counter's width of 228 plus a gap of 16; change the two together.
  exp_->layout = Layout::At(1, 0, {196, 64}, {-244, 0});
  exp_->layout.safeArea = true;
  // Starting hidden lets the first RefreshMenu that wants the menu see it go from hidden to shown,
  // which is when the counters are read.
  menu_->SetShown(false);
}

void MenuScreensView::BuildDaily(gui::Widget& top, gui::LayoutFile& file) {
  daily_ = &TakePopup(file, top, "daily", {920, 470});
  if (daily_->defaultFocus.empty()) daily_->defaultFocus = "claim";
  gui::Widget& row = Need<gui::Widget>(*daily_, kLayouts, "gifts", Layout::At(0.5f, 0, {868, 168}, {0, 142}));
  // Back takes the plain gift: the screen closes only by a claim.
  auto claim = [] {
    if (DailyRewardScreen* d = DailyRewardScreen::gInstance()) d->ClickClaim();
  };
  daily_->onBack = claim;
  Need<Button>(*daily_, kLayouts, "claim", Layout::At(0.5f, 1, {272, 92}, {150, -30}), "CLAIM",
               ButtonKind::Primary)
      .onClick = claim;
  // Both buttons hang from the bottom centre, 300 apart; at 272 wide that leaves 28 between them.
  Need<Button>(*daily_, kLayouts, "claimx2", Layout::At(0.5f, 1, {272, 92}, {-150, -30}), "x2 VIDEO")
      .onClick = [] {
    if (DailyRewardScreen* d = DailyRewardScreen::gInstance()) d->ClickClaimX2();
  };

  // Seven gift cards in a row, made from the gift rows the screen's logic loaded.
  DailyRewardScreen* screen = DailyRewardScreen::gInstance();
  // Without the loaded rows the pop-up and its buttons are still wired, but gifts_ stays empty and
  // RefreshDaily has no cards to mark.
  if (!screen || !screen->logic) return;
  const auto& rows = screen->logic->dailyRewardItemUis;
  const float n = static_cast<float>(rows.size());
  const float cardW = 112, gap = 12;
  // The centre of the first card, so that the whole row is centred on 0. For 7 cards the row is 7
  // * 112 + 6 * 12 = 856 wide and start is -428 + 56 = -372; the last card lands at -372 + 6 * 124
  // = 372. That fits the 868 of the default "gifts" area.
  const float start = -(n * cardW + (n - 1) * gap) * 0.5f + cardW * 0.5f;
  const gui::Theme& theme = gui::CurrentTheme();
  for (size_t i = 0; i < rows.size(); ++i) {
    const DailyRewardItemUI& r = rows[i];
    const float x = start + static_cast<float>(i) * (cardW + gap);
    Gift g;
    g.glow = &row.Add<gui::Panel>("glow" + std::to_string(i));
    // On the card's centre but 10 larger both ways, so 5 stick out on each side as a rim around
    // today's card.
    g.glow->layout = Layout::Centered({cardW + 10, 178}, {x, 0});
    g.glow->color = theme.coin;
    g.glow->shadow = false;
    g.glow->radius = 20;
    g.card = &row.Add<gui::Panel>("gift" + std::to_string(i));
    g.card->layout = Layout::Centered({cardW, 168}, {x, 0});
    g.card->color = theme.cardInset;
    g.card->shadow = false;
    g.card->radius = 16;
    // Day, picture and amount are written once, here. RefreshDaily later switches only the glow
    // and the tick.
    Label& day = g.card->Add<Label>("day", r.lblDay);
    day.layout = Layout::At(0.5f, 0, {cardW - 8, 32}, {0, 8});
    day.size = 24;
    day.bold = true;
    gui::Icon& pic = g.card->Add<gui::Icon>("picture", SpriteOr(r.sprCoin, "icon-coin"));
    pic.layout = Layout::Centered({64, 64}, {0, -2});
    Label& amount = g.card->Add<Label>("amount", r.lblEarnAmount);
    amount.layout = Layout::At(0.5f, 1, {cardW - 8, 34}, {0, -8});
    amount.size = 24;
    amount.bold = true;
    amount.color = theme.coin;
    gui::Icon& tick = g.card->Add<gui::Icon>("taken", "icon-check");
    tick.layout = Layout::Centered({34, 34}, {30, 20});
    tick.color = theme.primary;
    g.taken = &tick;
    // One entry per gift row in the same order: RefreshDaily compares an index in gifts_ with the
    // row number from TodayRow.
    gifts_.push_back(g);
  }
}

void MenuScreensView::BuildBonus(gui::Widget& top, gui::LayoutFile& file) {
  bonus_ = &TakePopup(file, top, "bonus", {540, 380});
  if (bonus_->defaultFocus.empty()) bonus_->defaultFocus = "claim";
  bonusAmount_ = &Need<Label>(*bonus_, kLayouts, "amount", Layout::At(0.5f, 0, {240, 72}, {40, 116}));
  auto close = [] {
    if (OnlineBonusPopup* p = OnlineBonusPopup::gInstance()) p->HHide();
  };
  // Back hides the pop-up directly, while a tap on the mask goes through ClickMask and leaves the
  // decision to the pop-up.
  bonus_->onBack = close;
  bonus_->onMaskClick = [] {
    if (OnlineBonusPopup* p = OnlineBonusPopup::gInstance()) p->ClickMask();
  };
  Need<Button>(*bonus_, kLayouts, "claim", Layout::At(0.5f, 1, {224, 88}, {124, -30}), "CLAIM",
               ButtonKind::Primary)
      .onClick = [] {
    if (OnlineBonusPopup* p = OnlineBonusPopup::gInstance()) p->ClickClaim();
  };
  Need<Button>(*bonus_, kLayouts, "claimx5", Layout::At(0.5f, 1, {224, 88}, {-124, -30}), "x5 VIDEO")
      .onClick = [] {
    if (OnlineBonusPopup* p = OnlineBonusPopup::gInstance()) p->ClickClaimX2();
  };
}

void MenuScreensView::BuildMissions(gui::Widget& top, gui::LayoutFile& file) {
  missions_ = &TakePopup(file, top, "missions", {920, 580});
  if (missions_->defaultFocus.empty()) missions_->defaultFocus = "tabDaily";
  // Back, the mask and the close button share this handler, so all three ways out go through
  // ClickMask.
  auto mask = [] {
    if (MissionsPopup* p = MissionsPopup::gInstance()) p->ClickMask();
  };
  missions_->onBack = mask;
  missions_->onMaskClick = mask;
  Need<Button>(*missions_, kLayouts, "close", Layout::At(1, 0, {64, 64}, {-20, 22}), "", ButtonKind::Quiet)
      .onClick = mask;
  tabDaily_ = &Need<Button>(*missions_, kLayouts, "tabDaily", Layout::At(0.5f, 0, {196, 64}, {-10, 24}), "DAILY");
  // A tab only records the choice. The next RefreshMissions recolours both tabs and makes the rows
  // of the chosen list.
  tabDaily_->onClick = [] {
    if (MissionsPopup* p = MissionsPopup::gInstance()) p->tab = MissionGrid::Daily;
  };
  tabAchievements_ = &Need<Button>(*missions_, kLayouts, "tabAchievements", Layout::At(0.5f, 0, {252, 64}, {220, 24}),
                                   "ACHIEVEMENTS");
  tabAchievements_->onClick = [] {
    if (MissionsPopup* p = MissionsPopup::gInstance()) p->tab = MissionGrid::Achievement;
  };
  Layout listAt = Layout::Fill();
  // On a filling layout the size is a difference from the parent: in the 920 by 580 card the list
  // is 864 by 420. It is moved 52 down to clear the tabs, which by default end at 24 + 64 = 88.
  listAt.size = {-56, -160};
  listAt.pos = {0, 52};
  list_ = &Need<gui::ScrollView>(*missions_, kLayouts, "list", listAt, gui::ScrollView::Axis::Vertical);
  // This text and the button below stand in the list's place; RefreshMissions shows either the two
  // of them or the list.
  resetText_ = &Need<Label>(*missions_, kLayouts, "resetText", Layout::Centered({700, 90}, {0, -30}),
                            "All done for today!");
  reset_ = &Need<Button>(*missions_, kLayouts, "reset", Layout::Centered({340, 92}, {0, 70}), "NEW MISSIONS",
                         ButtonKind::Primary);
  reset_->onClick = [] {
    if (MissionsPopup* p = MissionsPopup::gInstance()) p->ClickWatchADsResetDailyMission();
  };
}

// The screen pointers are null until Build has run, so each of these four accessors builds first.
// coins() and exp() do not, so call one of these before them.
gui::Screen& MenuScreensView::menu() {
  EnsureBuilt(host()->root());
  return *menu_;
}
gui::Popup& MenuScreensView::daily() {
  EnsureBuilt(host()->root());
  return *daily_;
}
gui::Popup& MenuScreensView::bonus() {
  EnsureBuilt(host()->root());
  return *bonus_;
}
gui::Popup& MenuScreensView::missions() {
  EnsureBuilt(host()->root());
  return *missions_;
}

// ---- every frame ----

void MenuScreensView::Refresh() {
  // Needs a finished Build, as the widget pointers are used unchecked. Each part fills its widgets
  // before it calls Sync, so a screen that appears already holds this frame's values.
  RefreshMenu();
  RefreshDaily();
  const OnlineBonusPopup* bonus = OnlineBonusPopup::gInstance();
  if (bonus && bonus->IsShow && bonus->logic) bonusAmount_->text = bonus->logic->lblEarnAmount;
  // Outside the test above, so that a pop-up that is closed or does not exist is synced to hidden
  // as well.
  ScreenHost::Sync(*bonus_, bonus && bonus->IsShow);
  RefreshMissions();
  // The first frame a player can use the menu scene (its menu, or the day's gift first).
  if (readyAt_ < 0 && (menu_->AcceptsInput() || daily_->AcceptsInput())) {
    // Storing the time makes readyAt_ no longer negative, so this block runs once. It is in
    // seconds: 1.234 is logged as 1234 ms.
    readyAt_ = device::RealTimeSinceStartup();
    log::Info("Menu ready: {:.0f} ms after the program started ({})", readyAt_ * 1000,
              menu_->AcceptsInput() ? "the menu" : "the daily reward");
  }
}

void MenuScreensView::RefreshMenu() {
  const MenuUI* menu = MenuUI::gInstance();
  const UIController* ui = UIController::gInstance();
  // Under a pop-up that took the menu's state (the missions, the settings) the menu stays
  // drawn, dimmed by the pop-up's mask.
  const bool under = ui && ui->lastState == GameUIState::Menu &&
                     (ui->currentState == GameUIState::DailyMission || ui->currentState == GameUIState::Setting);
  // IsShow alone is not enough, since it goes false when a pop-up takes the state. From Menu to
  // Setting the menu stays drawn; from Shop to Setting lastState is Shop and it does not.
  const bool show = menu && (menu->IsShow || under);
  if (menu && show) {
    level_->text = menu->lblLevel;
    if (talents_) talents_->badge = menu->talentBadge ? "!" : "";
    if (missionsButton_) missionsButton_->badge = menu->missionBadge ? "!" : "";
  }
  // Must stand before the Sync below, which makes the menu shown. Closing the missions or the
  // settings does not pass here, because the menu stayed shown under them.
  if (show && !menu_->IsShown()) {
    // Back on the menu: the counters show what the profile holds now.
    coins_->Refresh(false);
    exp_->Refresh(false);
  }
  ScreenHost::Sync(*menu_, show);
}

void MenuScreensView::RefreshDaily() {
  const DailyRewardScreen* d = DailyRewardScreen::gInstance();
  // The marks are worked out only as the screen opens, before Sync shows it; while it is up they
  // stay as they were.
  if (d && d->IsShow && d->logic && !daily_->IsShown()) {
    const int today = TodayRow(*d->logic);
    for (size_t i = 0; i < gifts_.size(); ++i) {
      const int row = static_cast<int>(i);
      // With today at index 2, card 2 glows and cards 0 and 1 are ticked. With -1 no card gets
      // either.
      gifts_[i].glow->visible = row == today;
      gifts_[i].taken->visible = today >= 0 && row < today;
    }
  }
  ScreenHost::Sync(*daily_, d && d->IsShow);
}

void MenuScreensView::RefreshMissions() {
  const MissionsPopup* p = MissionsPopup::gInstance();
  // The logic is part of the condition because everything below reads it; without it the pop-up is
  // kept hidden.
  const bool show = p && p->IsShow && p->logic;
  if (show) {
    const bool daily = p->tab == MissionGrid::Daily;
    // Secondary marks the chosen tab and Quiet the other.
    tabDaily_->kind = daily ? ButtonKind::Secondary : ButtonKind::Quiet;
    tabAchievements_->kind = daily ? ButtonKind::Quiet : ButtonKind::Secondary;
    // The reset offer belongs to the daily tab: on the achievements tab the list is shown whatever
    // resetGroupVisible says.
    const bool resetGroup = daily && p->logic->resetGroupVisible;
    list_->visible = !resetGroup;
    resetText_->visible = resetGroup;
    reset_->visible = resetGroup;
    // Has to come before the filling, which finds each row's widgets by its position in the grid.
    RebuildMissionRows();
    // Each row shows what its mission says now.
    auto fill = [&](size_t i, const MissionRowView& v) {
      const auto& cells = list_->content().children();
      if (i >= cells.size()) return;
      gui::Widget& row = *cells[i];
      // A row the logic hides keeps its cell, so the positions of the rows after it still match.
      row.visible = v.visible;
      if (auto* w = Find<gui::Icon>(&row, "icon")) w->sprite = SpriteOr(v.spriteName, "icon-mission");
      if (auto* w = Find<Label>(&row, "description")) w->text = v.description;
      if (auto* w = Find<Label>(&row, "progress")) w->text = v.progress;
      if (auto* w = Find<Label>(&row, "reward")) w->text = "+" + v.reward;
      if (auto* b = Find<Button>(&row, "collect")) {
        // With nothing to collect the button stays in place, disabled and in the weaker style,
        // instead of disappearing.
        b->enabled = v.showCollect;
        b->kind = v.showCollect ? ButtonKind::Primary : ButtonKind::Secondary;
      }
    };
    if (daily) {
      for (size_t i = 0; i < p->logic->dailyRows().size(); ++i) fill(i, p->logic->dailyRows()[i]->view());
    } else {
      for (size_t i = 0; i < p->logic->achievementRows().size(); ++i) fill(i, p->logic->achievementRows()[i]->view());
    }
  }
  ScreenHost::Sync(*missions_, show);
}

// Call it only with the pop-up and its logic present, as RefreshMissions does: neither is tested
// here.
void MenuScreensView::RebuildMissionRows() {
  const MissionsPopup* p = MissionsPopup::gInstance();
  const bool daily = p->tab == MissionGrid::Daily;
  // Addresses used only as identities, to see whether the logic has made new rows; nothing is read
  // through them.
  std::vector<const void*> rows;
  if (daily) {
    for (const auto& r : p->logic->dailyRows()) rows.push_back(r.get());
  } else {
    for (const auto& r : p->logic->achievementRows()) rows.push_back(r.get());
  }
  // Runs each frame the pop-up is up, so it leaves early while nothing changed; otherwise the list
  // would jump back to the top every frame. The tab is compared too, since two empty lists would
  // look alike.
  if (rows == rowsFor_ && tabFor_ == static_cast<int>(p->tab)) return;
  rowsFor_ = rows;
  tabFor_ = static_cast<int>(p->tab);
  gui::Grid& grid = list_->content();
  grid.Clear();
  list_->ScrollTo(0, false);
  const gui::Theme& theme = gui::CurrentTheme();
  for (size_t i = 0; i < rows.size(); ++i) {
    auto& row = grid.Add<gui::Panel>("row" + std::to_string(i));
    row.color = theme.cardInset;
    row.shadow = false;
    row.radius = 18;
    // The names given to the children here are the ones RefreshMissions looks up. The texts stay
    // empty until it fills them later in the same call.
    auto& icon = row.Add<gui::Icon>("icon", "icon-mission");
    icon.layout = Layout::At(0, 0.5f, {60, 60}, {20, 0});
    auto& desc = row.Add<Label>("description");
    desc.layout = Layout::At(0, 0, {400, 44}, {100, 10});
    desc.h = Align::Left;
    desc.size = 28;
    desc.bold = true;
    auto& progress = row.Add<Label>("progress");
    progress.layout = Layout::At(0, 1, {240, 36}, {100, -10});
    progress.h = Align::Left;
    progress.size = 24;
    progress.color = theme.textQuiet;
    auto& coin = row.Add<gui::Icon>("coinIcon", "icon-coin");
    // The right-hand parts are placed from the row's right edge inwards: the button covers 16 to
    // 206, the reward 216 to 326 and the coin 332 to 366. Widening one means moving those to its
    // left.
    coin.layout = Layout::At(1, 0.5f, {34, 34}, {-332, 0});
    auto& reward = row.Add<Label>("reward");
    reward.layout = Layout::At(1, 0.5f, {110, 44}, {-216, 0});
    reward.h = Align::Left;
    reward.size = 28;
    reward.bold = true;
    reward.color = theme.coin;
    auto& collect = row.Add<Button>("collect", "COLLECT", ButtonKind::Primary);
    collect.layout = Layout::At(1, 0.5f, {190, 72}, {-16, 0});
    collect.label().size = 26;
    // Captures the position and the tab, not the row itself. The row is looked up at the click and
    // the index checked, so a list the logic has replaced or shortened since is not reached
    // through an old pointer.
    collect.onClick = [i, daily] {
      MissionsPopup* m = MissionsPopup::gInstance();
      if (!m || !m->logic) return;
      if (daily && i < m->logic->dailyRows().size()) m->logic->dailyRows()[i]->ClickCollect();
      if (!daily && i < m->logic->achievementRows().size()) m->logic->achievementRows()[i]->ClickCollect();
    };
  }
}

// ---- the group ----

namespace screens {

void AddMenuScreens(GameObject& ui, UIController& machine) {
  // MenuUI::gInstance reads this slot of the machine, so the menu cannot be found until it is set.
  machine.menuUI = &ui.AddComponent<MenuUI>();
  machine.dailyRewardUI = &ui.AddComponent<DailyRewardScreen>();
  ui.AddComponent<OnlineBonusPopup>();
  ui.AddComponent<MissionsPopup>();
  ui.AddComponent<MenuSceneController>();
  // Lets the machine open the missions by state; the pop-up is looked up when it is asked for, not
  // now.
  machine.RegisterPopup(GameUIState::DailyMission, [] {
    if (MissionsPopup* p = MissionsPopup::gInstance()) p->SShow();
  });
  // The host must already be on `ui`. Without one the view is not created: the screens' logic
  // exists but nothing draws it.
  if (ScreenHost* host = ui.GetComponent<ScreenHost>()) host->Add(ui.AddComponent<MenuScreensView>());
}

// True when the name is one of the four handled here and could be acted on. For "missions" and
// "online-bonus" it is true even if the pop-up itself does not exist and only the menu came up.
bool OpenMenuScreen(std::string_view name) {
  UIController* ui = UIController::gInstance();
  if (!ui) return false;
  if (name == "menu") {
    ui->SwitchState(GameUIState::Menu);
    return true;
  }
  if (name == "daily-reward") {
    DailyRewardScreen* d = DailyRewardScreen::gInstance();
    if (!d) return false;
    // Today's gift at the cycle's position, without using the offer up.
    d->logic->SetDailyReward(MenuController::LoginCount());
    // Switched only after the gift is set, because RefreshDaily reads the bordered row as the
    // screen opens.
    ui->SwitchState(GameUIState::DailyReward);
    return true;
  }
  if (name == "missions" || name == "online-bonus") {
    // The menu comes first so that the pop-up opens over it: RefreshMenu keeps the menu drawn
    // under the missions only when the state before was Menu.
    ui->SwitchState(GameUIState::Menu);
    if (name == "missions") {
      if (MissionsPopup* p = MissionsPopup::gInstance()) p->SShow();
    } else if (OnlineBonusPopup* p = OnlineBonusPopup::gInstance()) {
      p->SShow();
    }
    return true;
  }
  return false;
}

}  // namespace screens

}  // namespace rb
