// The quick-mode match: four stickmen in an arena, wave after wave, until the points reach
// the target (a win) or the player's stickman dies with no revival left (a loss).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Curve.h"
#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/World.h"
#include "fight/MatchContext.h"

namespace rb {

class CharacterInformation;
class InGameUI;
class Map;

// While it lives the match is the fight's MatchContext.
class QuickModeController : public Singleton<QuickModeController>, public MatchContext {
 public:
  bool AllowComputer = true;
  Template playerPrefab;
  std::vector<Color> playerColors;
  std::array<Ref<CharacterInformation>, 4> players;
  Ref<Map> currentPlayingMap;
  bool isShowRevival = false;
  bool isEndWave = false;
  bool isEndGame = false;
  int currentPoint = 0;
  bool isFreeRevival = false;
  Curve curveIncreasePoint;
  int trialWeaponID = -1;
  int trialWeaponLevel = -1;
  RoutineHandle coroNextWave;

  // Derived values.
  CharacterInformation* mainPlayer() const;
  std::vector<CharacterInformation*> enemies() const;
  int AliveEnemies() const;
  int targetPoint() const;
  float progressPoint() const;
  bool canFreeRevival() const;
  // What the fight reads of the match.
  std::span<const Ref<CharacterInformation>> Fighters() const override { return players; }
  CharacterInformation* Player() const override { return mainPlayer(); }
  Map* CurrentMap() const override { return currentPlayingMap.Get(); }
  bool BetweenWaves() const override { return isEndWave || isEndGame; }
  // The level number the analytics events carry.
  static int AnalyticsLevel(int currentPlayingLevel);

  void Play();
  void ClickPlayFromMenu();
  void ContinuePlay();
  void CreateGame();
  void SpawnPlayers();
  Vec3 GetPlayerSpawnPosition(int index) const;
  void CreateWave();
  void SetPlayersHealth();
  void StartGame();
  void StartSpawner();
  void StopSpawner();
  void ClearGame();
  void DestroyGame();
  void OnStickmanDie(CharacterInformation* caller, CharacterInformation* attacker);
  void KillAllEnemy();
  void NextWeather();
  void Win();
  void Lose();

  // Raised when a match ends (win or loss), before the end routine; and when a wave starts.
  Event<> onMatchEnded;
  Event<> onWaveStarted;
  // A death the match counts (not one during a wave's end or after the match ended):
  // the victim and the killer (none for hazards), before points and results change.
  Event<CharacterInformation*, CharacterInformation*> onDeathCounted;
  int wavesStarted() const { return waves_; }
  // 1 after a win, 2 after a loss, 0 while the match is on.
  int lastResult = 0;
  int revivalsDone() const { return revivals_; }

 protected:
  void OnCreate() override;
  bool OnRegister() override;
  void OnDestroyed() override;

 private:
  Routine PlayFromMenuRoutine();
  Routine Count321();
  Routine NextWave();
  Routine ShowRevival();
  Routine Revival();
  Routine ShowEndGame();
  void SpawnStartingWeapon(CharacterInformation* holder, int templateId, int level);
  void ResetTime();
  // The heads-up display of the match, if the scene has one.
  static InGameUI* Hud();

  int waves_ = 0;
  int revivals_ = 0;
  RoutineHandle coroCount_, coroRevival_, coroEnd_;
};

}  // namespace rb
