/*
 * Drives a quick match from its creation to the end screen. CreateGame builds the arena and the
 * stickmen and, once a weapon is chosen, CreateWave runs the countdown into StartGame; from there
 * the deaths reported to OnStickmanDie decide between a revival, the next wave, Win and Lose. The
 * steps that take time are routines whose handles are kept so that DestroyGame can stop them, and
 * isEndWave and isEndGame make late deaths count for nothing. DestroyGame must come before
 * CreateGame, which overwrites the player and arena references without destroying what they point
 * to.
 */
#include "match/QuickModeController.h"

#include <algorithm>
#include <exception>

#include "arena/Map.h"
#include "arena/WeatherSelector.h"
#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "fight/GameReports.h"
#include "fight/GameSettings.h"
#include "fight/MissionCalls.h"
#include "fight/ProgressionCalls.h"
#include "fight/ServiceCalls.h"
#include "match/GameController.h"
#include "stickman/AIController.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/InputController.h"
#include "ui/MatchScreens.h"
#include "ui/SoundAndMusicController.h"
#include "ui/InGameUI.h"
#include "ui/UIController.h"
#include "weapons/Spawners.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponFactory.h"

namespace rb {

namespace {

const char* const kEndWaveTexts[] = {"Good!",     "You got'em",   "Get rekt",    "Next! Please",
                                     "Too Easy",  "I want more!", "Look at me!", "Master of stickman"};

// NormalTime has to follow: the routines call it after their wait, and DestroyGame and OnDestroyed
// do so when a routine is cut short.
void SlowMotion(World& w) {
  w.time().SetTimeScale(0.5f);
  w.time().SetFixedDeltaTime(1.0f / 120.0f);
}

void NormalTime(World& w) {
  w.time().SetTimeScale(1.0f);
  w.time().SetFixedDeltaTime(1.0f / 60.0f);
}

// Slides an object's local position to `to` over `seconds` of game time.
void TweenLocalPosition(World& w, Transform& t, const Vec3& to, float seconds) {
  // The start point is read at the call, so an object must be put in place before its slide is
  // started.
  Vec3 from = t.localPosition();
  TweenSpec spec;
  spec.duration = seconds;
  spec.ease = Ease::InOutQuad;
  Transform* tp = &t;
  w.tweens().KillTarget(&t.gameObject());
  w.tweens().Start(spec, [tp, from, to](float p) { tp->SetLocalPosition(Vec3::LerpUnclamped(from, to, p)); },
                   Ref<Object>(&t.gameObject()));
}

}  // namespace

// A refused registration returns before Publish, so only an instance the singleton accepts is
// published.
bool QuickModeController::OnRegister() {
  if (!Singleton<QuickModeController>::OnRegister()) return false;
  Publish();
  return true;
}

void QuickModeController::OnCreate() {
  for (auto& p : players) p.Reset();
  trialWeaponID = trialWeaponLevel = -1;
}

void QuickModeController::OnDestroyed() {
  Withdraw();
  // The time scale belongs to the world, so a controller that goes during slow motion has to
  // restore it.
  ResetTime();
}

void QuickModeController::ResetTime() { NormalTime(world()); }

InGameUI* QuickModeController::Hud() {
  UIController* ui = UIController::gInstance();
  return ui ? ui->inGameUI : nullptr;
}

CharacterInformation* QuickModeController::mainPlayer() const { return players[0].Get(); }

std::vector<CharacterInformation*> QuickModeController::enemies() const {
  return {players[1].Get(), players[2].Get(), players[3].Get()};
}

int QuickModeController::AliveEnemies() const {
  int n = 0;
  for (size_t i = 1; i < players.size(); ++i) {
    if (CharacterInformation* c = players[i].Get(); c && c->isAlive) ++n;
  }
  return n;
}

// With a straight curve from 0 to 1, level 50 gives 0.25 * 1480 + 120 = 490 points and level 200
// gives 1600. A wave brings at most 300, so level 50 takes at least two waves.
int QuickModeController::targetPoint() const {
  float level = static_cast<float>(progress::CurrentPlayingLevel());
  return FloatToInt(curveIncreasePoint.Evaluate(level / 200.0f) * 1480.0f) + 120;
}

float QuickModeController::progressPoint() const {
  return static_cast<float>(currentPoint) / static_cast<float>(targetPoint());
}

bool QuickModeController::canFreeRevival() const { return progress::PlayerHasFreeRevival(); }

// From level 20 on, levels are reported in steps of five: 19 stays 19, 23 becomes 20.
int QuickModeController::AnalyticsLevel(int level) { return level < 20 ? level : (level / 5) * 5; }

void QuickModeController::Play() {
  DestroyGame();
  CreateGame();
  // Logged here and not in CreateGame, so ClickPlayFromMenu and ContinuePlay start a match without
  // this event.
  service::LogLevelStart(AnalyticsLevel(progress::CurrentPlayingLevel()));
}

void QuickModeController::ClickPlayFromMenu() {
  DestroyGame();
  CreateGame();
}

void QuickModeController::ContinuePlay() {
  DestroyGame();
  CreateGame();
}

Routine QuickModeController::PlayFromMenuRoutine() {
  DestroyGame();
  CreateGame();
  co_return;
}

void QuickModeController::CreateGame() {
  reports::AddAchievementWeaponProgress(AchievementType::PlayMatch, 1);
  progress::SetLastMatchResult(0);
  int level = progress::CurrentPlayingLevel();
  progress::ResetAllIngameStat();
  progress::SetIngameStatLevel(level);
  isEndGame = false;
  lastResult = 0;
  isFreeRevival = false;
  currentPoint = 0;
  waves_ = 0;
  revivals_ = 0;
  UIController* ui = UIController::gInstance();
  InGameUI* hud = ui ? ui->inGameUI : nullptr;
  if (hud) hud->SetProgressBar(0, true);
  missions::RandomInGameMission();
  if (hud) hud->SetLevel(level);
  if (ui) ui->SwitchState(GameUIState::InGame);
  GameController* gc = GameController::gInstance();
  // The arena comes before the players are placed, because GetPlayerSpawnPosition reads
  // currentPlayingMap; without an arena it sends them all to the origin.
  currentPlayingMap = gc ? gc->SpawnRandomMap() : nullptr;
  if (WeatherSelector* ws = WeatherSelector::gInstance()) ws->SetRandomWeather();
  SpawnPlayers();
  if (InputController* in = InputController::gInstance()) in->SetControl(mainPlayer(), this);
  for (int i = 0; i < 4; ++i) {
    CharacterInformation* c = players[i].Get();
    if (c && c->tweener) c->tweener->SetPosition(GetPlayerSpawnPosition(i));
  }
  if (ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance()) {
    pre->SShow([this] {
      // A trial weapon whose video was watched is lent for this match.
      if (ChooseWeaponPregameUI* p = ChooseWeaponPregameUI::gInstance(); p && p->trialWeaponID >= 0) {
        trialWeaponID = p->trialWeaponID;
        trialWeaponLevel = p->trialWeaponLevel;
      }
      CreateWave();
    });
  } else {
    CreateWave();
  }
}

// Works in passes because later steps need all the stickmen: RegisterEnemies gets the full list,
// which includes the fighter itself and a null for a slot that failed.
void QuickModeController::SpawnPlayers() {
  GameController* gc = GameController::gInstance();
  for (int i = 0; i < 4; ++i) {
    GameObject& go = world().Instantiate(playerPrefab, Vec3(), Quat::Identity());
    CharacterInformation* c = go.GetComponent<CharacterInformation>();
    players[i] = c;
    if (!c) {
      log::Error("The stickman template has no CharacterInformation");
      continue;
    }
    if (c->characterHealth) {
      c->characterHealth->OnStickmanDie.Add([this](CharacterInformation* v, CharacterInformation* k) {
        OnStickmanDie(v, k);
      });
    }
    go.name = i == 0 ? std::string("You") : "Enemy " + std::to_string(i + 1);
    if (i < static_cast<int>(playerColors.size())) c->SetColor(playerColors[i]);
  }
  for (int i = 0; i < 4; ++i) {
    CharacterInformation* c = players[i].Get();
    if (!c) continue;
    // Index 0 is the player. isPlayer is set before maxHealth is asked for, so it is in place when
    // the parameters are read.
    if (c->characterParameter) c->characterParameter->isPlayer = i == 0;
    if (gc) gc->SetCharacterLayer(c->gameObject(), "Player" + std::to_string(i + 1));
    if (c->characterHealth && c->characterParameter) {
      c->characterHealth->maxHealth = c->characterParameter->GetPlayerParameter(
          CharacterParameter::CharacterParameterType::maxHealth);
    }
    if (c->characterHealth) {
      if (i == 0) c->characterHealth->SetHealthBar(1.0f, Color(34 / 255.0f, 214 / 255.0f, 31 / 255.0f, 1));
      else c->characterHealth->SetHealthBar(0.75f, Color(218 / 255.0f, 55 / 255.0f, 53 / 255.0f, 1));
    }
  }
  std::vector<CharacterInformation*> all;
  for (auto& p : players) all.push_back(p.Get());
  for (int i = 0; i < 4; ++i) {
    CharacterInformation* c = players[i].Get();
    if (!c) continue;
    if (AIController* ai = c->GetComponent<AIController>()) {
      if (i == 0) {
        // The player is steered through InputController, so its AI stays off; AllowComputer can
        // keep the enemies' AI off too.
        ai->SetEnabled(false);
      } else {
        ai->SetEnabled(AllowComputer);
        ai->RegisterEnemies(all);
      }
    }
  }
  CharacterInformation* me = mainPlayer();
  if (me) {
    me->SetOutFit(progress::GetOutfitData(progress::EquippingOutfitID()));
    if (me->characterHealth) {
      // Rises with the level: 4 * 0.05 + 0.4 = 0.6 at level 4, and the clamp holds it at 1 from
      // level 12 on.
      me->characterHealth->damageReduceMultiplier =
          mathf::Clamp(static_cast<float>(progress::CurrentPlayingLevel()) * 0.05f + 0.4f, 0.0f, 1.0f);
      me->characterHealth->OnStickmanTakeDamage.Add([](CharacterInformation*, float) {
        if (settings::IsOn("Vibration")) service::VibratePeek();
      });
    }
    if (me->characterFighting) {
      me->characterFighting->onAttack.Add([] {
        if (settings::IsOn("Vibration")) service::VibratePop();
      });
    }
  }
  for (int i = 1; i < 4; ++i) {
    if (CharacterInformation* c = players[i].Get()) {
      // Integer division moves the argument up once every 20 levels: level 45 passes 2.
      c->SetOutFit(progress::GetRandomOutfit(progress::CurrentPlayingLevel() / 20));
    }
  }
}

Vec3 QuickModeController::GetPlayerSpawnPosition(int index) const {
  if (Map* m = currentPlayingMap.Get()) {
    if (index >= 0 && index < static_cast<int>(m->spawnPosition.size()) && m->spawnPosition[index]) {
      return m->spawnPosition[index]->position();
    }
  }
  return {};
}

void QuickModeController::CreateWave() {
  // Clearing isShowRevival lets the new wave offer a revival again; isFreeRevival is left alone,
  // so the free one comes once per match.
  isShowRevival = false;
  isEndWave = false;
  ++waves_;
  if (InputController* in = InputController::gInstance()) in->HideController(false);
  SetPlayersHealth();
  for (int i = 1; i < 4; ++i) {
    if (CharacterInformation* c = players[i].Get()) {
      if (AIController* ai = c->GetComponent<AIController>()) {
        ai->ResetDelay();
        ai->ResetTarget();
      }
    }
  }
  // The handle lets DestroyGame stop the countdown, which would otherwise go on to StartGame
  // without a match.
  coroCount_ = StartRoutine(Count321());
  onWaveStarted.Invoke();
}

void QuickModeController::SetPlayersHealth() {
  for (auto& p : players) {
    if (CharacterInformation* c = p.Get(); c && c->characterHealth) c->characterHealth->Respawn();
  }
}

Routine QuickModeController::Count321() {
  SoundAndMusicController* snd = SoundAndMusicController::gInstance();
  const char* texts[] = {"3", "2", "1"};
  // Three counts and "Fight!" take 0.4 s each, so StartGame comes 1.6 s of game time after the
  // countdown begins.
  for (const char* t : texts) {
    if (InGameUI* hud = Hud()) hud->ShowTime(t);
    if (snd) snd->Play321();
    co_await WaitSeconds(0.4f);
  }
  if (InGameUI* hud = Hud()) hud->ShowTime("Fight!");
  if (snd) snd->PlayFight();
  co_await WaitSeconds(0.4f);
  if (InGameUI* hud = Hud()) hud->ShowTime("");
  StartGame();
}

void QuickModeController::SpawnStartingWeapon(CharacterInformation* holder, int templateId, int level) {
  WeaponSpawnController* ws = WeaponSpawnController::gInstance();
  if (!holder) return;
  Transform* parent = ws ? ws->weaponSpawnedGroup : nullptr;
  WeaponBase* w = weapons::SpawnWeapon(world(), templateId, holder, Vec3(), parent, true, level);
  // The weapon joins the spawner's list, so that ClearGame, which asks the spawner to destroy all
  // weapons, reaches this one too.
  if (w && ws) ws->AddToList(w);
}

void QuickModeController::StartGame() {
  for (auto& p : players) {
    if (CharacterInformation* c = p.Get()) c->Unfreeze();
  }
  if (InputController* in = InputController::gInstance()) in->ShowController();
  // This runs once per wave, and the trial id stays in place until ShowEndGame, so a trial weapon
  // is handed out again in later waves.
  if (trialWeaponID == -1) {
    int id = progress::EquippingWeaponID();
    // A stored choice of a weapon the player does not own gives nothing.
    if (progress::OwnsWeapon(id)) SpawnStartingWeapon(mainPlayer(), id, progress::WeaponLevel(id));
  } else {
    log::Info("Trial weapon");
    if (progress::HasWeapon(trialWeaponID)) SpawnStartingWeapon(mainPlayer(), trialWeaponID, trialWeaponLevel);
  }
  int level = progress::CurrentPlayingLevel();
  if (level > 50) {
    Random& r = Random::Global();
    for (int i = 1; i < 4; ++i) {
      int tier = std::clamp(level / 10, 0, 10);
      int id = progress::RandomWeaponSpawn(tier, 2147483647);
      int lo = std::clamp(level / 25, 0, 2);
      // Range leaves out its upper end, so level 60 gives weapon levels 2 to 3 and level 150 gives
      // 2 to 9. Up to level 50 the enemies start without weapons.
      int hi = std::max(std::min(level / 15, 10), 4);
      int weaponLevel = r.Range(lo, hi);
      if (id >= 0) SpawnStartingWeapon(players[i].Get(), id, weaponLevel);
    }
  }
  if (Map* m = currentPlayingMap.Get()) m->UnfreezePlatform();
  StartSpawner();
}

void QuickModeController::StartSpawner() {
  if (WeaponSpawnController* ws = WeaponSpawnController::gInstance()) ws->StartSpawnWeapon(0, 10);
  if (TNTSpawnerController* tnt = TNTSpawnerController::gInstance()) tnt->RandomSpawn();
}

// Only ends new arrivals; weapons and TNT already in the arena stay until ClearGame.
void QuickModeController::StopSpawner() {
  if (WeaponSpawnController* ws = WeaponSpawnController::gInstance()) ws->StopSpawnWeapon();
  if (TNTSpawnerController* tnt = TNTSpawnerController::gInstance()) tnt->start = false;
}

void QuickModeController::ClearGame() {
  if (WeaponSpawnController* ws = WeaponSpawnController::gInstance()) ws->DestroyAllWeapon();
  if (TNTSpawnerController* tnt = TNTSpawnerController::gInstance()) tnt->DestroyAllTNT();
  if (BulletManager* bm = BulletManager::gInstance()) bm->ClearAllBullet();
}

// Can be called with no match running: the references are then null and only the clearing and the
// resets happen. The slots are emptied at once, so mainPlayer() is null as soon as this returns.
void QuickModeController::DestroyGame() {
  if (InputController* in = InputController::gInstance()) in->HideController(false);
  for (auto& p : players) {
    if (CharacterInformation* c = p.Get()) world().Destroy(&c->gameObject());
    p.Reset();
  }
  ClearGame();
  if (Map* m = currentPlayingMap.Get()) world().Destroy(&m->gameObject());
  currentPlayingMap.Reset();
  // Nothing of the match goes on without it: a countdown, a wave's end, a revival or the end
  // routine left running would reach into the next match (or the menu) with its steps.
  for (RoutineHandle* r : {&coroNextWave, &coroCount_, &coroRevival_, &coroEnd_}) {
    if (*r) StopRoutine(*r);
  }
  StopSpawner();
  ResetTime();
}

void QuickModeController::OnStickmanDie(CharacterInformation* caller, CharacterInformation* attacker) {
  // Once a wave or the match is decided, further deaths earn no points and cost no revival.
  if (isEndGame || isEndWave) return;
  onDeathCounted.Invoke(caller, attacker);
  CharacterInformation* me = mainPlayer();
  if (attacker && attacker == me) {
    reports::AddIngameStatValue(IngameStatType::Kill, 1);
    try {
      reports::AddMissionProgress(MissionType::Kill, 1);
    } catch (const std::exception&) {
      // A death is always processed, whatever the mission bookkeeping does.
    }
  }
  if (caller == me) {
    if (InputController* in = InputController::gInstance()) in->HideController(false);
    // The free revival does not set isShowRevival, so a second death in the same wave can still
    // bring the offer; one more after that loses.
    if (canFreeRevival() && !isFreeRevival) {
      isFreeRevival = true;
      coroRevival_ = StartRoutine(Revival());
      return;
    }
    if (isShowRevival) {
      Lose();
      return;
    }
    isShowRevival = true;
    coroRevival_ = StartRoutine(ShowRevival());
    return;
  }
  // A wave's three enemies are worth 120 to 300 points: 100 for a kill by the player, 40 when
  // another stickman or no one did it.
  currentPoint += (attacker && attacker == me) ? 100 : 40;
  if (InGameUI* hud = Hud()) hud->SetProgressBar(progressPoint(), false);
  // Counts on the fallen stickman's isAlive being false already; otherwise the last death would
  // still leave one alive and the wave would not end.
  if (AliveEnemies() > 0) return;
  // The enemies can finish each other off while the offer is still up, so it is taken down here.
  if (isShowRevival) {
    isShowRevival = false;
    if (RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance()) rev->HHide();
  }
  // Points are compared only when the wave is cleared, so passing the target in mid-wave does not
  // end the match.
  if (currentPoint >= targetPoint()) {
    Win();
    return;
  }
  if (!isEndWave) {
    // Set here, before the routine starts, so that OnStickmanDie ignores a death during the slow
    // motion.
    isEndWave = true;
    if (coroNextWave) StopRoutine(coroNextWave);
    coroNextWave = StartRoutine(NextWave());
  }
}

Routine QuickModeController::NextWave() {
  World& w = world();
  if (InputController* in = InputController::gInstance()) in->HideController(false);
  StopSpawner();
  int pick = Random::Global().Range(0, static_cast<int>(std::size(kEndWaveTexts)));
  if (InGameUI* hud = Hud()) hud->ShowTime(kEndWaveTexts[pick]);
  SlowMotion(w);
  co_await WaitRealSeconds(1.0f);

  // Normal speed returns before the slides, which run on game time while the waits between them
  // count real time.
  NormalTime(w);
  for (auto& p : players) {
    if (CharacterInformation* c = p.Get()) {
      if (c->characterFighting) c->characterFighting->DropWeapon();
      c->Freeze(false);
    }
  }
  ClearGame();
  if (Map* old = currentPlayingMap.Get()) {
    old->FreezePlatform();
    Transform* tw = old->tweener ? old->tweener : &old->transform();
    TweenLocalPosition(w, *tw, Vec3(0, 0, -100), 0.5f);
    if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) snd->PlayWooshes1();
    // The delay leaves the 0.5 s slide time to finish before the arena goes.
    w.Destroy(&old->gameObject(), 2.0f);
  }
  co_await WaitRealSeconds(0.5f);

