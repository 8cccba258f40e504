// What a match tells the fight about itself: its fighters and which of them the player
// steers, the arena being fought in, and whether a wave is being fought right now.
//
// The match publishes itself while it lives (the quick-mode match, the tutorial, a versus);
// with none (a test of one fighter, a tool's scene, the menu's background fight) Current()
// is null and the fight asks nothing of it. Whether one fighter is the player is its own
// flag (CharacterInformation::IsPlayer), so a fighter never needs the match to know.
#pragma once

#include <span>

#include "engine/scene/Object.h"

namespace rb {

class CharacterInformation;
class Map;

class MatchContext {
 public:
  // The match being played, or null.
  static const MatchContext* Current();

  // Every fighter slot of the match in spawn order, the player's first; a slot reads
  // empty before its fighter spawns and after it is destroyed.
  virtual std::span<const Ref<CharacterInformation>> Fighters() const = 0;
  // The fighter the player steers, or null.
  virtual CharacterInformation* Player() const = 0;
  // The arena the current wave is fought in, or null between arenas.
  virtual Map* CurrentMap() const = 0;
  // True from the moment a wave starts ending (or the match is decided) until the next
  // wave is fought.
  virtual bool BetweenWaves() const = 0;

 protected:
  MatchContext() = default;
  ~MatchContext();
  MatchContext(const MatchContext&) = delete;
  MatchContext& operator=(const MatchContext&) = delete;
  // Makes this the current match (over any other) / stops being it. A match published
  // over another one lends the fight to it while it lives: when it withdraws, the one
  // under it is current again (the menu's versus over the quick-mode driver of the scene).
  void Publish() const;
  void Withdraw() const;
};

}  // namespace rb
