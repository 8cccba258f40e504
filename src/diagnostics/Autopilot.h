// The autopilot: a stand-in for a person at the controls. It presses the same named controls
// a person would (the single player's, or one versus player's own), runs at the nearest
// opponent, fetches a free weapon while unarmed, jumps over what stops it and out from
// under ledges, attacks in bursts, throws an empty weapon, and spends power-ups as a
// player would. The simulated matches and versus rounds play with it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Random.h"
#include "engine/input/Input.h"

namespace rb {

class CharacterInformation;
class WeaponBase;

class Autopilot {
 public:
  static constexpr int kAutopilotSource = 77;  // its finger on the controls

  // Player 0 presses the single player's controls, players 1 to 4 their own ("P2.Jump").
  // Without power-ups it never presses theirs (a versus has none).
  Autopilot(Input& in, uint64_t seed, int player = 0, bool powerUps = true);

  // Lets go of every control.
  void Release();
  // One frame's decisions for `me` against `foes` (null and dead ones are passed over);
  // with no control of the stickman (a countdown, a pop-up) it lets go of everything.
  void Think(CharacterInformation* me, const std::vector<CharacterInformation*>& foes, bool canControl, float dt);

 private:
  static WeaponBase* NearestFreeWeapon(const Vec3& from);
  void UsePowerUps(const std::vector<CharacterInformation*>& foes, CharacterInformation& me, const Vec3& mine, float dt);
  static bool Roofed(CharacterInformation& me, float dz);
  void Hold(ControlId c, bool down);

  Input& in_;
  Random rnd_;
  bool powerUps_ = true;
  ControlId left_, right_, jump_, attack_, throw_, powerUp_[3];
  float think_ = 0, attackClock_ = 0, stuck_ = 0, dodge_ = 0, dodgeClock_ = 0, powerUpClock_ = 0;
  bool holdAttack_ = false;
};

}  // namespace rb