  GameController* gc = GameController::gInstance();
  currentPlayingMap = gc ? gc->SpawnRandomMap() : nullptr;
  if (Map* m = currentPlayingMap.Get()) {
    Transform* tw = m->tweener ? m->tweener : &m->transform();
    tw->SetPosition(Vec3(0, 0, -100));
    TweenLocalPosition(w, *tw, Vec3(0, 0, 0), 0.5f);
  }
  co_await WaitRealSeconds(0.2f);

  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) snd->PlayWooshes2();
  // The new arena is still sliding in: aim the fighters at where its spawn points will be
  // once it has arrived, not where they are passing now (they would be left in mid-air).
  Vec3 stillToSlide;
  if (Map* m = currentPlayingMap.Get()) {
    Transform* tw = m->tweener ? m->tweener : &m->transform();
    stillToSlide = Vec3(0, 0, 0) - tw->localPosition();
  }
  for (int i = 0; i < 4; ++i) {
    CharacterInformation* c = players[i].Get();
    if (!c || !c->tweener) continue;
    Vec3 mainLocal = c->mainRig ? c->mainRig->transform().localPosition() : Vec3();
    // The rig's own offset is taken off, so that the rig and not the tweener reaches the point: a
    // point at x 5 and an offset of 2 put the tweener at 3.
    TweenLocalPosition(w, *c->tweener, GetPlayerSpawnPosition(i) + stillToSlide - mainLocal, 0.6f);
  }
  // Longer than the 0.6 s slide, so the fighters have arrived before CreateWave.
  co_await WaitSeconds(0.8f);
  if (InGameUI* hud = Hud()) hud->ShowTime("");
  CreateWave();
}

