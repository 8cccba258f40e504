// What the player's weapons did in the current match, for the match report: projectiles
// fired by the player's stickman, explosions that went off (anyone's), and the player's
// pick-ups, throws and weapons run empty. Counted by the weapon code itself; the match
// resets them when a match starts.
#pragma once

namespace rb {

class CharacterInformation;

struct WeaponStats {
  int shots = 0;
  int explosions = 0;
  int weaponsPicked = 0;
  int weaponsThrown = 0;
  int weaponsEmptied = 0;

  // The counters of the match being played (one set per process).
  static WeaponStats& Match();
  static void Reset() { Match() = {}; }
  // The stickman whose actions count: the one set with Track, else the quick-mode match's
  // player (none outside a match).
  static bool IsTracked(const CharacterInformation* stickman);
  static void Track(CharacterInformation* stickman);
};

}  // namespace rb
