/*
 * Turns the pointers held on the screen into presses of the touch player's own controls, and draws
 * the buttons. Each frame OnFrame lists the controls under the pointers, releases those that
 * dropped out since the last frame and presses the rest. DrawOverlay uses the same layout and
 * stores the screen size for OnFrame's hit test. Seat() governs both: with no touch player in a
 * running round, nothing is drawn and whatever was held is let go.
 */
#include "ui/VersusTouchControls.h"

#include <algorithm>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Services.h"
#include "stickman/InputController.h"
#include "ui/ControlIcons.h"
#include "ui/GameControls.h"
#include "ui/VersusUI.h"
#include "ui/Widgets.h"

namespace rb {

namespace {

// The single player's buttons without the power-ups.
std::vector<GameControls::Button> Buttons(float w, float h) {
  std::vector<GameControls::Button> out;
  for (const GameControls::Button& b : GameControls::Layout(w, h, false)) {
    // As a string_view the name is compared by its text; two const char pointers would be compared
    // by address.
    const std::string_view c = b.control;
    if (c != controls::kPowerUp[0] && c != controls::kPowerUp[1] && c != controls::kPowerUp[2]) out.push_back(b);
  }
  return out;
}

}  // namespace

ScreenRoom VersusTouchControls::Room(float w, float h) {
  ScreenRoom room = GameControls::Room(w, h, false, true);
  room.left = 0;  // that column is the power-ups'
  return room;
}

int VersusTouchControls::Seat() {
  const VersusUI* ui = VersusUI::gInstance();
  // A paused round counts as no seat, so losing a gamepad also lets go of the touch player's
  // buttons.
  if (!ui || !ui->IsShow || ui->phase != VersusUI::Phase::Round || ui->paused) return -1;
  return ui->roster.SeatOf(versus::SeatKind::Touch);
}

void VersusTouchControls::OnFrame() {
  Input* in = Services::Get().input;
  const int seat = Seat();
  if (!in || seat < 0) {
    ReleaseAll();
    return;
  }
  const std::vector<GameControls::Button> layout = Buttons(w_, h_);
  std::vector<std::string> now;
  for (const Pointer& p : in->Pointers()) {
    if (!p.down) continue;
    const GameControls::Button* b = GameControls::HitTest(layout, p.pos);
    // A mouse press away from the buttons attacks; a finger there does nothing.
    const char* control = b ? b->control : (p.id == Input::kMouseId ? controls::kAttack : nullptr);
    if (!control) continue;
    std::string name = controls::ForPlayer(control, seat + 1);
    // Two fingers on one button count as a single hold.
    if (std::find(now.begin(), now.end(), name) == now.end()) now.push_back(std::move(name));
  }
  // Must run before held_ is replaced: the old list is the only record of what still has to be
  // released.
  for (const std::string& c : held_) {
    if (std::find(now.begin(), now.end(), c) == now.end()) in->Release(in->Find(c), kSource);
  }
  for (const std::string& c : now) in->Press(in->DefineControl(c), kSource);
  held_ = std::move(now);
}

void VersusTouchControls::OnDisable() {
  ReleaseAll();
  ScreenOverlay::OnDisable();
}

void VersusTouchControls::ReleaseAll() {
  if (Input* in = Services::Get().input) {
    for (const std::string& c : held_) in->Release(in->Find(c), kSource);
  }
  held_.clear();
}

void VersusTouchControls::DrawOverlay(Canvas& c, float w, float h) {
  w_ = w;
  h_ = h;
  const int seat = Seat();
  if (seat < 0) return;
  const float s = ui::Scale(h);
  for (const GameControls::Button& b : Buttons(w, h)) {
    const std::string name = controls::ForPlayer(b.control, seat + 1);
    // Goes by the held controls and not by the pointer's place, so a mouse attack away from the
    // buttons lights the attack button too.
    const bool held = std::find(held_.begin(), held_.end(), name) != held_.end();
    c.FillCircle(b.center, b.radius, Color(1, 1, 1, held ? 0.34f : 0.16f));
    c.Ring(b.center, b.radius, 3 * s, Color(1, 1, 1, 0.5f));
    DrawControlIcon(c, b.icon, b.center, b.radius);
  }
}

}  // namespace rb
