// Every widget of the toolkit on a few screens laid out as the game lays its own out
// (edge anchors inside the safe area), for pictures at several screen sizes.
#pragma once

#include <string>

#include "engine/render/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Root.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Toggle.h"

namespace rb::gui::gallery {

// A stand-in for the live scene every screen floats over.
inline void DrawBackdrop(Canvas& c) {
  // Positions and sizes are shares of the canvas, so the picture keeps its arrangement at any
  // size. The circles take their radius from the height alone and stay round on wide screens.
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.VerticalGradient({0, 0, w, h}, Color::Rgb255(74, 150, 230), Color::Rgb255(170, 214, 250));
  c.FillRect({0, h * 0.78f, w, h * 0.22f}, Color::Rgb255(132, 88, 56));
  // Painted after the brown ground to cover its upper edge: the strip runs from 0.76 to 0.79 of
  // the height and the ground starts at 0.78.
  c.FillRect({0, h * 0.76f, w, h * 0.03f}, Color::Rgb255(96, 200, 80));
  for (int i = 0; i < 4; ++i) c.FillCircle({w * (0.15f + 0.25f * static_cast<float>(i)), h * 0.2f}, h * 0.05f, Color(1, 1, 1, 0.9f));
}

// Builds a rounded counter anchored to the parent's top right corner, with pos as the offset from
// there. The parent owns the panel; the reference is for further adjustment. The child names
// derive from name, so two counters on one screen need different names.
inline Panel& Counter(Widget& parent, const std::string& name, const char* icon, const std::string& value, Color color,
                      Vec2 pos) {
  auto& p = parent.Add<Panel>(name);
  p.layout = Layout::At(1, 0, {210, 60}, pos);
  p.layout.safeArea = true;
  // Half the height of 60, which makes the ends full half circles.
  p.radius = 30;
  p.shadow = false;
  auto& i = p.Add<Icon>(name + ".icon", icon);
  i.layout = Layout::At(0, 0.5f, {40, 40}, {12, 0});
  auto& l = p.Add<Label>(name + ".value", value);
  l.layout = Layout::Fill();
  // On a filling layout the size is added to the parent's: 210 - 72 leaves a label 138 wide. The
  // shift to the right keeps it clear of the icon, which takes x 12 to 52.
  l.layout.size = {-72, 0};
  l.layout.pos = {26, 0};
  l.bold = true;
  l.color = color;
  l.h = Align::Right;
  return p;
}

// The main-menu kind of screen: counters, navigation with badges, a card of settings
// controls, one main action and a quiet one.
inline Screen& BuildControls(Root& root) {
  auto& s = root.top().Add<Screen>("controls");
  s.layout = Layout::Fill();
  // Refers to a button by name that is added further down; the two strings have to stay the same.
  s.defaultFocus = "play";

  auto& level = s.Add<Panel>("level");
  level.layout = Layout::At(0, 0, {230, 60});
  level.layout.safeArea = true;
  level.radius = 30;
  level.shadow = false;
  auto& lv = level.Add<Label>("level.text", "Level [00FF00]12");
  lv.layout = Layout::Fill(8);
  lv.bold = true;
  Counter(s, "coins", "icon-coin", "12.345", CurrentTheme().coin, {0, 0});
  // 226 is the width of the coins counter, 210, plus a gap of 16, so the two stand side by side.
  Counter(s, "exp", "icon-exp", "1.250", CurrentTheme().exp, {-226, 0});

  struct Nav {
    const char* name;
    const char* text;
    const char* icon;
    const char* badge;
    bool enabled;
  };
  // The rows differ on purpose: a number as badge, no badge, a sign as badge, and a disabled
  // button. The loop below runs to 4 and has to follow the length of this table.
  const Nav nav[] = {{"shop", "Shop", "icon-shop", "3", true},
                     {"upgrade", "Upgrade", "icon-upgrade", "", true},
                     {"talents", "Talents", "icon-talent", "!", true},
                     {"missions", "Missions", "icon-mission", "", false}};
  for (int i = 0; i < 4; ++i) {
    auto& b = s.Add<Button>(nav[i].name, nav[i].text);
    b.SetIcon(nav[i].icon);
    b.badge = nav[i].badge;
    b.enabled = nav[i].enabled;
    // The offsets are -132, -44, 44 and 132, so the column is centred on the middle of the screen;
    // buttons 76 high at a pitch of 88 leave 12 between them.
    b.layout = Layout::At(0, 0.5f, {210, 76}, {0, -132 + 88.0f * static_cast<float>(i)});
    b.layout.safeArea = true;
    b.label().size = 28;
  }

  auto& card = s.Add<Panel>("settings");
  // The children are placed from the top of this card. The lowest, the note, ends at 352 + 96 =
  // 448, which leaves 24 of the 472.
  card.layout = Layout::Centered({440, 472}, {0, -12});
  auto& title = card.Add<Label>("settings.title", "Settings");
  title.layout = Layout::At(0.5f, 0, {380, 60}, {0, 18});
  title.bold = true;
  title.size = 44;
  const char* rows[] = {"Music", "Sound"};
  for (int i = 0; i < 2; ++i) {
    auto& l = card.Add<Label>(std::string("settings.") + rows[i], rows[i]);
    l.layout = Layout::At(0, 0, {130, 48}, {28, 92 + 62.0f * static_cast<float>(i)});
    l.h = Align::Left;
    // The gallery test looks up "settings.Music.slider" to focus it, so the row text is part of a
    // name that is relied on.
    auto& sl = card.Add<Slider>(std::string("settings.") + rows[i] + ".slider", 0, 1, i == 0 ? 0.7f : 0.35f);
    // The slider is 250 wide and ends 28 from the right, so it begins at 440 - 28 - 250 = 162,
    // just past the label's end at 158.
    sl.layout = Layout::At(1, 0, {250, 48}, {-28, 92 + 62.0f * static_cast<float>(i)});
  }
  auto& vl = card.Add<Label>("settings.vibration", "Vibration");
  vl.layout = Layout::At(0, 0, {200, 48}, {28, 216});
  vl.h = Align::Left;
  auto& tg = card.Add<Toggle>("settings.vibration.toggle", true);
  // 44 high in a row of 48 that starts at 216, hence the 2 extra units to centre it.
  tg.layout = Layout::At(1, 0, {84, 44}, {-28, 218});
  auto& pl = card.Add<Label>("settings.progress", "Next level  [FFD700]62 %");
  pl.layout = Layout::At(0, 0, {384, 40}, {28, 276});
  pl.h = Align::Left;
  auto& bar = card.Add<ProgressBar>("settings.bar");
  bar.layout = Layout::At(0.5f, 0, {384, 22}, {0, 320});
  // Shown at once, so that the picture has the bar at the 62 % named above it and not on its way
  // there.
  bar.SetValue(0.62f, true);
  auto& body = card.Add<Label>("settings.note",
                               "Settings are kept in your profile and apply at once, [00FF00]even in a match[-].");
  body.layout = Layout::At(0.5f, 0, {384, 96}, {0, 352});
  body.wrap = true;
  body.size = 24;
  body.color = CurrentTheme().textQuiet;

  auto& play = s.Add<Button>("play", "PLAY", ButtonKind::Primary);
  play.SetIcon("icon-play");
  play.layout = Layout::At(1, 1, {260, 100});
  play.layout.safeArea = true;
  play.label().size = 44;
  auto& later = s.Add<Button>("later", "No thanks", ButtonKind::Quiet);
  // 260 for the width of the play button and 16 for the gap. Both buttons keep to the safe area,
  // so they shift together and the gap holds.
  later.layout = Layout::At(1, 1, {200, 56}, {-276, -20});
  later.layout.safeArea = true;
  later.label().size = 26;
  return s;
}

// The shop kind of screen: a sideways grid of equal cards in a list, a vertical list of
// rows, back and buy.
inline Screen& BuildLists(Root& root) {
  auto& s = root.top().Add<Screen>("lists");
  s.layout = Layout::Fill();
  s.defaultFocus = "card.0";
  auto& title = s.Add<Label>("lists.title", "Weapons");
  title.layout = Layout::At(0, 0, {400, 64});
  title.layout.safeArea = true;
  title.h = Align::Left;
  title.bold = true;
  title.size = 48;
  title.outline = true;
  Counter(s, "coins", "icon-coin", "1.234.567", CurrentTheme().coin, {0, 0});

  auto& list = s.Add<ScrollView>("weapons", ScrollView::Axis::Horizontal);
  // Anchored to both top corners, the list stretches with the screen, and a width of 0 adds
  // nothing to that. At 76 it starts 12 below the title, which is 64 high.
  list.layout.anchorMin = {0, 0};
  list.layout.anchorMax = {1, 0};
  list.layout.pivot = {0.5f, 0};
  list.layout.pos = {0, 76};
  list.layout.size = {0, 404};
  list.layout.safeArea = true;
  Grid& g = list.content();
  // Two rows of 180, one spacing of 16 and the padding of 14 twice add up to 404, exactly the
  // list's height. A change to any of them needs the height changed too.
  g.lines = 2;
  g.cell = {200, 180};
  g.spacing = {16, 16};
  g.padding = {14, 14};  // room for the badges on the corners
  const char* sprites[] = {"weapon_pistol", "weapon_uzi", "weapon_shotgun", "weapon_rifle", "weapon_sniper", "weapon_rocket_launcher"};
  const char* names[] = {"Pistol", "Uzi", "Shotgun", "Assault rifle", "Sniper", "Bazooka"};
  // Twelve cards fill six columns, 6 * 200 + 5 * 16 + 28 = 1308 units wide. The six sprites and
  // names are used twice through i % 6.
  for (int i = 0; i < 12; ++i) {
    auto& card = g.Add<Button>("card." + std::to_string(i), "", ButtonKind::Custom);
    card.color = CurrentTheme().card;
    auto& pic = card.Add<Icon>("", sprites[i % 6]);
    pic.layout = Layout::At(0.5f, 0, {150, 84}, {0, 14});
    auto& n = card.Add<Label>("", names[i % 6]);
    n.layout = Layout::At(0.5f, 1, {176, 36}, {0, -44});
    n.bold = true;
    n.size = 26;
    // Cards 0, 3, 6 and 9 show a level in place of a price; the others cost 500 times their place,
    // so card 1 shows 1000.
    auto& price = card.Add<Label>("", i % 3 == 0 ? "Lvl 3" : "[FFD700]" + std::to_string(500 * (i + 1)));
    price.layout = Layout::At(0.5f, 1, {176, 32}, {0, -10});
    price.size = 24;
    if (i % 4 == 1) card.badge = "new";
    // Card 5 also gets a badge from the line above, which puts a badge on a disabled card into the
    // picture.
    if (i == 5) card.enabled = false;
  }

  auto& back = s.Add<Button>("back", "Back");
  back.SetIcon("icon-back");
  back.layout = Layout::At(0, 1, {200, 84});
  back.layout.safeArea = true;
  auto& buy = s.Add<Button>("buy", "BUY  [FFD700]500", ButtonKind::Primary);
  buy.layout = Layout::At(1, 1, {280, 96});
  buy.layout.safeArea = true;
  auto& icons = s.Add<Panel>("icons");
  // The list ends at 76 + 404 = 480, so the panel follows 8 below it.
  icons.layout = Layout::At(0.5f, 0, {420, 72}, {0, 488});
  icons.layout.safeArea = true;
  const char* glyphs[] = {"icon-gear", "icon-home", "icon-close", "icon-check", "icon-lock", "icon-heart", "icon-trophy",
                          "icon-video", "icon-star"};
  for (int i = 0; i < 9; ++i) {
    auto& ic = icons.Add<Icon>("glyph." + std::to_string(i), glyphs[i]);
    // Nine icons at a pitch of 43 start at 22; the last runs from 366 to 402, inside the panel's
    // 420.
    ic.layout = Layout::At(0, 0.5f, {36, 36}, {22 + 43.0f * static_cast<float>(i), 0});
  }
  return s;
}

// A pop-up with a countdown, a main action and a quiet one.
inline Popup& BuildPopup(Root& root) {
  auto& p = root.top().Add<Popup>("popup", Vec2{560, 400});
  p.defaultFocus = "watch";
  // Added to the card and not to the pop-up itself, so the anchors below refer to the 560 by 400
  // card.
  auto& title = p.card().Add<Label>("popup.title", "REVIVE?");
  title.layout = Layout::At(0.5f, 0, {480, 64}, {0, 28});
  title.bold = true;
  title.size = 48;
  auto& count = p.card().Add<Label>("popup.count", "4");
  count.layout = Layout::At(0.5f, 0, {200, 70}, {0, 98});
  count.bold = true;
  count.size = 60;
  count.color = CurrentTheme().coin;
  auto& bar = p.card().Add<ProgressBar>("popup.bar");
  bar.layout = Layout::At(0.5f, 0, {420, 16}, {0, 180});
  bar.fill = CurrentTheme().coin;
  bar.SetValue(0.8f, true);
  auto& watch = p.card().Add<Button>("watch", "WATCH", ButtonKind::Primary);
  watch.SetIcon("icon-video");
  // The quiet button below is 56 high and raised by 18, so its top is 74 above the card's lower
  // edge; 86 leaves a gap of 12.
  watch.layout = Layout::At(0.5f, 1, {300, 88}, {0, -86});
  auto& no = p.card().Add<Button>("no", "No thanks", ButtonKind::Quiet);
  no.layout = Layout::At(0.5f, 1, {220, 56}, {0, -18});
  no.label().size = 26;
  return p;
}

}  // namespace rb::gui::gallery
