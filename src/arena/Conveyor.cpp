/*
 * Runs a conveyor belt. The controller passes one direction to both belt surfaces and to the
 * animation, and freezing or unfreezing the platform stops or starts all three. The surfaces work
 * in the physics step, where the animation also counts time to change frames, while the gears turn
 * by tweens of the world.
 */
#include "arena/Conveyor.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace rb {

// ---------------------------------------------------------------- belt surface

void Conveyor::OnCreate() {
  if (!rigid) rigid = GetComponent<Rigidbody>();
}

void Conveyor::StartConveyor(int dir) {
  direction = dir;
  isStart = true;
}

void Conveyor::StopConveyor() { isStart = false; }

void Conveyor::OnPhysicsStep() {
  if (!isStart || !rigid) return;
  // Step the belt back by one step's travel, then ask the physics to move it forward
  // again: the belt stays put, but the requested move gives it a surface velocity that
  // friction hands on to whatever rests on it.
  const float a = static_cast<float>(direction * selfDirection);
  // Read before the shift, since the belt must end here. At speed 2 with a 0.02 s step, it is set
  // back 0.04 along -z and moves forward at 2 units per second along +z; a negative product of
  // directions reverses both.
  const Vec3 p = rigid->transform().position();
  rigid->transform().SetPosition(p + Vec3(0, 0, -1) * (a * speed * world().time().fixedDeltaTime()));
  rigid->MovePosition(p);
}

// ---------------------------------------------------------------- animation

GameObject* ConveyorRenderer::Frame(int i) const {
  GameObject* f[6] = {bangchuyen1, bangchuyen2, bangchuyen3, bangchuyen4, bangchuyen5, bangchuyen6};
  return i >= 0 && i < 6 ? f[i] : nullptr;
}

void ConveyorRenderer::ShowFrame(int value) {
  for (int i = 0; i < 6; ++i) {
    if (GameObject* g = Frame(i)) g->SetActive(i == value);
  }
}

void ConveyorRenderer::OnStart() { ShowFrame(currentValue); }

void ConveyorRenderer::KillGears() {
  // Clearing each handle makes a repeated call harmless.
  for (TweenHandle& h : gearTweens_) {
    if (h) world().tweens().Kill(h);
    h = {};
  }
}

void ConveyorRenderer::StartConveyor(int dir) {
  currentValue = 0;
  ShowFrame(0);
  direction = dir;
  isStart = true;
  lastTimeSwitch = static_cast<float>(world().time().time());
  // A second start would otherwise leave the earlier endless tweens turning the same gears.
  KillGears();
  Transform* gears[2] = {gear1, gear2};
  for (int i = 0; i < 2; ++i) {
    Transform* g = gears[i];
    if (!g) continue;
    g->gameObject().SetActive(true);
    // Turning starts from the present angle, so a restart causes no jump.
    const Quat from = g->localRotation();
    const float turn = static_cast<float>(direction) * 360.0f;
    TweenSpec tween;
    // Time for one full turn: speed 2 gives 37.5 s.
    tween.duration = speed > 0 ? 75.0f / speed : 75.0f;
    tween.ease = Ease::Linear;
    tween.loops = -1;
    gearTweens_[i] = world().tweens().Start(
        tween, [g, from, turn](float p) { g->SetLocalRotation(from * Quat::Euler(0, 0, turn * p)); }, &g->gameObject());
  }
}

void ConveyorRenderer::StopConveyor() {
  isStart = false;
  KillGears();
}

void ConveyorRenderer::OnDestroyed() { KillGears(); }

void ConveyorRenderer::OnPhysicsStep() {
  if (!isStart) return;
  const float now = static_cast<float>(world().time().time());
  // At speed 2 a frame stays for at least 0.5 s.
  if (now - lastTimeSwitch <= timeSwitch()) return;
  lastTimeSwitch = now;
  currentValue += direction;
  // Running backwards, frame 0 is followed by frame 5.
  if (currentValue < 0) currentValue = 5;
  if (currentValue > 5) currentValue = 0;
  ShowFrame(currentValue);
}

// ---------------------------------------------------------------- controller

void ConveyorController::StartConveyor() {
  // The runs share this direction; a selfDirection of -1 makes one travel the opposite way.
  if (_conveyorTop) _conveyorTop->StartConveyor(direction);
  if (_coveyorBot) _coveyorBot->StartConveyor(direction);
  if (_coveyorRenderer) _coveyorRenderer->StartConveyor(direction);
}

void ConveyorController::StopConveyor() {
  if (_conveyorTop) _conveyorTop->StopConveyor();
  if (_coveyorBot) _coveyorBot->StopConveyor();
  if (_coveyorRenderer) _coveyorRenderer->StopConveyor();
}

}  // namespace rb