Routine QuickModeController::ShowRevival() {
  if (RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance()) {
    // The routine does not wait for the answer, which comes through the callback. A yes stores the
    // new handle, so DestroyGame can stop the revival as well.
    rev->SShow([this](bool b) {
      log::Info("Revival2: {}", b ? "True" : "False");
      if (b) coroRevival_ = StartRoutine(Revival());
      else Lose();
    });
  } else {
    Lose();
  }
  co_return;
}

Routine QuickModeController::Revival() {
  log::Info("Revival1");
  CharacterInformation* me = mainPlayer();
  if (!me) co_return;
  ++revivals_;
  // The player stays frozen through the 0.8 s slide and is released after the 1 s wait.
  me->Freeze(false);
  if (me->tweener) {
    Vec3 mainLocal = me->mainRig ? me->mainRig->transform().localPosition() : Vec3();
    Vec3 spawn = currentPlayingMap ? currentPlayingMap->GetSpawnPosition(0) : Vec3();
    TweenLocalPosition(world(), *me->tweener, spawn - mainLocal, 0.8f);
  }
  co_await WaitSeconds(1.0f);
  // Looked up again, because the player may have been destroyed during the wait.
  me = mainPlayer();
  if (!me) co_return;
  me->Unfreeze();
  if (me->characterHealth) me->characterHealth->Respawn();
  me->Immortal(5);
  if (InputController* in = InputController::gInstance()) in->ShowController();
  log::Info("Revival Done");
}

