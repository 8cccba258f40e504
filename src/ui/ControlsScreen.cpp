/*
 * Runs the page where a player changes keys and buttons, and draws it. A click on an action sets
 * `listening`; OnFrame then passes fresh presses to TakeKey or TakePadButton, both end in Take,
 * and an accepted one changes the profile, which Applied hands on to Input. The view keeps no copy
 * of the bindings: Refresh rewrites the texts from the page, the wait and the profile. Its buttons
 * look the logic up at the moment of the click and do nothing when there is none.
 */
#include "ui/ControlsScreen.h"

#include <string>

#include "core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popup.h"
#include "ui/ScreenSets.h"

namespace rb {

using bindings::Device;
using bindings::InputCode;

std::string ControlsUI::PageTitle(const Page& p) {
  std::string t = "PLAYER " + std::to_string(p.player) + ": ";
  if (p.device == Device::Gamepad) return t + "GAMEPAD";
  return t + (p.player == 1 ? "KEYBOARD, LEFT" : "KEYBOARD, RIGHT");
}

// A second call while the page is open changes nothing: it neither reloads the profile nor breaks
// off a wait. `page` is kept, so the screen opens where it was left.
void ControlsUI::SShow() {
  if (IsShow) return;
  profile_ = bindings::BindingProfile::Load();
  listening = -1;
  refused = false;
  PopupUI::SShow();
}

// TakeKey and TakePadButton test only `listening`, not IsShow, so the wait has to end here for a
// hidden page to take no input.
void ControlsUI::HHide() {
  listening = -1;
  PopupUI::HHide();
}

void ControlsUI::NextPage(int direction) {
  const int n = static_cast<int>(kPages.size());
  // Going back adds n - 1 instead of taking 1 off, so the remainder is never negative: with 6
  // pages, page 0 back gives (0 + 5) % 6 = 5, and page 5 forward gives 0. A direction of 0 counts
  // as forward.
  page = (page + (direction < 0 ? n - 1 : 1)) % n;
  listening = -1;
  refused = false;
}

void ControlsUI::ClickAction(int action) {
  if (!IsShow || action < 0 || action >= bindings::kActionCount) return;
  // Clicking the waiting action again ends the wait; clicking another one moves the wait there.
  listening = listening == action ? -1 : action;
  armed_ = false;
  refused = false;
}

bool ControlsUI::TakeKey(Key key) {
  if (listening < 0) return false;
  if (key == Key::Escape) {  // gives up
    listening = -1;
    return false;
  }
  return Take(InputCode::OfKey(key));
}

bool ControlsUI::TakePadButton(PadButton button) {
  if (listening < 0) return false;
  // Tested before Take looks at the page's device, so Start and Back end the wait on a keyboard
  // page too, just as Escape does on a pad page.
  if (button == PadButton::Start || button == PadButton::Back) {
    listening = -1;
    return false;
  }
  return Take(InputCode::OfButton(button));
}

// Needs `listening` to be a valid action, which both callers make sure of. The wait ends only when
// the input is accepted; after a false the player can simply press something else.
bool ControlsUI::Take(InputCode code) {
  const Page& p = CurrentPage();
  const auto action = static_cast<bindings::Action>(listening);
  // A key on a pad page (or a button on a keyboard page) is not this page's: keep waiting.
  if ((code.kind == InputCode::Kind::Key) != (p.device == Device::Keyboard)) return false;
  if (!profile_.Remap(p.player, p.device, action, code)) {
    refused = true;
    return false;
  }
  log::Info("Controls: player {}'s {} is now {}", p.player, bindings::ActionLabel(action), code.Name());
  listening = -1;
  Applied();
  return true;
}

void ControlsUI::ClickReset() {
  if (!IsShow || !App::CanClick(this, 0.1f)) return;
  // Only the shown player and device go back to their defaults; the other pages keep their
  // bindings.
  profile_.Reset(CurrentPage().player, CurrentPage().device);
  listening = -1;
  Applied();
}

void ControlsUI::Applied() {
  // The single player plays with player 1's (and the keyboard's second player's) bindings.
  if (Input* in = Services::Get().input) bindings::ApplySinglePlayer(*in, profile_);
}

void ControlsUI::OnFrame() {
  if (!IsShow || listening < 0) return;
  // The first call after a click only arms the wait. Without that, the key or pad button that
  // pressed the on-screen button could be read as the new binding in the same frame.
  if (!armed_) {
    armed_ = true;
    return;
  }
  Input* in = Services::Get().input;
  if (!in) return;
  // One frame can bring several presses. They are tried in order, keys before pad buttons, until
  // one ends the wait; the rest are dropped. Which pad a press came from is not looked at.
  for (Key k : in->KeyPresses()) {
    if (listening < 0) break;
    TakeKey(k);
  }
  for (const Input::PadPress& p : in->PadPresses()) {
    if (listening < 0) break;
    TakePadButton(p.button);
  }
}

namespace {

using gui::Button;
using gui::ButtonKind;
using gui::Label;
using gui::Layout;

ControlsUI* Logic() { return ControlsUI::gInstance(); }

}  // namespace

// Makes the widgets with no binding texts in them and keeps pointers to those that Refresh fills
// in.
void ControlsScreenView::Build(gui::Root& root) {
  const gui::Theme& t = gui::CurrentTheme();
  popup_ = &root.top().Add<gui::Popup>("controls", Vec2{900, 640});
  gui::Widget& card = popup_->card();
  Label& title = card.Add<Label>("title", "CONTROLS");
  title.layout = Layout::At(0.5f, 0, {600, 60}, {0, 18});
  title.size = 44;
  title.bold = true;
  auto arrow = [&](const char* name, const char* icon, float x, int dir) {
    Button& b = card.Add<Button>(name, "", ButtonKind::Secondary);
    b.SetIcon(icon);
    b.layout = Layout::At(0.5f, 0, {64, 52}, {x, 84});
    // `dir` is captured by value because the handler outlives this call; `arrow` itself may
    // capture by reference, as it is used only inside Build.
    b.onClick = [dir] { if (ControlsUI* c = Logic()) c->NextPage(dir); };
  };
  arrow("previous", "icon-back", -330, -1);
  arrow("next", "icon-play", 330, +1);
  pageTitle_ = &card.Add<Label>("page");
  pageTitle_->layout = Layout::At(0.5f, 0, {560, 52}, {0, 84});
  pageTitle_->size = 30;
  pageTitle_->bold = true;
  pageTitle_->color = t.coin;
  for (int a = 0; a < bindings::kActionCount; ++a) {
    // Rows are 46 apart and 42 tall, which leaves 4 between them: action 0 sits at 150, action 2
    // at 242.
    const float y = 150 + 46.0f * static_cast<float>(a);
    Label& name = card.Add<Label>("action" + std::to_string(a), bindings::ActionLabel(static_cast<bindings::Action>(a)));
    name.layout = Layout::At(0, 0, {260, 42}, {60, y});
    name.h = Align::Left;
    name.size = 28;
    Button& key = card.Add<Button>("key" + std::to_string(a), "", ButtonKind::Secondary);
    key.layout = Layout::At(0, 0, {250, 42}, {340, y});
    key.label().size = 26;
    key.onClick = [a] { if (ControlsUI* c = Logic()) c->ClickAction(a); };
    keys_[static_cast<size_t>(a)] = &key;
    Label& extra = card.Add<Label>("also" + std::to_string(a));
    extra.layout = Layout::At(0, 0, {240, 42}, {610, y});
    extra.h = Align::Left;
    extra.size = 24;
    extra.color = t.textQuiet;
    extras_[static_cast<size_t>(a)] = &extra;
  }
  note_ = &card.Add<Label>("note");
  note_->layout = Layout::At(0.5f, 1, {800, 36}, {0, -96});
  note_->size = 24;
  note_->color = t.textQuiet;
  Button& reset = card.Add<Button>("reset", "RESET TO DEFAULTS", ButtonKind::Secondary);
  reset.layout = Layout::At(0, 1, {330, 72}, {40, -20});
  reset.label().size = 26;
  reset.onClick = [] { if (ControlsUI* c = Logic()) c->ClickReset(); };
  Button& back = card.Add<Button>("back", "BACK", ButtonKind::Primary);
  back.layout = Layout::At(1, 1, {220, 72}, {-40, -20});
  back.onClick = [] { if (ControlsUI* c = Logic()) c->ClickBack(); };
  // Must match the name the loop gives to the first action's button.
  popup_->defaultFocus = "key0";
  popup_->onBack = [] { if (ControlsUI* c = Logic()) c->ClickBack(); };
  popup_->onMaskClick = [] { if (ControlsUI* c = Logic()) c->ClickBack(); };
}

// Builds the widgets first if need be, as `popup_` is null until Build has run.
gui::Popup& ControlsScreenView::popup() {
  EnsureBuilt(host()->root());
  return *popup_;
}

void ControlsScreenView::Refresh() {
  const ControlsUI* c = Logic();
  const bool open = c && c->IsShow;
  if (open) {
    const ControlsUI::Page& p = c->CurrentPage();
    pageTitle_->text = ControlsUI::PageTitle(p);
    const bindings::BindingSet& set = c->profile().Of(p.player, p.device);
    for (int a = 0; a < bindings::kActionCount; ++a) {
      const auto& codes = set.actions[static_cast<size_t>(a)];
      std::string also;
      // Starts at 1 because the first code stands on the button itself: codes A, B and C give
      // "also B, C" beside a button reading A. With one code or none the text stays empty, which
      // also clears what another page left there.
      for (size_t k = 1; k < codes.size(); ++k) also += (also.empty() ? "also " : ", ") + codes[k].Name();
      // The wait comes first, so the prompt replaces the old binding. The empty test has to come
      // before front(), which needs at least one code.
      keys_[static_cast<size_t>(a)]->SetText(c->listening == a ? (p.device == bindings::Device::Keyboard ? "Press a key" : "Press a button")
                                            : codes.empty()   ? "-"
                                                              : codes.front().Name());
      extras_[static_cast<size_t>(a)]->text = also;
    }
    note_->text = c->refused ? "That one is kept for going back: choose another"
                  : c->listening >= 0 ? (p.device == bindings::Device::Keyboard ? "Escape keeps the old key" : "Start keeps the old button")
                                      : "A key in use swaps with the old one";
    // While it waits, every key is the answer, not a move of the focus.
    popup_->ownsKeys = c->listening >= 0;
  }
  // Called when closed as well, so that the pop-up follows the logic in both directions.
  ScreenHost::Sync(*popup_, open);
}

namespace screens {

void AddControlsScreen(GameObject& ui) {
  // The logic is added even where there is no ScreenHost; only the drawing depends on one.
  ui.AddComponent<ControlsUI>();
  if (ScreenHost* host = ui.GetComponent<ScreenHost>()) host->Add(ui.AddComponent<ControlsScreenView>());
}

void OpenControlsScreen() {
  if (ControlsUI* c = ControlsUI::gInstance()) c->SShow();
}

}  // namespace screens

}  // namespace rb
