/*
 * Runs a scripted lesson as a chain of timed steps: a Show method raises its panel, unlocks
 * buttons and listens to one of the player's events, and the matching Done method drops that
 * listener, reports the step and schedules the next Show. Each step has two flags, one for shown
 * and one for done, so repeated or late events cannot run it twice. The start flag gates the Show
 * methods, which lets delayed steps fall through once the lesson is torn down. Slot 0 of players
 * is the learner, slot 1 the first enemy, and the slots from 2 on the final group.
 */
#include "match/TutorialController.h"

#include <algorithm>

#include "arena/Map.h"
#include "core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Services.h"
#include "engine/scene/GameObject.h"
#include "match/GameController.h"
#include "stickman/AIController.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/InputController.h"
#include "stickman/Locomotion.h"
#include "ui/GameControls.h"
#include "ui/SoundAndMusicController.h"
#include "ui/TutorialCompleteUI.h"
#include "ui/TutorialPanels.h"
#include "ui/UIController.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponSpawnController.h"

namespace rb {

namespace {

// Dividing by 255.0f scales a 0-255 channel to 0-1 in floating point; with an integer 255, 34 /
// 255 would give 0.
constexpr Color kPlayerBar = Color(34 / 255.0f, 214 / 255.0f, 31 / 255.0f, 1);
constexpr Color kEnemyBar = Color(218 / 255.0f, 55 / 255.0f, 53 / 255.0f, 1);

}  // namespace

// The leave callback holds a plain reference to an event inside the owner, so it may run only
// while the owner still exists. If the owner is gone its event went with it, and the callback is
// just dropped. Calling this twice is harmless, because the first call clears both fields.
void TutorialController::Listening::Reset() {
  if (owner && leave) leave();
  owner.Reset();
  leave = nullptr;
}

// Subscribes a member function to an event that lives inside the given component. The handler's
// parameters must accept what the event passes, so death handlers take victim and killer while
// step handlers take nothing. The owner must be the component that holds the event, since its
// lifetime decides whether Reset may still touch the event.
template <typename... A, typename F>
TutorialController::Listening TutorialController::Listen(Component& owner, Event<A...>& event, F handler) {
  // The handler reaches the controller through a reference that notices its end: the
  // stickmen outlive a tutorial that was skipped.
  Ref<TutorialController> self(this);
  const auto id = event.Add([self, handler](A... args) {
    if (TutorialController* t = self.Get()) (t->*handler)(args...);
  });
  return Listening{Ref<Component>(&owner), [&event, id] { event.Remove(id); }};
}

// True means the tutorial was already played, not that it is running: CompleteTutorial takes a
// true result as a replay.
bool TutorialController::IsPlayTutorial() { return tutorial::IsPlayTutorial(); }

bool TutorialController::OnRegister() {
  // When the base class refuses the registration, this instance is not published either.
  if (!Singleton<TutorialController>::OnRegister()) return false;
  Publish();
  return true;
}

void TutorialController::OnCreate() {
  if (panels) panels->HideAll();
  // The first weapon stays hidden until ShowTutPickUp activates it, so it cannot be picked up in
  // an earlier step.
  if (WeaponBase* w = weaponFirst.Get()) w->gameObject().SetActive(false);
  if (Input* in = Services::Get().input) {
    skipControl_ = in->DefineControl("SkipTutorial");
    in->BindKey(skipControl_, Key::Escape);
    in->BindGamepadButton(skipControl_, PadButton::Back);
  }
}

void TutorialController::OnStart() {
  StartTutorial();
  _tutorialCompleteUI = TutorialCompleteUI::gInstance();
}

void TutorialController::OnFrame() {
  if (panels) panels->enemiesLeft = AliveEnemy();
  Input* in = Services::Get().input;
  if (in && in->Pressed(skipControl_)) SkipTutorial();
}

void TutorialController::OnDestroyed() {
  Withdraw();
  // The player control must not ask a controller that is gone about the fighters.
  if (InputController* in = InputController::gInstance(); in && in->match == this) in->match = nullptr;
  // Completed and stored, but the game closed before the pop-up could pay: pay now.
  if (TutorialCompleteUI* done = _tutorialCompleteUI.Get(); done && completing_ && !done->rewardPaid()) {
    done->PayReward();
  }
}

CharacterInformation* TutorialController::Player() const { return players.empty() ? nullptr : players[0].Get(); }

// Counts from slot 1 to leave the player out; empty slots and dead fighters add nothing.
int TutorialController::AliveEnemy() const {
  int n = 0;
  for (size_t i = 1; i < players.size(); ++i) {
    if (CharacterInformation* c = players[i].Get(); c && c->isAlive) ++n;
  }
  return n;
}

void TutorialController::Invoke(void (TutorialController::*step)(), float delay) { StartRoutine(Later(step, delay)); }

// The step and the delay are taken by value so that they are copied into the coroutine's frame;
// references would dangle once Invoke has returned. The step runs without any check here, so each
// step must decide for itself whether it still applies.
Routine TutorialController::Later(void (TutorialController::*step)(), float delay) {
  co_await WaitSeconds(delay);
  (this->*step)();
}

void TutorialController::StepDone(std::string_view name) {
  log::Info("Tutorial: {} done", name);
  onStepDone.Invoke(name);
}

// Every call sets the whole button state, so a step must also pass true for the buttons that
// earlier steps unlocked. One flag covers both left and right.
void TutorialController::SetButtonsShown(bool moving, bool jumping, bool attacking, bool throwing, bool powerUps) {
  if (controls) {
    controls->SetButtonShown(controls::kLeft, moving);
    controls->SetButtonShown(controls::kRight, moving);
    controls->SetButtonShown(controls::kJump, jumping);
    controls->SetButtonShown(controls::kAttack, attacking);
    controls->SetButtonShown(controls::kThrow, throwing);
    for (const char* p : controls::kPowerUp) controls->SetButtonShown(p, powerUps);
  }
  // Set even when there are no on-screen controls, so the input controller's own flag stays in
  // step with the requested state.
  if (InputController* in = InputController::gInstance()) in->powerUpsShown = powerUps;
}

// Brings a waiting fighter into play as the player or as an enemy. An index past the end or an
// empty slot does nothing. Call it once per fighter, because each call adds another death
// listener; the shown flags of the calling steps see to that.
void TutorialController::ShowFighter(int index, const Color& color, int layer, float maxHealth, bool isEnemy) {
  CharacterInformation* c = index < static_cast<int>(players.size()) ? players[index].Get() : nullptr;
  if (!c) return;
  c->gameObject().SetActive(true);
  c->SetColor(color);
  if (c->characterParameter) c->characterParameter->isPlayer = !isEnemy;
  if (GameController* gc = GameController::gInstance()) gc->SetCharacterLayer(c->gameObject(), layer);
  else c->gameObject().SetLayerRecursively(layer);
  c->Unfreeze();
  if (CharacterHealth* h = c->characterHealth) {
    h->SetHealthBar(isEnemy ? 0.75f : 1.0f, isEnemy ? kEnemyBar : kPlayerBar);
    // The new limit goes in before Respawn, so the fighter comes back under it and not under the
    // old one; PlayerDie keeps the same order.
    h->maxHealth = maxHealth;
    h->Respawn();
    if (isEnemy) {
      deathListen_.push_back(Listen(*h, h->OnStickmanDie, &TutorialController::OnEnemyDie));
    } else {
      deathListen_.push_back(Listen(*h, h->OnStickmanDie, &TutorialController::PlayerDie));
    }
  }
  if (AIController* ai = c->GetComponent<AIController>()) {
    // The player's stickman may carry an AIController too, and it is switched off there so that it
    // does not compete with the player's input.
    ai->SetEnabled(isEnemy);
    if (isEnemy) {
      std::vector<CharacterInformation*> all;
      // The list holds every slot, including this fighter itself, empty slots as null, and group
      // members not yet shown, so RegisterEnemies has to cope with all of these.
      for (const Ref<CharacterInformation>& p : players) all.push_back(p.Get());
      ai->RegisterEnemies(all);
    }
  }
}

// A negative level keeps the one the weapon already has, which is how the first weapon is shown.
// The ammunition is overwritten in either case, and a null weapon is ignored.
void TutorialController::ShowWeapon(WeaponBase* weapon, int level) {
  if (!weapon) return;
  weapon->gameObject().SetActive(true);
  if (level >= 0) weapon->levelWeapon = level;
  weapon->currentAmmo = kWeaponAmmo;
  // Known to the drops' list, the enemies can see it lying there and fetch it too.
  if (WeaponSpawnController* ws = WeaponSpawnController::gInstance()) ws->AddToList(weapon);
}

void TutorialController::StartTutorial() {
  log::Info("Tutorial started");
  // Must be set before any step is scheduled, since HideTutWelcome and the Show steps return at
  // once without it.
  start = true;
  SetButtonsShown(false, false, false, false, false);
  if (Map* m = mapTutorial.Get()) {
    m->gameObject().SetActive(true);
    m->UnfreezePlatform();
  }
  // The controls show in the machine's in-game state (with no banner: the controls are not
  // up yet when it is entered, and nothing links the two here).
  if (UIController* ui = UIController::gInstance()) ui->SwitchState(GameUIState::InGame);
  ShowFighter(0, playerColors.empty() ? Color::White() : playerColors[0], LayerMask::NameToLayer("Player1"),
              kPlayerMaxHealth, false);
  if (InputController* in = InputController::gInstance()) {
    // Passing this makes the tutorial the match that the player control asks about fighters;
    // OnDestroyed takes that pointer back.
    in->SetControl(Player(), this);
    in->ShowController();
  }
  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) snd->PlayInGameMusic();
  ShowTutWelcome();
}

