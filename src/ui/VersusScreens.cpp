/*
 * Builds the versus's widgets and then, on each Refresh, copies VersusUI's state into them. The
 * builders keep pointers to the widgets that change; Refresh fills those of the current phase and
 * syncs each screen to whether it is due to show. Clicks go the other way: a button's handler
 * looks VersusUI up and calls one of its operations, so the match's state stays there and not in
 * the view. The accessors build on demand, but Refresh follows the pointers straight away and so
 * needs Build to have run.
 */
#include "ui/VersusScreens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Screen.h"
#include "progression/GameManager.h"
#include "ui/ScreenSets.h"
#include "ui/UIController.h"
#include "ui/VersusTouchControls.h"
#include "ui/VersusUI.h"

namespace rb {

namespace {

using gui::Button;
using gui::ButtonKind;
using gui::Label;
using gui::Layout;
using versus::SeatKind;

// Looked up at every use instead of kept. It is null when there is no UIController or its versusUI
// is not a VersusUI, so each caller tests it first.
VersusUI* Logic() { return VersusUI::gInstance(); }

// A dot of a player's colour.
class Swatch : public gui::Widget {
 public:
  Color color = Color::White();

 protected:
  void Draw(gui::DrawContext& ctx) override {
    const RectF& r = rect();
    // Half the shorter side, so the dot stays round and within its rectangle whatever the
    // rectangle's proportions.
    const float rad = 0.5f * std::min(r.w, r.h);
    ctx.canvas.FillCircle({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, rad, color);
  }
};

// A standing stickman in a player's colour: the seat card's picture of the fighter.
class StickGlyph : public gui::Widget {
 public:
  Color color = Color::White();

