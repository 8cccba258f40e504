/*
 * Turns one player's controls into actions on their stickman. OnFrame catches presses and releases
 * and keeps the chosen side; OnPhysicsStep turns that side into running and renews the aim.
 * Nothing happens until SetPlayer has supplied a stickman and SetCanControl(true) was called.
 */
#include "stickman/PlayerInput.h"

#include "engine/runtime/Services.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "stickman/Locomotion.h"
#include "stickman/Steering.h"

namespace rb {

void PlayerInput::SetPlayer(int player, CharacterInformation* stickman, const MatchContext* match) {
  player_ = player;
  me_ = stickman;
  step_ = stickman ? stickman->GetComponent<CharacterStep>() : nullptr;
  rotation_ = stickman ? stickman->GetComponent<CharacterRotation>() : nullptr;
  match_ = match;
  if (Input* in = Services::Get().input) {
    left_ = in->DefineControl(controls::ForPlayer(controls::kLeft, player));
    right_ = in->DefineControl(controls::ForPlayer(controls::kRight, player));
    jump_ = in->DefineControl(controls::ForPlayer(controls::kJump, player));
    attack_ = in->DefineControl(controls::ForPlayer(controls::kAttack, player));
    throw_ = in->DefineControl(controls::ForPlayer(controls::kThrow, player));
  }
}

void PlayerInput::SetCanControl(bool on) {
  // Lets go of a held attack, which would otherwise stay pressed once control is gone.
  if (canControl_ && !on) Attack(false);
  canControl_ = on;
  // A side still held is picked up again by the next OnFrame.
  leftDown_ = rightDown_ = false;
  if (step_ && !on) step_->StopRunAnimation();
}

void PlayerInput::Attack(bool press) {
  // A release goes through even for a dead stickman; only a press needs a living one.
  if (me_ && me_->characterFighting && (me_->isAlive || !press)) me_->characterFighting->Attack(press);
}

void PlayerInput::OnFrame() {
  Input* in = Services::Get().input;
  if (!in || !me_) return;
  // The side pressed last wins while both are held; a side held through the countdown runs
  // the moment the round starts.
  const bool left = in->Held(left_), right = in->Held(right_);
  if (in->Pressed(left_)) leftDown_ = true, rightDown_ = false;
  if (in->Pressed(right_)) rightDown_ = true, leftDown_ = false;
  leftDown_ = leftDown_ && left;
  rightDown_ = rightDown_ && right;
  // With no side chosen, whichever is held takes over: hold left, press right, and releasing right
  // resumes left. If both are held without a fresh press, left wins.
  if (!leftDown_ && !rightDown_) {
    leftDown_ = left;
    rightDown_ = right && !left;
  }
  if (!canControl_ || !me_->isAlive) {
    // The release is still passed on, so an attack cannot stay stuck.
    if (in->Released(attack_)) Attack(false);
    return;
  }
  if (in->Pressed(jump_) && me_->characterMovement) steer::Jump(*me_, *me_->characterMovement);
  if (in->Pressed(attack_)) Attack(true);
  if (in->Released(attack_)) Attack(false);
  if (in->Pressed(throw_) && me_->characterFighting) me_->characterFighting->DropWeapon();
}

void PlayerInput::OnPhysicsStep() {
  if (!me_ || !me_->isAlive || !canControl_) return;
  if (me_->aimHelper) steer::AimAtNearest(*me_, *me_->aimHelper, rotation_, match_);
  // Left is +1 because +z points to the left of the screen.
  steer::Run(leftDown_ ? 1 : rightDown_ ? -1 : 0, step_, me_->characterMovement);
}

}  // namespace rb