void TutorialController::ShowTutWelcome() {
  if (panels) panels->Show(TutorialPanel::Welcome);
  // The welcome stays for 4 seconds and HideTutWelcome adds 1 more, so the movement step begins
  // about 5 seconds after the start.
  Invoke(&TutorialController::HideTutWelcome, 4);
}

void TutorialController::HideTutWelcome() {
  if (!start) return;
  if (panels) panels->Hide(TutorialPanel::Welcome);
  StepDone("Welcome");
  Invoke(&TutorialController::ShowTutMove, 1);
}

void TutorialController::ShowTutMove() {
  // The showMove check keeps a second call from subscribing again, which would count each move
  // twice.
  if (!start || showMove) return;
  showMove = true;
  if (CharacterInformation* me = Player(); me && me->characterMovement) {
    moveListen_ = Listen(*me->characterMovement, me->characterMovement->onMove, &TutorialController::IncreaseMove);
  }
  if (panels) panels->Show(TutorialPanel::Move);
  SetButtonsShown(true, false, false, false, false);
}

void TutorialController::IncreaseMove() {
  moveCount += 1;
  // The comparison is strict, so the step ends on the event after kMovesToLearn: with a limit of
  // 10 it would be the 11th. The jump step uses >= and ends on the 10th for the same limit.
  if (moveCount > kMovesToLearn) DoneMove();
}