 protected:
  void Draw(gui::DrawContext& ctx) override {
    const RectF& r = rect();
    // The smaller of the two limits wins, so the figure fits in height and in width. In the card's
    // 100 x 136 box h = min(136, 160) = 136, and one world unit is 136 / 1.8, about 75.6.
    const float h = std::min(r.h, r.w * 1.6f), u = h / 1.8f;  // world units of a 1.8 tall stickman
    // Half the figure's height below the middle of the box, which centres it vertically.
    const Vec2 feet{r.x + r.w * 0.5f, r.y + r.h * 0.5f + h * 0.5f};
    // Takes heights measured up from the feet and subtracts them, because y grows downwards on the
    // canvas: at(0, 1.8) is the top of the head.
    auto at = [&](float x, float y) { return Vec2{feet.x + x * u, feet.y - y * u}; };
    const float width = 0.16f * u;
    Canvas& c = ctx.canvas;
    const Vec2 neck = at(0, 1.38f), hip = at(0, 0.86f);
    c.Line(neck, hip, width, color);
    // Each limb is two strokes that meet at a shared point, so an elbow or knee moved in one line
    // has to be moved in the next one too.
    c.Line(at(0, 1.3f), at(0.28f, 1.0f), width, color);
    c.Line(at(0.28f, 1.0f), at(0.34f, 0.78f), width, color);
    c.Line(at(0, 1.3f), at(-0.22f, 1.02f), width, color);
    c.Line(at(-0.22f, 1.02f), at(-0.26f, 0.8f), width, color);
    c.Line(hip, at(0.14f, 0.44f), width, color);
    c.Line(at(0.14f, 0.44f), at(0.16f, 0.04f), width, color);
    c.Line(hip, at(-0.12f, 0.44f), width, color);
    c.Line(at(-0.12f, 0.44f), at(-0.16f, 0.04f), width, color);
    // Centre 1.6 plus radius 0.2 reaches exactly 1.8, the height that u was derived from; a bigger
    // head would stick out of the box.
    c.FillCircle(at(0, 1.6f), 0.2f * u, color);
  }
};

Label& AddLabel(gui::Widget& into, Layout where, float size, bool bold = false, Color color = Color::White()) {
  Label& l = into.Add<Label>();
  l.layout = where;
  l.size = size;
  l.bold = bold;
  l.color = color;
  return l;
}

// The name is how the widget is referred to later, as in the results' defaultFocus. The text may
// be empty where an icon or a refresh supplies the button's face.
Button& AddButton(gui::Widget& into, const char* name, const char* text, ButtonKind kind, Layout where, float textSize = 28) {
  Button& b = into.Add<Button>(name, text, kind);
  b.layout = where;
  b.label().size = textSize;
  return b;
}

// Starts hidden, so nothing shows between building and the first Refresh whose Sync asks for the
// screen.
gui::Screen& AddScreen(gui::Widget& top, const char* name, bool modal) {
  gui::Screen& s = top.Add<gui::Screen>(name);
  s.layout = Layout::Fill();
  s.modal = modal;
  gui::Screen::AddDefaultTweens(s, gui::CurrentTheme());
  s.SetShown(false);
  return s;
}

gui::Popup& AddPopup(gui::Widget& top, const char* name, Vec2 card) {
  gui::Popup& p = top.Add<gui::Popup>(name, card);
  return p;
}

// Seats count from 0 in the code and from 1 on the screen: a computer in seat 2 is "CPU 3". An
// empty seat would come out as a "PLAYER" too, so RefreshJoin and FillRows test Taken() first.
std::string SeatName(const versus::Seat& s, int seat) {
  return (s.kind == SeatKind::Computer ? "CPU " : "PLAYER ") + std::to_string(seat + 1);
}

// Id 0, an id without data and a missing GameManager all give "Plain"; an outfit whose data has no
// name gets its number, such as "Outfit 7".
std::string OutfitName(int id) {
  const GameManager* gm = GameManager::gInstance();
  const OutfitData* o = gm ? gm->GetOutfitData(id) : nullptr;
  if (!o || id == 0) return "Plain";
  return o->outfitName.empty() ? "Outfit " + std::to_string(id) : o->outfitName;
}

// Four cards and three gaps come to 4 * 210 + 3 * 14 = 882 across.
constexpr float kCardW = 210, kCardH = 390, kCardGap = 14;
constexpr float kChipW = 180;  // four fit a 4:3 screen

// "P1" or "CPU 3": a seat in the strip of scores.
std::string ShortName(const versus::Seat& s, int seat) {
  return (s.kind == SeatKind::Computer ? "CPU " : "P") + std::to_string(seat + 1);
}

}  // namespace

// Sets the pointers that the accessors and Refresh follow without a null check, so all three
// builders have to run before either is used.
void VersusScreensView::Build(gui::Root& root) {
  gui::Widget& top = root.top();
  BuildRound(top);
  BuildJoin(top);
  BuildPopups(top);
}

// Each card gets the parts for all its states at once, some over the same spot (the ready button
// at 312, "+ CPU" at 300). RefreshJoin then shows only those that suit the seat, so a new part
// needs a visibility rule there.
void VersusScreensView::BuildJoin(gui::Widget& top) {
  const gui::Theme& t = gui::CurrentTheme();
  join_ = &AddScreen(top, "versus_join", true);
  join_->ownsKeys = true;  // every player's own keys and pad, not the focus
  Label& title = AddLabel(*join_, Layout::At(0.5f, 0, {600, 70}, {0, 0}), 52, true);
  title.layout.safeArea = true;
  title.text = "VERSUS";
  title.outline = true;
  for (int i = 0; i < versus::kSeats; ++i) {
    SeatCard& sc = cards_[static_cast<size_t>(i)];
    // Spreads the cards evenly about the middle: with a step of 224 the centres fall at -336,
    // -112, 112 and 336.
    const float x = (static_cast<float>(i) - 1.5f) * (kCardW + kCardGap);
    sc.card = &join_->Add<gui::Panel>("seat" + std::to_string(i + 1));
    sc.card->layout = Layout::Centered({kCardW, kCardH}, {x, -20});
    gui::Panel& card = *sc.card;
    sc.title = &AddLabel(card, Layout::At(0.5f, 0, {130, 40}, {0, 14}), 30, true);
    sc.device = &AddLabel(card, Layout::At(0.5f, 0, {194, 30}, {0, 54}), 24, false, t.textQuiet);
    auto& glyph = card.Add<StickGlyph>();
    glyph.layout = Layout::At(0.5f, 0, {100, 136}, {0, 92});
    // Kept as a plain Widget because StickGlyph exists only in this file. RefreshJoin casts it
    // back without a check, so nothing but a StickGlyph may be stored here.
    sc.glyph = &glyph;
    // The colour's arrows either side of the stickman, the outfit's name on its button.
    sc.colourBack = &AddButton(card, "colourBack", "", ButtonKind::Secondary, Layout::At(0, 0, {46, 60}, {10, 130}));
    sc.colourBack->SetIcon("icon-back");
    sc.colour = &AddButton(card, "colour", "", ButtonKind::Secondary, Layout::At(1, 0, {46, 60}, {-10, 130}));
    sc.colour->SetIcon("icon-play");
    sc.dress = &AddButton(card, "outfit", "", ButtonKind::Secondary, Layout::At(0.5f, 0, {186, 52}, {0, 240}), 24);
    sc.status = &AddLabel(card, Layout::At(0.5f, 0, {194, 64}, {0, 306}), 24, true);
    sc.status->wrap = true;
    // The order is shared with canJoin in RefreshJoin: left half of the keyboard, right half,
    // gamepad. The keys named are the fixed ones ReadJoinDevices listens for, so the two must
    // change together.
    const char* hints[3] = {"Press Space", "Press Enter", "Press A"};
    for (int k = 0; k < 3; ++k) {
      // The y of 0 is not final; RefreshJoin stacks the visible hints from 64 downwards.
      sc.hints[static_cast<size_t>(k)] = &AddLabel(card, Layout::At(0.5f, 0, {194, 34}, {0, 0}), 26);
      sc.hints[static_cast<size_t>(k)]->text = hints[k];
    }
    sc.ready = &AddButton(card, "ready", "READY", ButtonKind::Primary, Layout::At(0.5f, 0, {150, 52}, {0, 312}), 26);
    // Leaving is a small badge on the card's corner, clear of the name.
    sc.leave = &AddButton(card, "leave", "", ButtonKind::Secondary, Layout::At(1, 0, {44, 44}, {6, -12}));
    sc.leave->SetIcon("icon-close");
    sc.tap = &AddButton(card, "tap", "TAP HERE", ButtonKind::Secondary, Layout::At(0.5f, 0, {186, 52}, {0, 236}), 24);
    sc.computer = &AddButton(card, "computer", "+ CPU", ButtonKind::Secondary, Layout::At(0.5f, 0, {186, 52}, {0, 300}), 24);
    // The seat number is captured by value, because the handler outlives the loop variable.
    sc.colourBack->onClick = [i] { if (VersusUI* ui = Logic()) ui->NextColour(i, -1); };
    sc.colour->onClick = [i] { if (VersusUI* ui = Logic()) ui->NextColour(i, +1); };
    sc.dress->onClick = [i] { if (VersusUI* ui = Logic()) ui->NextOutfit(i, +1); };
    sc.ready->onClick = [i] { if (VersusUI* ui = Logic()) ui->ToggleReady(i); };
    sc.leave->onClick = [i] { if (VersusUI* ui = Logic()) ui->LeaveSeat(i); };
    // Unlike the handlers above, this one and the next pass no seat: the roster chooses it, so a
    // tap on the third card can fill the first.
    sc.tap->onClick = [] { if (VersusUI* ui = Logic()) ui->JoinWith(SeatKind::Touch); };
    sc.computer->onClick = [] { if (VersusUI* ui = Logic()) ui->AddComputer(); };
  }
  joinStatus_ = &AddLabel(*join_, Layout::Centered({620, 38}, {0, 215}), 24, false, t.textQuiet);
  Button& back = AddButton(*join_, "back", "BACK", ButtonKind::Quiet, Layout::At(0, 1, {160, 72}), 30);
  back.layout.safeArea = true;
  back.onClick = [] { if (VersusUI* ui = Logic()) ui->ClickBack(); };
  rounds_ = &AddButton(*join_, "rounds", "", ButtonKind::Secondary, Layout::At(0.5f, 1, {210, 72}, {-110, 0}), 24);
  rounds_->layout.safeArea = true;
  rounds_->onClick = [] { if (VersusUI* ui = Logic()) ui->NextRounds(); };
  strength_ = &AddButton(*join_, "strength", "", ButtonKind::Secondary, Layout::At(0.5f, 1, {210, 72}, {110, 0}), 24);
  strength_->layout.safeArea = true;
  strength_->onClick = [] { if (VersusUI* ui = Logic()) ui->NextStrength(); };
  // RefreshJoin greys this out while the roster can't start, and ClickFight tests the same
  // condition again for the callers that don't come through the button.
  fight_ = &AddButton(*join_, "fight", "FIGHT", ButtonKind::Primary, Layout::At(1, 1, {220, 88}), 40);
  fight_->layout.safeArea = true;
  fight_->onClick = [] { if (VersusUI* ui = Logic()) ui->ClickFight(); };
}

// All four seats get a chip here, at x = 0. RefreshRound hides those of empty seats and spreads
// out the rest, so the strip needs no rebuilding when the line-up changes.
void VersusScreensView::BuildRound(gui::Widget& top) {
  round_ = &AddScreen(top, "versus_round", false);
  for (int i = 0; i < versus::kSeats; ++i) {
    auto& chip = round_->Add<gui::Panel>("chip" + std::to_string(i + 1));
    chip.layout = Layout::At(0.5f, 0, {kChipW, 50}, {0, 0});
    chip.layout.safeArea = true;
    chip.radius = 25;
    // Has to stay the chip's first child: RefreshRound finds it as children()[0] and casts it to
    // Swatch, so a widget added before it would be cast to the wrong type.
    auto& dot = chip.Add<Swatch>();
    dot.layout = Layout::At(0, 0.5f, {26, 26}, {14, 0});
    chips_[static_cast<size_t>(i)] = &chip;
    chipNames_[static_cast<size_t>(i)] = &AddLabel(chip, Layout::At(0, 0.5f, {84, 40}, {48, 0}), 24, true);
    chipNames_[static_cast<size_t>(i)]->h = Align::Left;
    chipWins_[static_cast<size_t>(i)] = &AddLabel(chip, Layout::At(1, 0.5f, {40, 40}, {-14, 0}), 30, true);
    chipWins_[static_cast<size_t>(i)]->h = Align::Right;
  }
  big_ = &AddLabel(*round_, Layout::Centered({1000, 120}, {0, -70}), 72, true);
  big_->outline = true;
}

void VersusScreensView::BuildPopups(gui::Widget& top) {
  const gui::Theme& t = gui::CurrentTheme();
  paused_ = &AddPopup(top, "versus_paused", {620, 260});
  AddLabel(paused_->card(), Layout::At(0.5f, 0, {560, 64}, {0, 28}), 44, true).text = "PAUSED";
  AddLabel(paused_->card(), Layout::At(0.5f, 0, {560, 50}, {0, 110}), 32).text = "Reconnect the controller";
  pausedWho_ = &AddLabel(paused_->card(), Layout::At(0.5f, 0, {560, 40}, {0, 170}), 26, false, t.textQuiet);

  // Builds one table for both the scoreboard and the results. With y0 = 150 the headings sit at
  // 110 and the rows at 150, 212, 274 and 336. FillRows writes the same 150 and 62 out again when
  // it closes up the rows, so a change to either number has to be made there as well.
  auto rows = [&](gui::Popup& p, std::array<ScoreRow, versus::kSeats>& out, float y0) {
    AddLabel(p.card(), Layout::At(1, 0, {120, 30}, {-170, y0 - 40}), 24, false, t.textQuiet).text = "ROUNDS";
    AddLabel(p.card(), Layout::At(1, 0, {120, 30}, {-40, y0 - 40}), 24, false, t.textQuiet).text = "KILLS";
    for (int i = 0; i < versus::kSeats; ++i) {
      ScoreRow& r = out[static_cast<size_t>(i)];
      auto& row = p.card().Add<gui::Widget>();
      row.layout = Layout::At(0.5f, 0, {560, 56}, {0, y0 + 62.0f * static_cast<float>(i)});
      r.row = &row;
      auto& dot = row.Add<Swatch>();
      dot.layout = Layout::At(0, 0.5f, {30, 30}, {10, 0});
      // Stored as a Widget for the same reason as the seat card's glyph; FillRows casts it back to
      // Swatch.
      r.dot = &dot;
      r.name = &AddLabel(row, Layout::At(0, 0.5f, {220, 48}, {56, 0}), 30, true);
      r.name->h = Align::Left;
      r.wins = &AddLabel(row, Layout::At(1, 0.5f, {120, 48}, {-130, 0}), 34, true, t.coin);
      r.kills = &AddLabel(row, Layout::At(1, 0.5f, {120, 48}, {0, 0}), 30);
    }
  };
  scoreboard_ = &AddPopup(top, "versus_scoreboard", {640, 420});
  scoreTitle_ = &AddLabel(scoreboard_->card(), Layout::At(0.5f, 0, {580, 64}, {0, 24}), 44, true);
  rows(*scoreboard_, scoreRows_, 150);

  // Taller than the scoreboard to make room for the buttons: the fourth row ends at 336 + 56 =
  // 392, and the buttons start at 560 - 30 - 88 = 442.
  results_ = &AddPopup(top, "versus_results", {680, 560});
  resultTitle_ = &AddLabel(results_->card(), Layout::At(0.5f, 0, {620, 70}, {0, 24}), 48, true, t.coin);
  rows(*results_, resultRows_, 150);
  AddButton(results_->card(), "menu", "MENU", ButtonKind::Secondary, Layout::At(0, 1, {240, 88}, {36, -30}), 34).onClick = [] {
    if (VersusUI* ui = Logic()) ui->ClickMenu();
  };
  AddButton(results_->card(), "rematch", "REMATCH", ButtonKind::Primary, Layout::At(1, 1, {260, 88}, {-36, -30}), 34).onClick = [] {
    if (VersusUI* ui = Logic()) ui->ClickRematch();
  };
  // Must match the name given to the REMATCH button above. Going back from the results does the
  // same as MENU.
  results_->defaultFocus = "rematch";
  results_->onBack = [] { if (VersusUI* ui = Logic()) ui->ClickMenu(); };
}

// The pointer is null until Build has run, hence EnsureBuilt before it is followed; the other four
// accessors work the same way. The view needs its host by then, as host() is used without a check.
gui::Screen& VersusScreensView::join() {
  EnsureBuilt(host()->root());
  return *join_;
}
gui::Screen& VersusScreensView::roundStrip() {
  EnsureBuilt(host()->root());
  return *round_;
}
gui::Popup& VersusScreensView::paused() {
  EnsureBuilt(host()->root());
  return *paused_;
}
gui::Popup& VersusScreensView::scoreboard() {
  EnsureBuilt(host()->root());
  return *scoreboard_;
}
gui::Popup& VersusScreensView::results() {
  EnsureBuilt(host()->root());
  return *results_;
}

// Sets the visibility of every changing part on each call, whether the seat is taken or not, so
// nothing of a seat's previous occupant is left on the card.
void VersusScreensView::RefreshJoin() {
  const VersusUI* ui = Logic();
  if (!ui) return;
  const versus::Roster& r = ui->roster;
  const gui::Theme& t = gui::CurrentTheme();
  // One touch player at most, so once someone plays by touch the "TAP HERE" button goes from all
  // the open cards.
  const bool touchFree = r.SeatOf(SeatKind::Touch) < 0;
  for (int i = 0; i < versus::kSeats; ++i) {
    SeatCard& sc = cards_[static_cast<size_t>(i)];
    const versus::Seat& s = r.seats[static_cast<size_t>(i)];
    // The clamp keeps the index inside the palette whatever number the seat holds: 7 would give
    // colour 3.
    const Color colour = colours[static_cast<size_t>(std::clamp(s.colour, 0, versus::kColours - 1))];
    const bool taken = s.Taken();
    sc.title->text = taken ? SeatName(s, i) : "OPEN";
    sc.title->color = taken ? colour : t.textQuiet;
    sc.device->visible = taken;
    // The strength belongs to the whole roster and not to a seat, so every computer's card changes
    // when it does.
    sc.device->text = s.kind == SeatKind::Computer ? std::string("Computer, ") + versus::StrengthName(r.strength)
                                                    : versus::SeatKindName(s.kind);
    sc.glyph->visible = taken;
    static_cast<StickGlyph*>(sc.glyph)->color = colour;
    sc.dress->SetText(OutfitName(s.outfit));
    sc.colour->visible = sc.colourBack->visible = sc.dress->visible = sc.leave->visible = taken;
    // What still joins, from the top down.
    const bool canJoin[3] = {r.SeatOf(SeatKind::KeyboardLeft) < 0, r.SeatOf(SeatKind::KeyboardRight) < 0, true};
    // Only a visible hint moves the next one down, so no gaps are left. With the keyboard's left
    // half in use, "Press Enter" stands at 64 and "Press A" at 104. "Press A" is offered on every
    // open card, as several gamepads can play.
    float y = 64;
    for (int k = 0; k < 3; ++k) {
      Label& hint = *sc.hints[static_cast<size_t>(k)];
      hint.visible = !taken && canJoin[k];
      hint.layout.pos.y = y;
      if (hint.visible) y += 40;
    }
    sc.tap->visible = !taken && touchFree;
    sc.computer->visible = !taken;
    // Only the touch player needs a button for this; keyboard and gamepad players use their attack
    // control, and the status label takes the button's place on their cards.
    sc.ready->visible = s.kind == SeatKind::Touch;
    sc.ready->SetText(s.ready ? "READY!" : "READY");
    sc.status->visible = s.Human() && s.kind != SeatKind::Touch;
    // Tested before `ready`, so a player who was ready and lost the pad sees the notice and not
    // "READY!".
    if (s.kind == SeatKind::Gamepad && s.padMissing) {
      sc.status->text = "Reconnect the controller";
      sc.status->color = t.danger;
    } else if (s.ready) {
      sc.status->text = "READY!";
      sc.status->color = t.primary;
    } else {
      // The attack control is the one ReadJoinDevices takes as ready, so its bound key is named
      // here. KeyFor gives an empty string when nothing is bound, and then the text names no key.
      const std::string key = ui->KeyFor(i, bindings::Action::Attack);
      sc.status->text = key.empty() ? "Not ready" : "Press [FFC425]" + key + "[-] when ready";
      sc.status->color = Color::White();
    }
  }
  rounds_->SetText("FIRST TO " + std::to_string(r.roundsToWin));
  strength_->SetText(std::string("CPU: ") + versus::StrengthName(r.strength));
  fight_->enabled = r.CanStart();
  // Says why FIGHT is off, with a missing pad ahead of too few fighters: plugging the pad in again
  // may be all that is needed.
  if (r.AnyPadMissing()) joinStatus_->text = "Reconnect the controller";
  else if (r.Fighters() < 2) joinStatus_->text = "Two fighters or more: join, or add a computer";
  else joinStatus_->text = "Everyone ready, or FIGHT";
}

// Serves both tables, as they show the same wins and kills. Rows of empty seats are hidden and the
// others move up to close the gaps.
void VersusScreensView::FillRows(std::array<ScoreRow, versus::kSeats>& rows) {
  const VersusUI* ui = Logic();
  if (!ui) return;
  int shown = 0;
  for (int i = 0; i < versus::kSeats; ++i) {
    ScoreRow& row = rows[static_cast<size_t>(i)];
    const versus::Seat& s = ui->roster.seats[static_cast<size_t>(i)];
    row.row->visible = s.Taken();
    if (!s.Taken()) continue;
    // Counts the rows placed so far and not the seats: with only seats 0 and 2 taken, the rows go
    // to 150 and 212.
    row.row->layout.pos.y = 150 + 62.0f * static_cast<float>(shown++);
    static_cast<Swatch*>(row.dot)->color = colours[static_cast<size_t>(std::clamp(s.colour, 0, versus::kColours - 1))];
    row.name->text = SeatName(s, i);
    row.wins->text = std::to_string(ui->wins[static_cast<size_t>(i)]);
    row.kills->text = std::to_string(ui->kills[static_cast<size_t>(i)]);
  }
}

// Gathers the taken seats first, because a chip's place depends on how many there are as well as
// on its own turn.
void VersusScreensView::RefreshRound() {
  const VersusUI* ui = Logic();
  if (!ui) return;
  std::vector<int> taken;
  for (int i = 0; i < versus::kSeats; ++i) {
    if (ui->roster.seats[static_cast<size_t>(i)].Taken()) taken.push_back(i);
  }
  // Hides all the chips before showing the taken ones, so that a seat emptied since the last call
  // loses its chip.
  for (int i = 0; i < versus::kSeats; ++i) chips_[static_cast<size_t>(i)]->visible = false;
  for (size_t k = 0; k < taken.size(); ++k) {
    const int i = taken[k];
    const versus::Seat& s = ui->roster.seats[static_cast<size_t>(i)];
    gui::Widget& chip = *chips_[static_cast<size_t>(i)];
    chip.visible = true;
    // Centres the row on the screen with a step of 180 + 12 = 192: two chips go to -96 and 96,
    // three to -192, 0 and 192. Four take up 4 * 180 + 3 * 12 = 756.
    chip.layout.pos.x = (static_cast<float>(k) - 0.5f * static_cast<float>(taken.size() - 1)) * (kChipW + 12);
    static_cast<Swatch*>(chip.children()[0].get())->color =
        colours[static_cast<size_t>(std::clamp(s.colour, 0, versus::kColours - 1))];
    chipNames_[static_cast<size_t>(i)]->text = ShortName(s, i);
    chipWins_[static_cast<size_t>(i)]->text = std::to_string(ui->wins[static_cast<size_t>(i)]);
  }
  big_->text = ui->bigText;
  // Each new text pops in: from a third larger to its size in 0.2 s.
  const double age = world().time().realtimeSinceStartup() - ui->bigTextAt;
  // The scale is 1.3 at age 0, 1.15 after 0.1 s and 1 from 0.2 s on. The clamp holds it at 1 for
  // older texts, where the bare formula would go on shrinking them.
  big_->scale = 1 + 0.3f * static_cast<float>(std::clamp(1 - age / 0.2, 0.0, 1.0));
}

// Fills a screen before syncing it, so that it doesn't come up with the texts of an earlier round.
// When VersusUI is missing or not shown, `open` is false and all five screens are synced to
// hidden.
void VersusScreensView::Refresh() {
  const VersusUI* ui = Logic();
  const bool open = ui && ui->IsShow;
  // Join merely gives the variable a value when there is no open VersusUI; each test of the phase
  // below is paired with `open`.
  const VersusUI::Phase phase = open ? ui->phase : VersusUI::Phase::Join;
  if (open && phase == VersusUI::Phase::Join) RefreshJoin();
  ScreenHost::Sync(*join_, open && phase == VersusUI::Phase::Join);
  // The strip belongs to every phase but Join, so it stays up to date behind the scoreboard and
  // the results.
  if (open && phase != VersusUI::Phase::Join) RefreshRound();
  ScreenHost::Sync(*round_, open && phase != VersusUI::Phase::Join);
  if (open && ui->paused) {
    std::string who;
    for (int i = 0; i < versus::kSeats; ++i) {
      const versus::Seat& s = ui->roster.seats[static_cast<size_t>(i)];
      // More than one pad can be missing, so the names are joined: "PLAYER 1, PLAYER 3" and then
      // "'s gamepad".
      if (s.kind == SeatKind::Gamepad && s.padMissing) who += (who.empty() ? "" : ", ") + SeatName(s, i);
    }
    pausedWho_->text = who + "'s gamepad";
  }
  // Held to the Round phase because a pad can go missing on the join screen too, and there the
  // seat's card and the status line already say so.
  ScreenHost::Sync(*paused_, open && ui->paused && phase == VersusUI::Phase::Round);
  if (open && phase == VersusUI::Phase::Scoreboard) {
    FillRows(scoreRows_);
    // A negative roundWinner means a draw, and it must not be used as an index. A value of 1 in
    // round 3 gives "PLAYER 2 WINS ROUND 3". The results below treat matchWinner the same way.
    scoreTitle_->text = ui->roundWinner >= 0 ? SeatName(ui->roster.seats[static_cast<size_t>(ui->roundWinner)], ui->roundWinner) +
                                                   " WINS ROUND " + std::to_string(ui->round)
                                             : "ROUND " + std::to_string(ui->round) + ": DRAW";
  }
  ScreenHost::Sync(*scoreboard_, open && phase == VersusUI::Phase::Scoreboard);
  if (open && phase == VersusUI::Phase::Results) {
    FillRows(resultRows_);
    resultTitle_->text = ui->matchWinner >= 0
                             ? SeatName(ui->roster.seats[static_cast<size_t>(ui->matchWinner)], ui->matchWinner) + " WINS!"
                             : "GAME OVER";
  }
  ScreenHost::Sync(*results_, open && phase == VersusUI::Phase::Results);
}

namespace screens {

// Hands VersusUI to the UIController first, since that is where VersusUI::gInstance() looks for
// it. On an object without a ScreenHost the view is left out, while the logic and the touch
// buttons are still added.
void AddVersusScreens(GameObject& ui, UIController& machine, std::array<Color, 4> colours) {
  machine.versusUI = &ui.AddComponent<VersusUI>();
  ui.AddComponent<VersusTouchControls>().order = 2;
  if (ScreenHost* host = ui.GetComponent<ScreenHost>()) {
    auto& view = ui.AddComponent<VersusScreensView>();
    view.colours = colours;
    host->Add(view);
  }
}

// The result says only whether the name was recognised, not whether a screen opened: OpenJoin does
// nothing when there is no UIController.
bool OpenVersusScreen(std::string_view name) {
  if (name == "controls") {
    OpenControlsScreen();
    return true;
  }
  if (name != "versus") return false;
  VersusUI::OpenJoin();
  return true;
}

}  // namespace screens

}  // namespace rb
