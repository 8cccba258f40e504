// The local versus: two to four stickmen from the same template, people on their own
// devices and computer fillers, fight rounds in the arenas of the style rotation (weapons
// dropping, hazards live) until one of them has won the rounds asked for. The last
// standing wins a round, the last two falling within 0.1 s draw it; a round that goes on
// past a minute turns to sudden death, which drains everyone standing. Between rounds a
// scoreboard shows for 3 s, at the end the results with Rematch and Menu.
//
// While it plays it is the fight's MatchContext, over the scene's quick-mode driver. It
// pays nothing and counts nothing for the single player: no coins, experience, mission,
// achievement or level, no stored arena rotation (it keeps its own).
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "arena/CameraFit.h"
#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/World.h"
#include "fight/MatchContext.h"
#include "match/GameController.h"
#include "match/VersusRules.h"
#include "ui/VersusRoster.h"

namespace rb {

class CharacterInformation;
class Map;

class VersusController : public Singleton<VersusController>, public MatchContext {
 public:
  Template playerPrefab;
  std::vector<Color> playerColors;  // the four player colours, by a seat's colour number
  // Game seconds into a round after which "SUDDEN DEATH" drains every fighter standing of
  // suddenDeathDrain of their health each second, so nobody can hide a round away (the
  // fuller one outlasts the other); and after which a round nobody won is called a draw.
  float suddenDeathAfter = 60;
  float suddenDeathDrain = 0.04f;
  float roundTimeLimit = 120;

  // One round's account, for the results and the headless report.
  struct RoundRecord {
    int number = 0;
    std::string arena;  // "style:id"
    versus::RoundResult result;
    double seconds = 0;  // from "FIGHT!" to the decision
    std::vector<int> deathsBySeat;  // seat of each death, in order
  };

  // A versus with these seats (the join screen's Fight). Ends any match being played.
  void StartMatch(const versus::Roster& roster);
  // The same players again from nothing (the results' Rematch).
  void Rematch();
  // Everything of the versus goes (fighters, arena, weapons); the scene's quick-mode driver
  // is the fight's match again.
  void EndMatch();
  bool Running() const { return running_; }
  // A round is fought right now (from "FIGHT!" to its decision).
  bool Fighting() const { return fighting_; }
  bool Paused() const { return paused_; }

  const versus::MatchScore& score() const { return score_; }
  const std::vector<RoundRecord>& rounds() const { return rounds_; }
  const std::array<int, versus::kSeats>& kills() const { return kills_; }
  const versus::Roster& roster() const { return roster_; }
  // Kills by what caused them ("Punch", "Bullet", "Explosion", "Trap", ...).
  const std::map<std::string, int>& killsBySource() const { return killsBySource_; }
  CharacterInformation* FighterOf(int seat) const;

  // What the screen keeps clear of the arena: the on-screen buttons of a touch player,
  // else a strip along the top for the scores.
  ScreenRoom Room(Vec2 screen) const;

  // What the fight reads of the match: every seat (empty ones read empty); nobody is "the
  // player"; between rounds from a round's decision to the next "FIGHT!".
  std::span<const Ref<CharacterInformation>> Fighters() const override { return fighters_; }
  CharacterInformation* Player() const override { return nullptr; }
  Map* CurrentMap() const override { return currentMap_.Get(); }
  bool BetweenWaves() const override { return !fighting_; }

  Event<int> onRoundStarted;                 // the round's number, at "FIGHT!"
  Event<const RoundRecord&> onRoundEnded;    // at its decision
  Event<int> onMatchEnded;                   // the winner's seat, at the results
  // A death that counts: the victim's seat and the killer's (-1 for none).
  Event<int, int> onDeathCounted;

 protected:
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  void SpawnFighters();
  void DestroyFighters();
  void ClearArena();
  void SetControls(bool on);
  void OnDeath(int seat, CharacterInformation* killer);
  void ShowText(const std::string& text);
  std::string SeatName(int seat) const;
  Routine PlayRounds();
  Routine NextArena(bool first);
  Routine Countdown();

  versus::Roster roster_;
  versus::MatchScore score_;
  versus::RoundReferee referee_;
  std::array<Ref<CharacterInformation>, versus::kSeats> fighters_;
  std::array<int, versus::kSeats> kills_{};
  std::map<std::string, int> killsBySource_;
  std::vector<RoundRecord> rounds_;
  RoundRecord current_;
  Ref<Map> currentMap_;
  ArenaRotation rotation_;
  RoutineHandle play_;
  double roundStart_ = 0;
  bool running_ = false, fighting_ = false, paused_ = false, slowMotion_ = false, suddenDeath_ = false;
};

}  // namespace rb