void TutorialController::DoneMove() {
  if (!showMove || move) return;
  move = true;
  // This runs from inside the onMove event that is being raised, so the event has to allow a
  // handler to be removed during its own call. The other steps that end on a player event do the
  // same.
  moveListen_.Reset();
  HideTutMove();
  StepDone("Move");
  Invoke(&TutorialController::ShowTutJump, 1);
}

void TutorialController::HideTutMove() {
  if (panels) panels->Hide(TutorialPanel::Move);
}

void TutorialController::ShowTutJump() {
  if (!start || showJump) return;
  showJump = true;
  if (CharacterInformation* me = Player(); me && me->characterMovement) {
    jumpListen_ = Listen(*me->characterMovement, me->characterMovement->onJump, &TutorialController::IncreaseJump);
  }
  if (panels) panels->Show(TutorialPanel::Jump);
  SetButtonsShown(true, true, false, false, false);
}

void TutorialController::IncreaseJump() {
  jumpCount += 1;
  if (jumpCount >= kJumpsToLearn) DoneJump();
}

void TutorialController::DoneJump() {
  if (!showJump || jump) return;
  jump = true;
  jumpListen_.Reset();
  HideTutJump();
  StepDone("Jump");
  Invoke(&TutorialController::ShowTutPickUp, 1);
}

