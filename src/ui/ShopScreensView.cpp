/*
 * Builds three full-screen views (shop, character upgrades, talents with a learn pop-up) and
 * copies the logic's state into their widgets. Build takes widgets from one layout file, falls
 * back to sizes and texts given in code, and keeps raw pointers to what Refresh must write later.
 * Button handlers look up the logic's singleton at the moment of the press and call it, or just
 * change the chosen tab; the result shows at the next Refresh. Cards, rows and nodes are matched
 * to the logic's lists by index, so both must keep the same order. Refresh dereferences widgets
 * that Build sets, so the build has to come first.
 */
#include "ui/ShopScreensView.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/Numbers.h"
#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Root.h"
#include "fight/ServiceCalls.h"
#include "progression/BaseTalent.h"
#include "progression/GameManager.h"
#include "progression/OutfitData.h"
#include "progression/PowerUpData.h"
#include "progression/UserData.h"
#include "stickman/InputController.h"
#include "ui/CoinCounter.h"
#include "ui/ScreenParts.h"
#include "ui/ShopUI.h"
#include "ui/ShopWidgets.h"
#include "ui/UITalents.h"
#include "ui/UIUpgradeCharacterParameter.h"

namespace rb {

using gui::Button;
using gui::ButtonKind;
using gui::Label;
using gui::Layout;
using gui::Widget;
using screens::ItemCard;
using screenparts::Need;

namespace {

// Names the layout file that the three Build methods load, and is also what FillSlot prints when a
// slot is absent.
constexpr const char* kLayouts = "ui/shop_screens";

// A full screen from the file: modal (it has the input while it shows), entering with the
// toolkit's scale and fade on its content and a fade of its dimmed backdrop.
gui::Screen& TakeScreen(gui::LayoutFile& file, Widget& top, const char* name) {
  // The lambda is the fallback that creates a bare screen of the same name.
  gui::Screen& s = screenparts::Take<gui::Screen>(file, top, name, [name] { return std::make_unique<gui::Screen>(name); });
  s.layout = Layout::Fill();
  s.modal = true;
  const gui::Theme& t = gui::CurrentTheme();
  Widget& content = Need<Widget>(s, kLayouts, "content", [] {
    Layout l = Layout::Fill();
    l.safeArea = true;
    return l;
  }());
  // Default tweens go in when the content has none, so an animation set in the layout file is kept
  // rather than doubled.
  if (content.tweens.empty()) gui::Screen::AddDefaultTweens(content, t);
  // The backdrop is optional: a screen without a "dim" widget goes without this fade.
  if (Widget* dim = s.Find("dim"); dim && dim->tweens.empty()) {
    dim->tweens.push_back(gui::WidgetTween::Alpha(0, 1, t.showTime, gui::kShowGroup));
    dim->tweens.push_back(gui::WidgetTween::Alpha(1, 0, t.hideTime, gui::kHideGroup));
  }
  // Starts hidden; the view's Refresh decides from the logic's IsShow when it appears.
  s.SetShown(false);
  return s;
}

// The slot `name` (a plain widget of the file) filled by a T; a slot is made at `where` in
// `parent` when the file has none.
template <typename T, typename... A>
T& FillSlot(Widget& in, Widget& parent, const char* name, Layout where, A&&... args) {
  // The search runs in `in`, while a fallback slot is added to `parent`. The two can differ: the
  // coin counter is looked for in the whole screen but made inside its content.
  Widget* slot = in.Find(name);
  if (!slot) {
    log::Warn("ui: {}: {} has no slot \"{}\"; one is made", kLayouts, in.name, name);
    slot = &parent.Add<Widget>(name);
    slot->layout = where;
  }
  T& w = slot->Add<T>(std::forward<A>(args)...);
  // The widget covers its slot, so place and size are controlled by the slot's layout; move the
  // slot, not the widget.
  w.layout = Layout::Fill();
  return w;
}

// Dereferences the lookup unchecked, so call it only on a screen that went through TakeScreen,
// which asks for "content" first.
Widget& Content(gui::Screen& s) { return *s.Find("content"); }

std::string Price(int64_t coins) { return NumberExtension::ToDotNumber(coins); }

// A tab of a row of tabs: the chosen one in the card's lighter blue, the others in the well.
void PaintTab(Button& b, bool chosen) {
  // Both states use the Custom kind so that the choice shows through the colour alone.
  b.kind = ButtonKind::Custom;
  b.color = chosen ? gui::CurrentTheme().secondary : gui::CurrentTheme().cardInset;
}

// A price button: green when the coins reach it, grey otherwise (pressing it then shows
// why, with the coin counter's not-enough animation).
void PaintPrice(Button& b, int64_t price) {
  // Exactly enough coins counts as affordable: with 500 coins a price of 500 gives a Primary
  // button, 501 a grey one. The button is not disabled in either case.
  const bool affordable = UserData::Coin() >= price;
  b.kind = affordable ? ButtonKind::Primary : ButtonKind::Custom;
  b.color = Color::Rgb255(110, 116, 132);
  b.SetText(Price(price));
}

// Sets the icon both on and off because the same card is rewritten on later refreshes: once an
// outfit is bought, its card goes from a price with a coin to "Owned" without one.
void SetCaption(ItemCard& card, std::string text, bool coin) {
  card.caption().text = std::move(text);
  card.captionIcon().sprite = coin ? "icon-coin" : "";
  card.captionIcon().visible = coin;
}

}  // namespace

// ---------------------------------------------------------------- the shop

gui::Screen& ShopView::screen() {
  // screen_ is null until Build has set it, so the getter asks for the build before it
  // dereferences.
  EnsureBuilt(host()->root());
  return *screen_;
}

void ShopView::Build(gui::Root& root) {
  gui::LayoutFile file = gui::LayoutFile::Load(kLayouts);
  screen_ = &TakeScreen(file, root.top(), "shop");
  Widget& content = Content(*screen_);
  // One handler serves both the screen's back action and the on-screen button. It fetches ShopUI
  // on each press instead of capturing a pointer, so a press with no shop instance does nothing.
  auto back = [] {
    if (ShopUI* s = ShopUI::gInstance()) s->ClickBack();
  };
  screen_->onBack = back;
  Button& backButton = Need<Button>(content, kLayouts, "back", Layout::At(0, 0, {80, 64}));
  backButton.SetIcon("icon-back");
  backButton.onClick = back;
  const char* tabNames[3] = {"tabWeapons", "tabOutfits", "tabPowerUps"};
  const char* tabTexts[3] = {"WEAPONS", "OUTFITS", "BOOSTERS"};
  // The index i ties together the tab names, the Tab values, panels_ and lists_, so reordering one
  // means reordering the others. Fallback tabs start at x = 96, 292 and 488; at 186 wide they
  // leave gaps of 10.
  for (int i = 0; i < 3; ++i) {
    tabs_[i] = &Need<Button>(content, kLayouts, tabNames[i],
                             Layout::At(0, 0, {186, 60}, {96 + 196 * static_cast<float>(i), 2}), tabTexts[i]);
    // A press just records the tab; Refresh repaints the row and switches the panel and the list.
    // i is captured by value because the loop variable is gone by then.
    tabs_[i]->onClick = [this, i] { tab_ = static_cast<Tab>(i); };
  }
  // A default focus named in the layout file takes precedence.
  if (screen_->defaultFocus.empty()) screen_->defaultFocus = "tabWeapons";
  coins = &FillSlot<CoinCounter>(*screen_, content, "coins", Layout::At(1, 0, {196, 60}, {0, 2}), "coinCounter",
                                 CoinCounter::Kind::Coin);

  gui::Panel& preview = Need<gui::Panel>(content, kLayouts, "preview", Layout::At(0, 0, {300, 404}, {0, 78}));
  auto& stage = FillSlot<screens::ShopPreviewStage>(preview, preview, "stage", Layout::Fill(8));
  // The display is handed over once, during the build, so ShopUI has to exist by then for the
  // stage to receive it.
  if (ShopUI* s = ShopUI::gInstance()) stage.display = s->display;
  fire = &FillSlot<screens::HoldButton>(preview, preview, "fire", Layout::At(1, 1, {150, 76}, {-20, -20}), "fireButton", "FIRE",
                                        ButtonKind::Custom);
  // Fire sits on the stage it fires across.
  if (Widget* slot = fire->parent(); slot && slot->parent() && slot->parent() != &stage) {
    // Moves the slot and not just the button, so the layout set for Fire goes along and now
    // applies within the stage. Detach hands over ownership, which is passed on to the stage; the
    // condition above skips the move when the slot is already a child of the stage.
    if (std::unique_ptr<Widget> moved = slot->parent()->Detach(slot)) stage.AddChild(std::move(moved));
  }
  fire->color = gui::CurrentTheme().danger;
  fire->label().size = 32;

  gui::Panel& panel = Need<gui::Panel>(content, kLayouts, "panel", Layout::At(1, 0, {540, 404}, {0, 78}));
  const char* panelNames[3] = {"weaponPanel", "outfitPanel", "powerUpPanel"};
  // The three panels fill the same area; Refresh leaves one of them visible.
  for (int i = 0; i < 3; ++i) panels_[i] = &Need<Widget>(panel, kLayouts, panelNames[i], Layout::Fill());

  Widget& wp = *panels_[0];
  weaponName_ = &Need<Label>(wp, kLayouts, "weaponName", Layout::At(0, 0, {330, 50}, {24, 14}));
  weaponPicture_ = &Need<gui::Icon>(wp, kLayouts, "weaponPicture", Layout::At(1, 0, {150, 52}, {-24, 14}));
  level_ = &Need<Label>(wp, kLayouts, "level", Layout::At(0, 0, {150, 36}, {24, 70}));
  progress_ = &Need<gui::ProgressBar>(wp, kLayouts, "progress", Layout::At(0, 0, {336, 16}, {180, 80}));
  // Lies over the place of the level and the progress bar. Refresh shows this text for a weapon
  // not owned and those two for an owned one.
  locked_ = &Need<Label>(wp, kLayouts, "locked", Layout::At(0, 0, {492, 62}, {24, 68}));
  damage_ = &FillSlot<screens::TwoPartBar>(wp, wp, "damageBar", Layout::At(0, 0, {336, 16}, {180, 142}));
  rate_ = &FillSlot<screens::TwoPartBar>(wp, wp, "rateBar", Layout::At(0, 0, {336, 16}, {180, 182}));
  recoil_ = &FillSlot<screens::TwoPartBar>(wp, wp, "recoilBar", Layout::At(0, 0, {336, 16}, {180, 222}));
  ammo_ = &Need<Label>(wp, kLayouts, "ammo", Layout::At(0, 0, {336, 36}, {180, 252}));
  // Buy takes the full 492 of the bottom strip that upgrade and video otherwise share: 296 + 180
  // plus a gap of 16. The weapon state's flags decide which of them show.
  buy = &Need<Button>(wp, kLayouts, "buy", Layout::At(0.5f, 1, {492, 84}, {0, -22}), "", ButtonKind::Primary);
  upgrade = &Need<Button>(wp, kLayouts, "upgrade", Layout::At(0, 1, {296, 84}, {24, -22}), "", ButtonKind::Primary);
  video = &Need<Button>(wp, kLayouts, "video", Layout::At(1, 1, {180, 84}, {-24, -22}), "FREE");
  maxLevel_ = &Need<Label>(wp, kLayouts, "maxLevel", Layout::At(0.5f, 1, {492, 50}, {0, -40}), "MAX LEVEL");
  buy->onClick = [] {
    if (ShopUI* s = ShopUI::gInstance()) s->weaponPanel.ClickBuy();
  };
  upgrade->onClick = [] {
    if (ShopUI* s = ShopUI::gInstance()) s->weaponPanel.ClickUpgrade();
  };
  video->onClick = [] {
    if (ShopUI* s = ShopUI::gInstance()) s->weaponPanel.ClickUpgradeVideo();
  };

  Widget& op = *panels_[1];
  outfitName_ = &Need<Label>(op, kLayouts, "outfitName", Layout::At(0, 0, {330, 50}, {24, 14}));
  outfitPicture_ = &FillSlot<screens::OutfitPicture>(op, op, "outfitPicture", Layout::At(1, 0, {90, 110}, {-30, 10}));
  ownership_ = &Need<Label>(op, kLayouts, "ownership", Layout::At(0, 0, {300, 36}, {24, 70}));
  heal_ = &FillSlot<screens::TwoPartBar>(op, op, "healBar", Layout::At(0, 0, {336, 16}, {180, 142}));
  armor_ = &FillSlot<screens::TwoPartBar>(op, op, "armorBar", Layout::At(0, 0, {336, 16}, {180, 182}));
  evade_ = &FillSlot<screens::TwoPartBar>(op, op, "evadeBar", Layout::At(0, 0, {336, 16}, {180, 222}));
  speed_ = &FillSlot<screens::TwoPartBar>(op, op, "speedBar", Layout::At(0, 0, {336, 16}, {180, 262}));
  // Buy, equip and the "EQUIPPED" text share the bottom of the panel, so the outfit state's flags
  // are what keeps them from covering one another.
  outfitBuy = &Need<Button>(op, kLayouts, "outfitBuy", Layout::At(0.5f, 1, {492, 84}, {0, -22}), "", ButtonKind::Primary);
  equip = &Need<Button>(op, kLayouts, "equip", Layout::At(0.5f, 1, {492, 84}, {0, -22}), "EQUIP", ButtonKind::Primary);
  equipped_ = &Need<Label>(op, kLayouts, "equipped", Layout::At(0.5f, 1, {492, 50}, {0, -40}), "EQUIPPED");
  outfitBuy->onClick = [] {
    if (ShopUI* s = ShopUI::gInstance()) s->outfitPanel.ClickBuy();
  };
  equip->onClick = [] {
    if (ShopUI* s = ShopUI::gInstance()) s->outfitPanel.ClickEquip();
  };

  Widget& pp = *panels_[2];
  powerUpName_ = &Need<Label>(pp, kLayouts, "powerUpName", Layout::At(0, 0, {360, 50}, {24, 14}));
  powerUpPicture_ = &Need<gui::Icon>(pp, kLayouts, "powerUpPicture", Layout::At(1, 0, {110, 110}, {-24, 14}));
  description_ = &Need<Label>(pp, kLayouts, "description", Layout::At(0, 0, {360, 120}, {24, 74}));
  amount_ = &Need<Label>(pp, kLayouts, "amount", Layout::At(0, 1, {190, 80}, {24, -28}));

  // With anchorMax.x at 1 the strip stretches across its parent, so the width of 0 adds nothing to
  // the parent's width; the height stays 166 from the bottom edge.
  gui::Panel& strip = Need<gui::Panel>(content, kLayouts, "strip", [] {
    Layout l = Layout::At(0, 1, {0, 166});
    l.anchorMax = {1, 1};
    return l;
  }());
  const char* listNames[3] = {"weaponList", "outfitList", "powerUpList"};
  for (int i = 0; i < 3; ++i) {
    lists_[i] = &Need<gui::ScrollView>(strip, kLayouts, listNames[i], Layout::Fill(6),
                                        gui::ScrollView::Axis::Horizontal);
    // A list that comes from the layout file can have another axis than the one passed above, so
    // it is set again here.
    if (lists_[i]->axis != gui::ScrollView::Axis::Horizontal) lists_[i]->axis = gui::ScrollView::Axis::Horizontal;
    // One line in column flow puts the cards in a single row that scrolls sideways.
    gui::Grid& g = lists_[i]->content();
    g.flow = gui::Grid::Flow::Columns;
    g.lines = 1;
  }
  // Comes last because it adds cards to the lists found just above.
  Fill();
}

// Runs once, from Build. Without the shop or the game manager the lists stay empty, and the card
// loops in Refresh then have nothing to do.
void ShopView::Fill() {
  ShopUI* shop = ShopUI::gInstance();
  GameManager* gm = GameManager::gInstance();
  if (!shop || !gm) return;
  // Has to run before the item vectors are read below.
  shop->BuildLists();
  for (int id : shop->weaponItems) {
    ItemCard& card = lists_[0]->content().Add<ItemCard>("weapon-" + std::to_string(id));
    card.pictureIcon().sprite = "weapon-" + std::to_string(id);
    // Captures the item's id and not the card or its index, so the handler depends on neither the
    // card's lifetime nor its place in the list.
    card.onClick = [id] {
      if (ShopUI* s = ShopUI::gInstance()) s->SelectWeapon(id);
    };
    // Pushed in the order of weaponItems: Refresh takes card i to show item i.
    weaponCards.push_back(&card);
  }
  for (int id : shop->outfitItems) {
    ItemCard& card = lists_[1]->content().Add<ItemCard>("outfit" + std::to_string(id));
    auto picture = std::make_unique<screens::OutfitPicture>();
    // Set before the move below, after which `picture` is empty.
    picture->outfit = gm->GetOutfitData(id);
    card.SetPicture(std::move(picture));
    card.onClick = [id] {
      if (ShopUI* s = ShopUI::gInstance()) s->SelectOutfit(id);
    };
    outfitCards.push_back(&card);
  }
  for (int id : shop->boosterItems) {
    ItemCard& card = lists_[2]->content().Add<ItemCard>("powerup" + std::to_string(id));
    // A booster without data still gets its card, just without a sprite. Skipping it would shift
    // the later cards against boosterItems.
    if (const PowerUpData* p = gm->GetPowerUpData(id)) card.pictureIcon().sprite = p->sprite;
    card.onClick = [id] {
      if (ShopUI* s = ShopUI::gInstance()) s->SelectBooster(id);
    };
    powerUpCards.push_back(&card);
  }
}

void ShopView::Refresh() {
  ShopUI* shop = ShopUI::gInstance();
  const bool showing = shop && shop->IsShow;
  // Runs before the early return so that the screen is also hidden when there is no shop.
  ScreenHost::Sync(*screen_, showing);
  // Tests the screen's own visibility, not the logic's flag, so the contents are kept up to date
  // for as long as the screen counts as visible.
  if (!shop || !screen_->visible) return;
  GameManager* gm = GameManager::gInstance();
  if (!gm) return;

  // On a narrow screen the shop shows the banner along its top: the screen moves down
  // under it (into the bottom border, which has room to spare) rather than hide its tabs.
  gui::Root& root = host()->root();
  const float bannerPx = service::BannerHeight();
  // Works in pixels: the banner's height plus a gap of 6 layout units, less what the safe area
  // already keeps free at the top. The floor of 0 stops a tall safe inset from pulling the screen
  // upwards.
  const float under = std::max(0.0f, bannerPx + 6 * root.scale() - root.safeRect().y);
  // Turned back into layout units. A banner of 100 px at scale 2 with a safe top of 40 gives 100 +
  // 12 - 40 = 72 px, so 36 units. With no banner the offset returns to 0, and the lower bound on
  // the scale avoids a division by zero.
  Content(*screen_).layout.pos.y = bannerPx > 0 ? under / std::max(root.scale(), 1e-3f) : 0;

  for (int i = 0; i < 3; ++i) {
    PaintTab(*tabs_[i], static_cast<int>(tab_) == i);
    panels_[i]->visible = static_cast<int>(tab_) == i;
    lists_[i]->visible = static_cast<int>(tab_) == i;
  }

  // Bounded by both sizes, since the cards were made once and the item list belongs to the logic.
  for (size_t i = 0; i < weaponCards.size() && i < shop->weaponItems.size(); ++i) {
    const int id = shop->weaponItems[i];
    const WeaponEntry* w = gm->GetWeaponPrefab(id);
    if (!w) continue;
    weaponCards[i]->selected = id == shop->SelectedWeaponID;
    // Levels count from 0 inside and from 1 on screen, so a level of 0 reads "Lvl 1". A weapon not
    // owned shows its price instead.
    if (w->property.PrefHasWeapon()) SetCaption(*weaponCards[i], "Lvl " + std::to_string(PreviewLevel(*w) + 1), false);
    else SetCaption(*weaponCards[i], Price(w->property.price), true);
  }
  for (size_t i = 0; i < outfitCards.size() && i < shop->outfitItems.size(); ++i) {
    const int id = shop->outfitItems[i];
    const OutfitData* o = gm->GetOutfitData(id);
    if (!o) continue;
    ItemCard& card = *outfitCards[i];
    card.selected = id == shop->SelectedOutfitID;
    // The tick doubles as the ownership test for the caption below: price if not owned, otherwise
    // "Wearing" for the equipped outfit and "Owned" for the rest.
    card.ticked = o->PrefHasOutfit();
    if (!card.ticked) SetCaption(card, Price(o->price), true);
    else SetCaption(card, UserData::EquippingOutfitID() == id ? "Wearing" : "Owned", false);
  }
  for (size_t i = 0; i < powerUpCards.size() && i < shop->boosterItems.size(); ++i) {
    const int id = shop->boosterItems[i];
    PowerUpData* p = gm->GetPowerUpData(id);
    if (!p) continue;
    powerUpCards[i]->selected = id == shop->SelectedBoosterID;
    SetCaption(*powerUpCards[i], "x" + std::to_string(p->Amount()), false);
  }

  // Read once so that the widgets of the panel show one consistent state. The outfit and booster
  // panels below are filled too, whichever tab is open, so a tab switch needs no fill of its own.
  const WeaponPropertyPanelUI::State ws = shop->weaponPanel.GetState();
  weaponName_->text = ws.name;
  weaponPicture_->sprite = ws.picture;
  level_->visible = progress_->visible = ws.owned;
  level_->text = ws.levelText;
  progress_->SetValue(ws.progress);
  locked_->visible = !ws.owned;
  locked_->text = ws.lockedText;
  auto bar = [](screens::TwoPartBar& b, const PropertyBar& p) {
    b.base = p.base;
    b.upgraded = p.upgraded;
    b.showUpgraded = p.showUpgraded;
  };
  bar(*damage_, ws.damage);
  bar(*rate_, ws.rate);
  bar(*recoil_, ws.recoil);
  ammo_->text = ws.ammoText;
  buy->visible = ws.showBuy;
  // The price is painted only while its button shows; a hidden button keeps its last text and
  // colour.
  if (ws.showBuy) PaintPrice(*buy, ws.buyPrice);
  upgrade->visible = ws.showUpgrade;
  if (ws.showUpgrade) PaintPrice(*upgrade, ws.upgradePrice);
  video->visible = ws.showVideo;
  // Needs ownership as well, so a weapon still to be bought does not show the text whatever its
  // maxLevel flag says.
  maxLevel_->visible = ws.owned && ws.maxLevel;

  const OutfitPropertyPanelUI::State os = shop->outfitPanel.GetState();
  outfitName_->text = os.name;
  outfitPicture_->outfit = shop->outfitPanel.linkOutfit;
  // Wearing is tested first because an outfit being worn would otherwise read just "Owned".
  ownership_->text = os.showEquipping ? "Wearing it" : os.owned ? "Owned" : "Not owned yet";
  // Outfit bars set the base part alone; unlike the weapon bars they have no upgraded part to
  // preview.
  heal_->base = os.healBar;
  armor_->base = os.armorBar;
  evade_->base = os.evadeBar;
  speed_->base = os.speedBar;
  outfitBuy->visible = os.showBuy;
  if (os.showBuy) PaintPrice(*outfitBuy, os.price);
  equip->visible = os.showEquip;
  equipped_->visible = os.showEquipping;

  const PowerUpPanelUI::State ps = shop->powerUpPanel.GetState();
  powerUpName_->text = ps.name;
  powerUpPicture_->sprite = ps.picture;
  description_->text = ps.description;
  amount_->text = ps.amountText;

  // Fire: the on-screen button held, or the attack control (J, the pad's X or right
  // trigger) while no finger or mouse button is down: those hold the attack control too,
  // for whatever they press.
  keyFire_ = false;
  // The key counts while this screen both accepts input and is the root's input scope, so a pop-up
  // that takes the scope stops it. As keyFire_ was cleared just above, losing any of these
  // conditions also releases Fire.
  if (Input* in = Services::Get().input; in && screen_->AcceptsInput() && &host()->root().InputScope() == screen_) {
    const ControlId attack = in->Find(controls::kAttack);
    const auto& pointers = in->Pointers();
    const bool pointerDown = std::any_of(pointers.begin(), pointers.end(), [](const Pointer& p) { return p.down; });
    keyFire_ = attack.IsValid() && in->Held(attack) && !pointerDown;
  }
  // Only what changes here reaches the preview, so Fire pressed elsewhere (the autopilot,
  // a test) holds until it is let go there.
  const bool wantFire = fire->held() || keyFire_;
  // Reports changes, not the level: a button held for 30 refreshes sends ClickFire(true) once, and
  // letting go sends ClickFire(false) once.
  if (wantFire != viewFire_) {
    viewFire_ = wantFire;
    shop->ClickFire(wantFire);
  }
}

// ---------------------------------------------------------------- the upgrades

gui::Screen& UpgradeView::screen() {
  // Same rule as the shop's getter: the pointer is valid only after the build.
  EnsureBuilt(host()->root());
  return *screen_;
}

void UpgradeView::Build(gui::Root& root) {
  gui::LayoutFile file = gui::LayoutFile::Load(kLayouts);
  screen_ = &TakeScreen(file, root.top(), "upgrade");
  Widget& content = Content(*screen_);
  // Back closes an open row first, then leaves.
  screen_->onBack = [] {
    UIUpgradeCharacterParameter* u = UIUpgradeCharacterParameter::gInstance();
    if (!u) return;
    // A negative openRow means no row is open; 0 is the first row, hence the >= test.
    if (u->openRow >= 0) u->ClickCancel();
    else u->ClickBack();
  };
  Button& back = Need<Button>(content, kLayouts, "back", Layout::At(0, 0, {80, 64}));
  back.SetIcon("icon-back");
  // The on-screen button goes straight to ClickBack, while the screen's back action above cancels
  // an open row first.
  back.onClick = [] {
    if (UIUpgradeCharacterParameter* u = UIUpgradeCharacterParameter::gInstance()) u->ClickBack();
  };
  coins = &FillSlot<CoinCounter>(*screen_, content, "coins", Layout::At(1, 0, {196, 60}, {0, 2}), "coinCounter",
                                 CoinCounter::Kind::Coin);
  Widget& body = Need<Widget>(content, kLayouts, "body", Layout::At(0.5f, 0, {876, 552}, {0, 80}));
  gui::Grid& grid = Need<gui::Grid>(body, kLayouts, "rows", Layout::At(0, 0, {}));
  // Gives the grid two lines when it has no usable count; a count of 1 or more from the file
  // stays.
  if (grid.lines < 1) grid.lines = 2;
  // Takes the right 430 of the 876 wide body by default, which leaves 446 on the left for the open
  // row.
  detail_ = &Need<gui::Panel>(body, kLayouts, "detail", Layout::At(1, 0, {430, 552}));
  Widget& d = *detail_;
  detailName_ = &Need<Label>(d, kLayouts, "detailName", Layout::At(0, 0, {250, 48}, {24, 18}));
  detailLevel_ = &Need<Label>(d, kLayouts, "detailLevel", Layout::At(1, 0, {130, 40}, {-24, 22}));
  detailValue_ = &Need<Label>(d, kLayouts, "detailValue", Layout::At(0, 0, {382, 48}, {24, 74}));
  detailDescription_ = &Need<Label>(d, kLayouts, "detailDescription", Layout::At(0, 0, {382, 100}, {24, 130}));
  upgrade = &Need<Button>(d, kLayouts, "upgradeButton", Layout::At(0, 0, {382, 88}, {24, 250}), "", ButtonKind::Primary);
  video = &Need<Button>(d, kLayouts, "videoButton", Layout::At(0, 0, {382, 80}, {24, 354}), "FREE UPGRADE");
  // Sits where the two upgrade buttons are; Refresh shows either this text or the buttons.
  detailMax_ = &Need<Label>(d, kLayouts, "detailMax", Layout::At(0, 0, {382, 60}, {24, 270}), "MAX LEVEL");
  cancel = &Need<Button>(d, kLayouts, "cancel", Layout::At(0.5f, 1, {220, 60}, {0, -20}), "Cancel", ButtonKind::Quiet);
  upgrade->onClick = [] {
    if (UIUpgradeCharacterParameter* u = UIUpgradeCharacterParameter::gInstance()) u->ClickUpgrade();
  };
  video->onClick = [] {
    if (UIUpgradeCharacterParameter* u = UIUpgradeCharacterParameter::gInstance()) u->ClickUpgradeVideo();
  };
  cancel->onClick = [] {
    if (UIUpgradeCharacterParameter* u = UIUpgradeCharacterParameter::gInstance()) u->ClickCancel();
  };

  UIUpgradeCharacterParameter* u = UIUpgradeCharacterParameter::gInstance();
  // Without the logic the screen is still usable as an empty one: rows stays empty and the
  // handlers above check for the instance themselves.
  if (!u) return;
  // Creates the items that the loop below counts, so it must come first.
  u->BuildRows();
  for (size_t i = 0; i < u->items.size(); ++i) {
    Button& row = grid.Add<Button>("row" + std::to_string(i), "", ButtonKind::Custom);
    row.color = gui::CurrentTheme().cardInset;
    // Collects pointers to the row's children so that Refresh can write them without looking them
    // up by name. The widgets belong to the row; this struct does not own them.
    RowParts p;
    p.icon = &row.Add<gui::Icon>();
    p.icon->layout = Layout::At(0, 0.5f, {64, 64}, {18, 0});
    // Adds a bold label to the row and returns a pointer to it. The capture of `row` by reference
    // is fine as the lambda is used within this pass of the loop only.
    auto label = [&row](Layout l, float size, Align h, Color c) {
      Label& t = row.Add<Label>();
      t.layout = l;
      t.size = size;
      t.bold = true;
      t.h = h;
      t.color = c;
      return &t;
    };
    const gui::Theme& t = gui::CurrentTheme();
    // Two lines beside the icon: the name and the level; the value now and next, and the price.
    p.name = label(Layout::At(0, 0, {180, 40}, {96, 14}), 28, Align::Left, t.text);
    p.level = label(Layout::At(1, 0, {136, 36}, {-16, 16}), 24, Align::Right, t.exp);
    p.value = label(Layout::At(0, 1, {170, 40}, {96, -16}), 24, Align::Left, t.text);
    // Left-aligned so that the number starts next to the coin whatever its length: the box begins
    // 16 + 112 = 128 from the right edge and the coin ends at 134, which leaves 6 between them.
    p.price = label(Layout::At(1, 1, {112, 40}, {-16, -16}), 26, Align::Left, t.coin);
    gui::Icon& coin = row.Add<gui::Icon>("", "icon-coin");
    coin.layout = Layout::At(1, 1, {24, 24}, {-134, -24});
    const int index = static_cast<int>(i);
    row.onClick = [index] {
      if (UIUpgradeCharacterParameter* up = UIUpgradeCharacterParameter::gInstance()) up->ClickRow(index);
    };
    // rows and parts_ grow together, so one index serves both of them and the logic's items.
    rows.push_back(&row);
    parts_.push_back(p);
  }
}

void UpgradeView::Refresh() {
  UIUpgradeCharacterParameter* u = UIUpgradeCharacterParameter::gInstance();
  const bool showing = u && u->IsShow;
  ScreenHost::Sync(*screen_, showing);
  if (!u || !screen_->visible) return;
  const int open = u->openRow;
  for (size_t i = 0; i < rows.size() && i < u->items.size(); ++i) {
    const UICharacterParameterItem::State s = u->items[i].GetState();
    // With no row open all rows show; with openRow 2 just the third does, next to the detail
    // panel.
    rows[i]->visible = open < 0 || open == static_cast<int>(i);
    parts_[i].icon->sprite = s.icon;
    parts_[i].name->text = s.name;
    parts_[i].level->text = s.levelText;
    parts_[i].value->text = s.valueToNext;
    parts_[i].price->text = s.maxLevel ? "MAX" : Price(s.price);
  }
  // The range check also guards the items lookup below against an index past the end.
  detail_->visible = open >= 0 && open < static_cast<int>(u->items.size());
  gui::Root& root = host()->root();
  if (detail_->visible) {
    const UICharacterParameterItem::State s = u->items[static_cast<size_t>(open)].GetState();
    detailName_->text = s.name;
    detailLevel_->text = s.levelText;
    detailValue_->text = s.valueToNext;
    detailDescription_->text = s.description;
    // At the top level both ways to upgrade disappear and the text takes their place.
    upgrade->visible = video->visible = !s.maxLevel;
    detailMax_->visible = s.maxLevel;
    if (!s.maxLevel) PaintPrice(*upgrade, s.price);
    // The open row's part takes the focus from the row that opened it.
    if (root.focused() == rows[static_cast<size_t>(open)] || !root.focused()) root.SetFocus(s.maxLevel ? cancel : upgrade);
  } else if (Widget* f = root.focused(); f && detail_->IsAncestorOf(f)) {
    // The detail panel has just been hidden with the focus still inside it, so the focus goes to
    // the first row, or to nothing if there are no rows.
    root.SetFocus(rows.empty() ? nullptr : rows.front());
  }
}

// ---------------------------------------------------------------- the talents

gui::Screen& TalentsView::screen() {
  EnsureBuilt(host()->root());
  return *screen_;
}

gui::Popup& TalentsView::learnPopup() {
  // The pop-up is made by the same Build as the screen, so asking for either one prepares both.
  EnsureBuilt(host()->root());
  return *popup_;
}

void TalentsView::Build(gui::Root& root) {
  gui::LayoutFile file = gui::LayoutFile::Load(kLayouts);
  screen_ = &TakeScreen(file, root.top(), "talents");
  Widget& content = Content(*screen_);
  auto back = [] {
    if (UITalents* t = UITalents::gInstance()) t->ClickBack();
  };
  screen_->onBack = back;
  Button& backButton = Need<Button>(content, kLayouts, "back", Layout::At(0, 0, {80, 64}));
  backButton.SetIcon("icon-back");
  backButton.onClick = back;
  points_ = &Need<Label>(content, kLayouts, "points", Layout::At(1, 0, {260, 60}, {-224, 2}));
  spent_ = &Need<Label>(content, kLayouts, "spent", Layout::At(1, 0, {280, 60}, {0, 78}));
  resetAll = &Need<Button>(content, kLayouts, "resetAll", Layout::At(1, 0, {208, 60}, {0, 2}), "RESET ALL");
  resetAll->onClick = [] {
    if (UITalents* t = UITalents::gInstance()) t->ClickResetAll();
  };
  const char* tabNames[3] = {"tabDamage", "tabDefense", "tabUtility"};
  const char* tabTexts[3] = {"DAMAGE", "DEFENSE", "UTILITY"};
  const char* branchNames[3] = {"branchDamage", "branchDefense", "branchUtility"};
  // Fills the parent except for its top 152: the position moves the panel down by that much and
  // the negative size takes the same amount off the height, leaving room for the buttons and tabs.
  gui::Panel& tree = Need<gui::Panel>(content, kLayouts, "tree", [] {
    Layout l = Layout::Fill();
    l.pivot = {0, 0};
    l.pos = {0, 152};
    l.size = {0, -152};
    return l;
  }());
  for (int i = 0; i < 3; ++i) {
    tabs_[i] = &Need<Button>(content, kLayouts, tabNames[i],
                             Layout::At(0, 0, {186, 60}, {196 * static_cast<float>(i), 78}), tabTexts[i]);
    tabs_[i]->onClick = [this, i] { branch_ = static_cast<Branch>(i); };
    // The tree goes inside a slot named after its branch. Refresh hides the slot, reached through
    // the tree's parent, rather than the tree.
    trees_[i] = &FillSlot<screens::TalentTree>(tree, tree, branchNames[i], Layout::Fill(16));
  }
  if (screen_->defaultFocus.empty()) screen_->defaultFocus = "tabDamage";

  // Placed under the root's top layer next to the talents screen, not inside it, so its visibility
  // has to be synced separately.
  popup_ = &screenparts::Take<gui::Popup>(file, root.top(), "talentLearn",
                                          [] { return std::make_unique<gui::Popup>("talentLearn", Vec2{620, 460}); });
  learnIcon_ = &Need<gui::Icon>(*popup_, kLayouts, "icon", Layout::At(0, 0, {84, 84}, {30, 26}));
  learnName_ = &Need<Label>(*popup_, kLayouts, "learnName", Layout::At(0, 0, {380, 52}, {134, 24}));
  learnLevel_ = &Need<Label>(*popup_, kLayouts, "learnLevel", Layout::At(0, 0, {200, 36}, {134, 76}));
  learnDescription_ = &Need<Label>(*popup_, kLayouts, "learnDescription", Layout::At(0, 0, {560, 136}, {30, 130}));
  // Overlaps the buttons' band: in the fallback pop-up of height 460 this runs from 276 to 426 and
  // the buttons from 348 to 432. Refresh therefore shows one or the other.
  require_ = &Need<Label>(*popup_, kLayouts, "require", Layout::At(0, 0, {560, 150}, {30, 276}));
  learn = &Need<Button>(*popup_, kLayouts, "learn", Layout::At(1, 1, {260, 84}, {-30, -28}), "LEARN", ButtonKind::Primary);
  reset = &Need<Button>(*popup_, kLayouts, "reset", Layout::At(0, 1, {220, 84}, {30, -28}), "RESET");
  Button& close = Need<Button>(*popup_, kLayouts, "close", Layout::At(1, 0, {64, 64}, {-14, 14}), "", ButtonKind::Quiet);
  close.SetIcon("icon-close");
  auto hide = [] {
    if (UITalentLearnPopup* p = UITalentLearnPopup::gInstance()) p->HHide();
  };
  close.onClick = hide;
  popup_->onBack = hide;
  // A click outside goes to ClickMask, a separate operation from the HHide used by close and back,
  // so the logic can treat it in its own way.
  popup_->onMaskClick = [] {
    if (UITalentLearnPopup* p = UITalentLearnPopup::gInstance()) p->ClickMask();
  };
  learn->onClick = [] {
    if (UITalentLearnPopup* p = UITalentLearnPopup::gInstance()) p->ClickLearn();
  };
  reset->onClick = [] {
    if (UITalentLearnPopup* p = UITalentLearnPopup::gInstance()) p->ClickReset();
  };
  if (popup_->defaultFocus.empty()) popup_->defaultFocus = "learn";

  UITalents* talents = UITalents::gInstance();
  if (!talents) return;
  // Fills talents->items, which both loops below read.
  talents->BuildItems();
  // Each branch's nodes, and every prerequisite within the branch as a link.
  std::map<const BaseTalent*, std::pair<int, int>> where;  // talent -> (branch, index in its tree)
  for (size_t i = 0; i < talents->items.size(); ++i) {
    const BaseTalent* t = talents->items[i].linkTalent;
    // A branch value outside 0 to 2 goes to the nearest tree, so 5 ends up in the third. Refresh
    // applies the same clamp to requirements; the two must agree or the links and their met flags
    // drift apart.
    const int branch = std::clamp(static_cast<int>(t->talentBranch), 0, 2);
    ItemCard& node = trees_[branch]->Add<ItemCard>("talent" + std::to_string(t->talentID));
    node.pictureIcon().sprite = "talent" + std::to_string(t->talentID);
    const int index = static_cast<int>(i);
    node.onClick = [index] {
      if (UITalents* ts = UITalents::gInstance()) ts->ClickItem(index);
    };
    where[t] = {branch, static_cast<int>(trees_[branch]->nodes.size())};
    // The index stored in `where` is the size of this vector before the push, so the first talent
    // of a branch gets 0. Pushing first would make every link point one node too far.
    trees_[branch]->nodes.push_back({&node, {}, {}});
    nodes.push_back(&node);
    // Runs parallel to nodes, so that Refresh can find the tree of a node from its index.
    nodeBranch_.push_back(branch);
  }
  // A second pass, because a talent may require one that comes later in the list; by now each
  // talent has its index.
  for (const UITalentItem& item : talents->items) {
    const auto [branch, index] = where[item.linkTalent];
    for (const LearnRequire& r : item.linkTalent->learnRequires) {
      // A requirement that is null or not among the items is not in the map and gets no link.
      auto it = where.find(r.talentRequire);
      if (it == where.end() || it->second.first != branch) continue;  // links stay within a branch
      trees_[branch]->nodes[static_cast<size_t>(index)].prerequisites.push_back(it->second.second);
    }
  }
  // Waits until the nodes and their links are complete.
  for (screens::TalentTree* t : trees_) t->Arrange();
}

void TalentsView::Refresh() {
  UITalents* talents = UITalents::gInstance();
  const bool showing = talents && talents->IsShow;
  ScreenHost::Sync(*screen_, showing);
  UITalentLearnPopup* pop = UITalentLearnPopup::gInstance();
  // Tied to the talents screen: if that closes while the pop-up's own IsShow is still set, the
  // pop-up hides with it.
  const bool popupShowing = showing && pop && pop->IsShow;
  // Done before the early return below, otherwise a pop-up could stay up after its screen is gone.
  ScreenHost::Sync(*popup_, popupShowing);
  if (!talents || !screen_->visible) return;
  const gui::Theme& theme = gui::CurrentTheme();
  for (int i = 0; i < 3; ++i) {
    PaintTab(*tabs_[i], static_cast<int>(branch_) == i);
    trees_[i]->parent()->visible = static_cast<int>(branch_) == i;  // the slot
  }
  points_->text = talents->PointsText();
  spent_->text = talents->SpentText();
  for (size_t i = 0; i < nodes.size() && i < talents->items.size(); ++i) {
    const UITalentItem::State s = talents->items[i].GetState();
    ItemCard& node = *nodes[i];
    SetCaption(node, s.levelText, false);
    // Learned and learnable are shown independently: the face colour tells the first, while
    // dimming, the icon's tint and the caption's colour tell the second.
    node.face = s.learned ? theme.secondary : theme.cardInset;
    node.dimmed = !s.learnable;
    node.pictureIcon().color = s.learnable ? Color::White() : Color(0.5f, 0.5f, 0.5f, 1);
    node.caption().color = s.learnable ? theme.text : theme.textQuiet;
    // popupShowing comes first because it implies that pop is not null.
    node.selected = popupShowing && pop->talent == talents->items[i].linkTalent;
  }
  // The flags are appended anew on each refresh, so they have to be emptied first or they would
  // pile up.
  for (screens::TalentTree* tree : trees_) {
    for (screens::TalentTree::Node& n : tree->nodes) n.met.clear();
  }
  for (size_t i = 0; i < talents->items.size() && i < nodes.size(); ++i) {
    screens::TalentTree& tree = *trees_[nodeBranch_[i]];
    for (screens::TalentTree::Node& n : tree.nodes) {
      // Nodes carry no talent, so the node is recognised by its card.
      if (n.widget != nodes[i]) continue;
      // The links in the order they were made: the talent's requirements within the branch.
      for (const LearnRequire& r : talents->items[i].linkTalent->learnRequires) {
        // Repeats the branch filter used for the links so that met[k] belongs to prerequisites[k].
        // A Damage talent requiring A (Damage), B (Utility) and C (Damage) has links to A and C,
        // and gets two flags in that order. The size test keeps the flags from outnumbering the
        // links.
        if (n.met.size() < n.prerequisites.size() && r.talentRequire &&
            std::clamp(static_cast<int>(r.talentRequire->talentBranch), 0, 2) == nodeBranch_[i]) {
          n.met.push_back(r.IsEligible());
        }
      }
    }
  }
  if (popupShowing) {
    const UITalentLearnPopup::State s = pop->GetState();
    // The pop-up may have no talent set, in which case the icon gets no sprite name.
    learnIcon_->sprite = pop->talent ? "talent" + std::to_string(pop->talent->talentID) : "";
    learnName_->text = s.name;
    learnLevel_->text = s.levelText;
    learnDescription_->text = s.description;
    // Either the requirement text or the pair of buttons shows, as they share the same space.
    require_->visible = !s.showLearnControls;
    require_->text = s.requireText;
    learn->visible = reset->visible = s.showLearnControls;
    // Visible and enabled are separate: a learn button that cannot be used stays in place, and at
    // the top level it reads "MAX".
    learn->enabled = s.canLearn;
    learn->SetText(s.maxLevel ? "MAX" : "LEARN");
    reset->enabled = s.canReset;
  }
}

}  // namespace rb
