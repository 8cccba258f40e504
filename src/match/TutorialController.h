// The first-start tutorial: in a small arena of its own it teaches, in order, moving,
// jumping, picking up a weapon, attacking, knocking out a first enemy, throwing a weapon and
// knocking out a group of three. Each step shows its panel and the on-screen button it
// needs, listens to one event of the player's stickman, and once done waits a moment and
// starts the next. At the end the tutorial is stored as played and the completion pop-up
// pays its reward and leads to the menu. The player cannot lose: a death revives at once.
//
// The steps call each other after delays in game time, as the chain below says; each step
// is shown once and done once, so repeated events are ignored.
//
//   StartTutorial -> ShowTutWelcome (4 s) -> HideTutWelcome (1 s) -> ShowTutMove
//   Move (more than 100 move events) -> 1 s -> Jump (2 jumps) -> 1 s -> Pick up (a pick-up)
//   -> 1 s -> Attack (an attack) -> 1 s -> First kill (players[1] dies) -> 1 s -> Throw
//   (a throw) -> 2 s -> Final group (AliveEnemy reaches 0) -> 1 s -> CompleteTutorial
//
// While it runs it is the fight's MatchContext, so aiming and the freeze work as in a match.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/Singleton.h"
#include "fight/MatchContext.h"

namespace rb {

class CharacterInformation;
class GameControls;
class Map;
class TutorialCompleteUI;
class TutorialPanels;
class WeaponBase;

class TutorialController : public Singleton<TutorialController>, public MatchContext {
 public:
  static constexpr float kPlayerMaxHealth = 20000;
  static constexpr float kRevivedMaxHealth = 2000;
  static constexpr float kFirstEnemyMaxHealth = 100;
  static constexpr float kGroupEnemyMaxHealth = 1000;
  static constexpr int kMovesToLearn = 100;  // the step is done by the next one
  static constexpr int kJumpsToLearn = 2;
  static constexpr int kWeaponAmmo = 1000;
  static constexpr int kSecondWeaponLevel = 10;

  // Authored; no operation reads it.
  bool skipTutorial = false;
  // The instruction panels (tutWelcome ... tutPowerUp) and the on-screen controls whose
  // buttons (buttonMove ... buttonPowerUp) are revealed step by step; set by the scene.
  TutorialPanels* panels = nullptr;
  GameControls* controls = nullptr;
  // Index 0 is the player's stickman, 1 the first enemy, 2 and up the final group.
  std::vector<Ref<CharacterInformation>> players;
  std::vector<Color> playerColors;
  Ref<Map> mapTutorial;
  Ref<WeaponBase> weaponFirst;
  std::vector<Ref<WeaponBase>> weaponSecond;
  // Set by the scene: loads the menu.
  std::function<void()> loadMenu;

  bool start = false;
  bool showMove = false, showJump = false, showAttack = false, showPickup = false, showKill = false,
       showThrowWeapon = false, showKill3Enemy = false, showPowerUp = false;
  bool move = false, jump = false, attack = false, pickup = false, kill = false, throwWeapon = false,
       kill3Enemy = false, powerUp = false;
  float moveCount = 0, jumpCount = 0, attackCount = 0;
  Ref<TutorialCompleteUI> _tutorialCompleteUI;

  // Raised with the step's name ("Welcome", "Move", "Jump", "PickUp", "Attack", "Kill",
  // "Throw", "Kill3Enemy", "Completed") as each is done.
  Event<std::string_view> onStepDone;

  // True once the tutorial has been completed (or skipped): the stored "IsPlayTutorial" is 1.
  static bool IsPlayTutorial();
  // The stickmen at indices 1 and up that are alive.
  int AliveEnemy() const;
  // True from the moment the completion is stored.
  bool completing() const { return completing_; }

  void StartTutorial();
  void ShowTutWelcome();
  void HideTutWelcome();
  void ShowTutMove();
  void IncreaseMove();
  void DoneMove();
  void HideTutMove();
  void ShowTutJump();
  void IncreaseJump();
  void DoneJump();
  void HideTutJump();
  void ShowTutPickUp();
  void DonePickUp();
  void HideTutPickUp();
  void ShowTutAttack();
  void DoneAttack();
  void HideTutAttack();
  void ShowTutKillFirst();
  void OnEnemyDie(CharacterInformation* victim, CharacterInformation* killer);
  void DoneTutKill();
  void HideTutKill();
  void ShowTutThrow();
  void DoneThrow();
  void HideTutThrow();
  void ShowTut3Enemy();
  void DoneTut3Enemy();
  void HideTut3Enemy();
  // Built, but no step starts it.
  void ShowTutPowerUp();
  void DonePowerUp();
  void HideTutPowerUp();
  void CompleteTutorial();
  void PlayerDie(CharacterInformation* victim, CharacterInformation* killer);
  // Ends the tutorial early: every panel hidden, every button shown, the controller gone.
  void DestroyTutorial();
  // The welcome panel's Skip, and Escape (or the pad's Back) at any step: stored as played,
  // nothing paid, and on to the menu.
  void SkipTutorial();

  // What the fight reads of the tutorial.
  std::span<const Ref<CharacterInformation>> Fighters() const override { return players; }
  CharacterInformation* Player() const override;
  Map* CurrentMap() const override { return mapTutorial.Get(); }
  bool BetweenWaves() const override { return !start || completing_; }

 protected:
  void OnCreate() override;
  bool OnRegister() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;
  // The controller has an object of its own, which DestroyTutorial removes.
  void RemoveSecondInstance() override { world().Destroy(&gameObject()); }

 private:
  // A listener on an event of a stickman's component (or the player control), left when
  // asked or with its step; one whose component is gone is simply forgotten.
  struct Listening {
    Ref<Component> owner;
    std::function<void()> leave;
    void Reset();
  };
  template <typename... A, typename F>
  Listening Listen(Component& owner, Event<A...>& event, F handler);

  // A call of a step after `delay` seconds of game time.
  void Invoke(void (TutorialController::*step)(), float delay);
  Routine Later(void (TutorialController::*step)(), float delay);
  Routine ShowCompleteLater();
  Routine MenuLater();
  // Shows a fighter of the tutorial for its step, as the match does: its colour, layer,
  // health and bar, alive, released; enemies get their brains.
  void ShowFighter(int index, const Color& color, int layer, float maxHealth, bool isEnemy);
  void ShowWeapon(WeaponBase* weapon, int level);
  void SetButtonsShown(bool move, bool jump, bool attack, bool throwing, bool powerUps);
  void StepDone(std::string_view name);

  bool completing_ = false;
  Listening moveListen_, jumpListen_, pickupListen_, attackListen_, throwListen_, powerUpListen_;
  std::vector<Listening> deathListen_;
  ControlId skipControl_;
};

}  // namespace rb