void TutorialController::HideTutJump() {
  if (panels) panels->Hide(TutorialPanel::Jump);
}

void TutorialController::ShowTutPickUp() {
  if (!start || showPickup) return;
  showPickup = true;
  ShowWeapon(weaponFirst.Get(), -1);
  if (CharacterInformation* me = Player(); me && me->characterFighting) {
    // The handler gets no details of the weapon, so any pickup by the player completes the step.
    pickupListen_ = Listen(*me->characterFighting, me->characterFighting->onPickup, &TutorialController::DonePickUp);
  }
  if (panels) {
    panels->Show(TutorialPanel::PickUp);
    // Aims the panels at the weapon to fetch; HideTutPickUp clears the target so that it does not
    // carry over into the attack step.
    if (WeaponBase* w = weaponFirst.Get()) panels->pointAt = &w->gameObject();
  }
}

void TutorialController::DonePickUp() {
  if (!showPickup || pickup) return;
  pickup = true;
  pickupListen_.Reset();
  HideTutPickUp();
  StepDone("PickUp");
  Invoke(&TutorialController::ShowTutAttack, 1);
}

void TutorialController::HideTutPickUp() {
  if (!panels) return;
  panels->Hide(TutorialPanel::PickUp);
  panels->pointAt.Reset();
}

void TutorialController::ShowTutAttack() {
  if (!start || showAttack) return;
  showAttack = true;
  if (CharacterInformation* me = Player(); me && me->characterFighting) {
    attackListen_ = Listen(*me->characterFighting, me->characterFighting->onAttack, &TutorialController::DoneAttack);
  }
  if (panels) panels->Show(TutorialPanel::Attack);
  SetButtonsShown(true, true, true, false, false);
}

// A single attack is enough, and it need not hit anything. The attack flag stops later ones, so
// attackCount goes no higher than 1.
void TutorialController::DoneAttack() {
  if (!showAttack || attack) return;
  attackCount += 1;
  attack = true;
  attackListen_.Reset();
  HideTutAttack();
  StepDone("Attack");
  Invoke(&TutorialController::ShowTutKillFirst, 1);
}

void TutorialController::HideTutAttack() {
  if (panels) panels->Hide(TutorialPanel::Attack);
}

void TutorialController::ShowTutKillFirst() {
  if (!start || showKill) return;
  showKill = true;
  ShowFighter(1, playerColors.size() > 1 ? playerColors[1] : Color::White(), LayerMask::NameToLayer("Player2"),
              kFirstEnemyMaxHealth, true);
  if (panels) {
    panels->Show(TutorialPanel::Kill);
    if (players.size() > 1 && players[1]) panels->pointAt = &players[1]->gameObject();
  }
}

// All enemies share this handler. The first enemy is recognised by its slot; any other death ends
// the group step only when nobody is left. That relies on the victim's isAlive being false before
// the event is raised: with a group of three the count goes 2, 1, 0, and the third death calls
// DoneTut3Enemy.
void TutorialController::OnEnemyDie(CharacterInformation* victim, CharacterInformation*) {
  if (players.size() > 1 && victim == players[1].Get()) {
    DoneTutKill();
  } else if (AliveEnemy() <= 0) {
    DoneTut3Enemy();
  }
}

