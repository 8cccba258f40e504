/*
 * Keeps the state of a versus and runs its join screen, between the roster, the key bindings and
 * the view. SShow loads the profile and the last choices; OnFrame then reads the devices of people
 * joining and after that the seated players' own controls. ClickFight saves the choices and calls
 * onFight once the roster can start. Whenever a seat's device changes, Rebind has to follow, or
 * the player's controls stay on the old one. Seats count from 0, players in the bindings from 1.
 */
#include "ui/VersusUI.h"

#include "core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/scene/World.h"
#include "progression/GameManager.h"
#include "stickman/InputController.h"
#include "ui/UIController.h"

namespace rb {

using versus::SeatKind;

VersusUI* VersusUI::gInstance() {
  UIController* ui = UIController::gInstance();
  return ui ? dynamic_cast<VersusUI*>(ui->versusUI) : nullptr;
}

void VersusUI::OpenJoin() {
  if (UIController* ui = UIController::gInstance()) ui->SwitchState(GameUIState::Versus);
}

void VersusUI::OnStart() {
  padEvents_ = Services::Get().input;
  if (!padEvents_) return;
  padAdded_ = padEvents_->onGamepadAdded.Add([this](int pad) { OnPadAdded(pad); });
  padRemoved_ = padEvents_->onGamepadRemoved.Add([this](int pad) { OnPadRemoved(pad); });
}

// The handlers capture `this`, so they must come off before the object goes. They are taken off
// the same Input they were added to, which is why OnStart keeps the pointer.
void VersusUI::OnDestroyed() {
  if (!padEvents_) return;
  padEvents_->onGamepadAdded.Remove(padAdded_);
  padEvents_->onGamepadRemoved.Remove(padRemoved_);
  padEvents_ = nullptr;
}

namespace {
// A pop-up that takes a state of its own (the settings, the missions) hides every full
// screen while it shows, and gives the last state back when it closes.
bool PopupTookOver() {
  const UIController* ui = UIController::gInstance();
  if (!ui) return false;
  switch (ui->GetCurrentState()) {
    case GameUIState::Setting:
    case GameUIState::DailyMission:
    case GameUIState::PreGame:
    case GameUIState::Revival: return true;
    default: return false;
  }
}
}  // namespace

void VersusUI::SShow() {
  // A second call while shown must not go on to the reset below, which would wipe a running match.
  if (IsShow) return;
  // The press that opened the screen (the menu's Enter, a pop-up's A) is nobody's join.
  shownAtFrame_ = world().time().frameCount();
  if (suspended_) {  // back from a pop-up: the versus as it was
    suspended_ = false;
    GameUI::SShow();
    return;
  }
  // The profile and the roster are loaded before the loop because Rebind reads both. The loop
  // takes in empty seats as well, so that no binding is left from an earlier versus.
  profile_ = bindings::BindingProfile::Load();
  roster.LoadLast(OwnedOutfits());
  for (int i = 0; i < versus::kSeats; ++i) Rebind(i);
  phase = Phase::Join;
  round = 0;
  wins = {};
  kills = {};
  roundWinner = matchWinner = -1;
  bigText.clear();
  paused = false;
  GameUI::SShow();
}

void VersusUI::HHide() {
  if (!IsShow) return;
  GameUI::HHide();
  // Depends on the UIController's state at this moment: for a pop-up's state the roster, phase and
  // scores are kept for the next SShow, otherwise the roster is emptied.
  suspended_ = PopupTookOver();
  if (suspended_) return;
  // Nobody's keys press anything of a versus that is over.
  roster = versus::Roster{};
  for (int i = 0; i < versus::kSeats; ++i) Rebind(i);
}

std::vector<int> VersusUI::OwnedOutfits() const {
  // Begins with 0, the plain outfit, so the list is never empty; the loop skips id 0 to keep it
  // from appearing twice.
  std::vector<int> owned{0};
  if (const GameManager* gm = GameManager::gInstance()) {
    for (const OutfitData& o : gm->outfitPools) {
      if (o.id != 0 && o.PrefHasOutfit()) owned.push_back(o.id);
    }
  }
  return owned;
}

// Applies the seat as it stands now, so it is called after the roster has changed. Touch, computer
// and empty seats, and one waiting for a pad, pass an unaltered DeviceChoice; a touch player's
// presses come from VersusTouchControls instead.
void VersusUI::Rebind(int seat) {
  Input* in = Services::Get().input;
  if (!in || seat < 0 || seat >= versus::kSeats) return;
  const versus::Seat& s = roster.seats[seat];
  bindings::DeviceChoice d;
  if (s.kind == SeatKind::KeyboardLeft || s.kind == SeatKind::KeyboardRight) {
    d.kind = bindings::DeviceChoice::Kind::Keyboard;
    // The half of the keyboard picks the key set, not the seat: the right half in seat 2 uses
    // keyboard player 2's keys to work player 3's controls.
    d.keyboardPlayer = s.kind == SeatKind::KeyboardLeft ? 1 : 2;
  } else if (s.kind == SeatKind::Gamepad && !s.padMissing) {
    d.kind = bindings::DeviceChoice::Kind::Gamepad;
    d.pad = s.pad;
  }
  bindings::ApplyPlayer(*in, profile_, seat + 1, d);
}

// Looks in the same place as Rebind: keyboard sets go by the half, gamepad sets by the seat. Touch
// and computer seats have no key, and of several bindings the first is named.
std::string VersusUI::KeyFor(int seat, bindings::Action action) const {
  if (seat < 0 || seat >= versus::kSeats) return "";
  const versus::Seat& s = roster.seats[seat];
  const bindings::BindingSet* set = nullptr;
  if (s.kind == SeatKind::KeyboardLeft) set = &profile_.Of(1, bindings::Device::Keyboard);
  else if (s.kind == SeatKind::KeyboardRight) set = &profile_.Of(2, bindings::Device::Keyboard);
  else if (s.kind == SeatKind::Gamepad) set = &profile_.Of(seat + 1, bindings::Device::Gamepad);
  if (!set || set->Of(action).empty()) return "";
  return set->Of(action).front().Name();
}

// Returns -1 and changes nothing when the roster refuses, so callers may try a device that is
// already playing.
int VersusUI::JoinWith(SeatKind kind, int pad, const std::string& padGuid) {
  const int seat = roster.Join(kind, pad, padGuid);
  if (seat < 0) return -1;
  log::Info("Versus: player {} joins ({})", seat + 1, versus::SeatKindName(kind));
  Rebind(seat);
  // The key that joined is still down: the player's own controls wait until it is let go.
  quietFrames_[seat] = 2;
  return seat;
}

void VersusUI::LeaveSeat(int seat) {
  if (seat < 0 || seat >= versus::kSeats || !roster.seats[seat].Taken()) return;
  roster.Leave(seat);
  Rebind(seat);
}

void VersusUI::AddComputer() { roster.AddComputer(); }

void VersusUI::NextColour(int seat, int direction) { roster.NextColour(seat, direction); }

void VersusUI::NextOutfit(int seat, int direction) { roster.NextOutfit(seat, OwnedOutfits(), direction); }

void VersusUI::ToggleReady(int seat) { roster.ToggleReady(seat); }

// Called by the button and also, on each frame with everyone ready, by ReadJoinDevices, so the
// conditions are tested here and not left to the callers.
void VersusUI::ClickFight() {
  if (!IsShow || phase != Phase::Join || !roster.CanStart()) return;
  if (!App::CanClick(&onFight, 0.5f)) return;
  roster.SaveLast();
  roundsToWin = roster.roundsToWin;
  if (onFight) onFight();
}

void VersusUI::ClickBack() {
  // Works only on the join screen and the results; a running round can't be left this way.
  if (!IsShow || (phase != Phase::Join && phase != Phase::Results)) return;
  if (!App::CanClick(&onMenu, phase == Phase::Results ? 0.5f : 0.1f)) return;
  if (onMenu) onMenu();
  else if (UIController* ui = UIController::gInstance()) ui->SwitchState(GameUIState::Menu);
}

void VersusUI::ClickRematch() {
  if (!IsShow || phase != Phase::Results || !App::CanClick(&onRematch, 0.5f)) return;
  if (onRematch) onRematch();
}

void VersusUI::OnPadRemoved(int pad) {
  const int seat = roster.PadRemoved(pad);
  if (seat < 0) return;
  log::Info("Versus: player {}'s gamepad was unplugged", seat + 1);
  // The seat is marked as waiting by now, so this takes the lost pad's id out of the player's
  // bindings.
  Rebind(seat);
}

void VersusUI::OnPadAdded(int pad) {
  Input* in = Services::Get().input;
  const int seat = roster.PadAdded(pad, in ? in->GamepadGuid(pad) : std::string());
  if (seat < 0) return;
  log::Info("Versus: player {} has a gamepad again", seat + 1);
  Rebind(seat);
  // As after joining, a button already down when the pad arrives is not read at once as a choice
  // on the join screen.
  quietFrames_[seat] = 2;
}

void VersusUI::OnFrame() {
  // Set before the early return, because a missing pad has to pause a running round and not only
  // the join screen. It clears by itself once no seat is waiting.
  paused = IsShow && roster.AnyPadMissing();
  if (!IsShow || phase != Phase::Join) return;
  if (Input* in = Services::Get().input) ReadJoinDevices(*in);
}

void VersusUI::ReadJoinDevices(Input& in) {
  if (world().time().frameCount() == shownAtFrame_) return;
  // Reads fixed keys, as people not yet seated have no bindings. Space and Enter from a seated
  // player come through here too, but the roster refuses a device that already plays.
  for (Key k : in.KeyPresses()) {
    if (k == Key::Space) JoinWith(SeatKind::KeyboardLeft);
    else if (k == Key::Enter) JoinWith(SeatKind::KeyboardRight);
    else if (k == Key::Escape) ClickBack();
  }
  for (const Input::PadPress& p : in.PadPresses()) {
    // Without this a seated player's B, which may be bound to one of their own controls, would
    // leave the screen for everybody.
    if (roster.SeatOf(SeatKind::Gamepad, p.pad) >= 0) continue;  // a player's: read below
    if (p.button == PadButton::A) JoinWith(SeatKind::Gamepad, p.pad, in.GamepadGuid(p.pad));
    else if (p.button == PadButton::B || p.button == PadButton::Back) ClickBack();
  }
  if (!IsShow || phase != Phase::Join) return;  // Back left the screen
  for (int seat = 0; seat < versus::kSeats; ++seat) {
    // A join sets this to 2. The same frame lowers it to 1 and the next to 0, so the player's
    // controls are first read in the third frame.
    if (quietFrames_[seat] > 0) {
      --quietFrames_[seat];
      continue;
    }
    if (!roster.seats[seat].Human()) continue;
    auto pressed = [&](bindings::Action a) {
      return in.Pressed(in.Find(controls::ForPlayer(bindings::ControlName(a), seat + 1)));
    };
    using A = bindings::Action;
    if (pressed(A::MoveLeft)) NextColour(seat, -1);
    if (pressed(A::MoveRight)) NextColour(seat, +1);
    if (pressed(A::Jump)) NextOutfit(seat, +1);
    if (pressed(A::Attack)) ToggleReady(seat);
    if (pressed(A::PowerUp1)) AddComputer();
    if (pressed(A::PowerUp2)) NextStrength();
    if (pressed(A::PowerUp3)) NextRounds();
    // Comes last because it empties the seat that the lines above act on.
    if (pressed(A::Throw)) LeaveSeat(seat);
  }
  // After the loop, so that a ready given in this frame counts. Both tests are needed: one person
  // alone can be ready without there being two fighters.
  if (roster.AllReady() && roster.CanStart()) ClickFight();
}

}  // namespace rb