void QuickModeController::KillAllEnemy() {
  CharacterInformation* me = mainPlayer();
  for (int i = 1; i < 4; ++i) {
    CharacterInformation* c = players[i].Get();
    // The player is named as the killer, so each death counted by OnStickmanDie brings 100 points;
    // those already dead are passed over.
    if (c && c->isAlive && c->characterHealth) c->characterHealth->Die(me, DamageSource::None, nullptr);
  }
}

void QuickModeController::NextWeather() {
  if (WeatherSelector* ws = WeatherSelector::gInstance()) ws->NextWeather();
}

void QuickModeController::Win() {
  int level = progress::CurrentPlayingLevel();
  reports::SetIngameStatValue(IngameStatType::CompleteLevel, level);
  progress::SetLastMatchResult(1);
  // lastResult is 1 for a win, 2 for a loss and 0 while the match is undecided.
  lastResult = 1;
  reports::SetMissionProgress(MissionType::CompleteLevel, level);
  service::LogLevelComplete(AnalyticsLevel(level));
  onMatchEnded.Invoke();
  coroEnd_ = StartRoutine(ShowEndGame());
}

// Reached by a second death after the wave's offer, by a refused offer, or when there is no
// revival pop-up to ask with.
void QuickModeController::Lose() {
  log::Info("Lose");
  reports::AddAchievementWeaponProgress(AchievementType::Lose, 1);
  reports::SetIngameStatValue(IngameStatType::CompleteLevel, 0);
  progress::SetLastMatchResult(2);
  lastResult = 2;
  service::LogLevelFail(AnalyticsLevel(progress::CurrentPlayingLevel()));
  onMatchEnded.Invoke();
  coroEnd_ = StartRoutine(ShowEndGame());
}

Routine QuickModeController::ShowEndGame() {
  // A match ends once: a later call finds the flag set and leaves.
  if (isEndGame) co_return;
  isEndGame = true;
  World& w = world();
  SlowMotion(w);
  co_await WaitRealSeconds(2.0f);
  NormalTime(w);
  trialWeaponID = trialWeaponLevel = -1;
  if (InputController* in = InputController::gInstance()) in->HideController(false);
  StopSpawner();
  // The end screen opens from the callback, so it waits until the advertisement call reports back.
  service::ShowInterstitial("endgame", [] {
    if (UIController* ui = UIController::gInstance()) ui->SwitchState(GameUIState::EndGame);
  });
}

}  // namespace rb