void TutorialController::DoneTutKill() {
  if (!showKill || kill) return;
  kill = true;
  HideTutKill();
  StepDone("Kill");
  Invoke(&TutorialController::ShowTutThrow, 1);
}

void TutorialController::HideTutKill() {
  if (!panels) return;
  panels->Hide(TutorialPanel::Kill);
  panels->pointAt.Reset();
}

void TutorialController::ShowTutThrow() {
  if (!start || showThrowWeapon) return;
  showThrowWeapon = true;
  if (CharacterInformation* me = Player(); me && me->characterFighting) {
    throwListen_ = Listen(*me->characterFighting, me->characterFighting->onThrow, &TutorialController::DoneThrow);
  }
  // Lays out the second set of weapons at a fixed level, overriding whatever level they had.
  for (const Ref<WeaponBase>& w : weaponSecond) ShowWeapon(w.Get(), kSecondWeaponLevel);
  if (panels) {
    panels->Show(TutorialPanel::Throw);
    panels->Show(TutorialPanel::TrySomethingNew);
  }
  SetButtonsShown(true, true, true, true, false);
}

void TutorialController::DoneThrow() {
  if (!showThrowWeapon || throwWeapon) return;
  throwWeapon = true;
  throwListen_.Reset();
  HideTutThrow();
  StepDone("Throw");
  // Waits 2 seconds where most steps wait 1 before the next one appears.
  Invoke(&TutorialController::ShowTut3Enemy, 2);
}

void TutorialController::HideTutThrow() {
  // The line about trying another weapon stays until the final group comes.
  if (panels) panels->Hide(TutorialPanel::Throw);
}

void TutorialController::ShowTut3Enemy() {
  if (!start || showKill3Enemy) return;
  showKill3Enemy = true;
  if (panels) {
    panels->Hide(TutorialPanel::TrySomethingNew);
    panels->Show(TutorialPanel::Kill3Enemy);
  }
  // The group takes the enemy colours and layers from "Player2" on, as the first enemy did.
  for (int i = 2; i < static_cast<int>(players.size()); ++i) {
    // Slot 2 takes playerColors[1] and layer "Player2", the same pair the first enemy had; slot 3
    // takes playerColors[2] and "Player3". A palette that is too short gives white.
    const Color color = i - 1 < static_cast<int>(playerColors.size()) ? playerColors[i - 1] : Color::White();
    ShowFighter(i, color, LayerMask::NameToLayer("Player" + std::to_string(i)), kGroupEnemyMaxHealth, true);
  }
}

void TutorialController::DoneTut3Enemy() {
  if (!showKill3Enemy || kill3Enemy) return;
  kill3Enemy = true;
  HideTut3Enemy();
  StepDone("Kill3Enemy");
  Invoke(&TutorialController::CompleteTutorial, 1);
}

void TutorialController::HideTut3Enemy() {
  if (panels) panels->Hide(TutorialPanel::Kill3Enemy);
}

void TutorialController::ShowTutPowerUp() {
  if (!start || showPowerUp) return;
  showPowerUp = true;
  if (InputController* in = InputController::gInstance()) {
    powerUpListen_ = Listen(*in, in->onUsePowerUp, &TutorialController::DonePowerUp);
  }
  if (panels) panels->Show(TutorialPanel::PowerUp);
  SetButtonsShown(true, true, true, true, true);
}

void TutorialController::DonePowerUp() {
  if (!showPowerUp || powerUp) return;
  powerUp = true;
  powerUpListen_.Reset();
  HideTutPowerUp();
  StepDone("PowerUp");
}

void TutorialController::HideTutPowerUp() {
  if (panels) panels->Hide(TutorialPanel::PowerUp);
}

