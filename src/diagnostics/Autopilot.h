// The autopilot: drives the player's stickman in any match (the quick mode, the tutorial)
// with the same named controls a person presses. It runs at the nearest enemy, fetches a
// free weapon on the way when unarmed, jumps over what stops it, attacks in reach, throws
// an empty weapon and spends power-ups as a player would.
#pragma once

#include <cstdint>

#include "core/Math.h"
#include "core/Random.h"
#include "engine/input/Input.h"

namespace rb {

class CharacterInformation;
class MatchContext;
class WeaponBase;

class Autopilot {
 public:
  static constexpr int kSource = 77;  // the autopilot's finger on the controls

  Autopilot(Input& in, uint64_t seed);

  // Lets go of every control.
  void Release();
  // One frame of fighting in `match`.
  void Think(const MatchContext& match, float dt);

  // The pieces scripted drivers (the tutorial's) use. A tap lasts until the next frame's
  // EndTaps.
  void EndTaps();
  void Tap(ControlId control);
  void Hold(ControlId control, bool down);
  // Runs towards `goal` (relative to the stickman) until within `keep` along the floor;
  // jumps over what stops it and steps out from under a ledge whose top it wants.
  void RunTowards(CharacterInformation& me, const Vec3& goal, float keep, float dt);
  // The nearest weapon nobody holds, or null.
  static WeaponBase* NearestFreeWeapon(const Vec3& from);

  ControlId left() const { return left_; }
  ControlId right() const { return right_; }
  ControlId jump() const { return jump_; }
  ControlId attack() const { return attack_; }
  ControlId throwControl() const { return throw_; }

 private:
  // RunTowards without the thinking clock's tick; `away` (+1, -1 or 0) is the way to run
  // once within `keep` (backing off from a target too close to shoot).
  void Steer(CharacterInformation& me, const Vec3& goal, float keep, float away, float dt);
  void UsePowerUps(const MatchContext& match, CharacterInformation& me, const Vec3& mine, float dt);
  // Something solid within a jump's height above the head, `dz` along the floor from it.
  static bool Roofed(CharacterInformation& me, float dz);

  Input& in_;
  Random rnd_;
  ControlId left_, right_, jump_, attack_, throw_, powerUp_[3];
  float think_ = 0, attackClock_ = 0, stuck_ = 0, dodge_ = 0, dodgeClock_ = 0, powerUpClock_ = 0;
  bool holdAttack_ = false;
};

}  // namespace rb