void TutorialController::CompleteTutorial() {
  if (completing_) return;
  // This has to be asked before MarkPlayed below; afterwards a first completion would look like a
  // replay.
  if (IsPlayTutorial()) {
    // Played before (a replay): nothing is paid and no pop-up shows, but the way on to the
    // menu stays, or the replay would end nowhere.
    log::Info("Tutorial replayed: no reward");
    completing_ = true;
    if (InputController* in = InputController::gInstance()) in->HideController(false);
    StartRoutine(MenuLater());
    return;
  }
  // Stored before the pop-up shows: closing the game on it still counts the tutorial done.
  tutorial::MarkPlayed();
  // From here SkipTutorial does nothing and a second completion returns early, so the way to the
  // menu is not started twice.
  completing_ = true;
  log::Info("Completed");
  StepDone("Completed");
  if (InputController* in = InputController::gInstance()) in->HideController(false);
  StartRoutine(ShowCompleteLater());
}

Routine TutorialController::ShowCompleteLater() {
  co_await WaitRealSeconds(1.0f);
  if (TutorialCompleteUI* done = _tutorialCompleteUI.Get()) {
    done->SShow();
  } else {
    // No pop-up in the scene (a damaged build): the way on to the menu stays.
    log::Warn("The tutorial has no completion pop-up; going on to the menu");
    if (loadMenu) loadMenu();
  }
}

Routine TutorialController::MenuLater() {
  co_await WaitRealSeconds(1.0f);
  if (loadMenu) loadMenu();
}

// The player cannot lose the tutorial: each death ends in a respawn, and the step flags and
// counters stay as they were, so the lesson goes on from the same step.
void TutorialController::PlayerDie(CharacterInformation* victim, CharacterInformation*) {
  CharacterInformation* me = Player();
  if (!me || victim != me || !me->characterHealth) return;
  CharacterHealth& h = *me->characterHealth;
  // Out of the arena (through a border, or thrown far), a revival where it fell would die
  // again at once, for ever: it comes back on its spawn point instead.
  if (h.fellOffScreen && me->tweener && mapTutorial) {
    const Vec3 mainLocal = me->mainRig ? me->mainRig->transform().localPosition() : Vec3();
    // Subtracting the main rig's local offset puts the rig, not the root, on the spawn point. With
    // a spawn height of 5 and a rig offset of 1, the root goes to 4 and the rig ends at 5, as long
    // as the root is neither rotated nor scaled.
    me->tweener->SetPosition(mapTutorial->GetSpawnPosition(0) - mainLocal);
    for (Rigidbody* rb : me->rigidbodies) {
      if (!rb) continue;
      // Without clearing both velocities, the bodies would carry the speed of the fall into the
      // new position.
      rb->SetVelocity(Vec3());
      rb->SetAngularVelocity(Vec3());
    }
  }
  // A revived player gets a different health limit from the kPlayerMaxHealth it started with.
  h.maxHealth = kRevivedMaxHealth;
  h.Respawn();
}

void TutorialController::DestroyTutorial() {
  // Cleared first, so a step still waiting on its delay returns without showing anything.
  start = false;
  if (panels) {
    panels->HideAll();
    panels->pointAt.Reset();
  }
  // Gives back every button, because the lesson may be left at a step where some were still
  // hidden.
  SetButtonsShown(true, true, true, true, true);
  world().Destroy(&gameObject());
}

void TutorialController::SkipTutorial() {
  // Ignored before the start, after a teardown, and once completion has begun, when the route to
  // the menu is already under way.
  if (!start || completing_) return;
  log::Info("Tutorial skipped");
  tutorial::MarkPlayed();
  DestroyTutorial();
  // loadMenu is a member read after DestroyTutorial, so this depends on the world not freeing the
  // object within the Destroy call.
  if (loadMenu) loadMenu();
}

}  // namespace rb
