#include "match/VersusController.h"

#include <algorithm>

#include "arena/Map.h"
#include "arena/WeatherSelector.h"
#include "core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "fight/GameLayers.h"
#include "fight/ProgressionCalls.h"
#include "match/MatchMotion.h"
#include "match/MenuVisualEffectController.h"
#include "match/QuickModeController.h"
#include "stickman/AIController.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/InputController.h"
#include "stickman/PlayerInput.h"
#include "ui/SoundAndMusicController.h"
#include "ui/UIController.h"
#include "ui/VersusTouchControls.h"
#include "ui/VersusUI.h"
#include "weapons/Spawners.h"

namespace rb {

using versus::SeatKind;

namespace {

VersusUI* Screen() { return VersusUI::gInstance(); }

// Seconds of the scoreboard between rounds (real time: nothing moves meanwhile).
constexpr float kScoreboardSeconds = 3;

}  // namespace

void VersusController::OnDestroyed() {
  Withdraw();
  if (running_) motion::NormalTime(world());
}

CharacterInformation* VersusController::FighterOf(int seat) const {
  return seat >= 0 && seat < versus::kSeats ? fighters_[static_cast<size_t>(seat)].Get() : nullptr;
}

std::string VersusController::SeatName(int seat) const {
  const bool computer = roster_.seats[static_cast<size_t>(seat)].kind == SeatKind::Computer;
  return (computer ? "CPU " : "PLAYER ") + std::to_string(seat + 1);
}

void VersusController::ShowText(const std::string& text) {
  if (VersusUI* ui = Screen()) {
    ui->bigText = text;
    ui->bigTextAt = world().time().realtimeSinceStartup();
  }
}

void VersusController::StartMatch(const versus::Roster& roster) {
  if (running_) EndMatch();
  roster_ = roster;
  // The single player's match and the menu's fight make way.
  if (QuickModeController* q = QuickModeController::gInstance()) q->DestroyGame();
  if (InputController* in = InputController::gInstance()) in->HideController(false);
  if (MenuVisualEffectController* show = MenuVisualEffectController::gInstance()) show->HideMenuVisual();
  Publish();
  running_ = true;
  // Its own rotation, from the style the single player meets next (which it leaves alone).
  rotation_ = ArenaRotation{};
  rotation_.style = GameController::CurrentStyle();
  log::Info("Versus: {} fighters, first to {}", roster_.Fighters(), roster_.roundsToWin);
  SpawnFighters();
  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance(); snd && !snd->IsInGameMusicOn()) {
    snd->PlayInGameMusic();
  }
  Rematch();
}

void VersusController::Rematch() {
  if (!running_) return;
  score_ = versus::MatchScore{};
  score_.roundsToWin = roster_.roundsToWin;
  kills_ = {};
  killsBySource_.clear();
  rounds_.clear();
  if (VersusUI* ui = Screen()) {
    ui->phase = VersusUI::Phase::Round;
    ui->wins = {};
    ui->kills = {};
    ui->round = 0;
    ui->roundsToWin = score_.roundsToWin;
    ui->matchWinner = -1;
  }
  if (play_) StopRoutine(play_);
  play_ = StartRoutine(PlayRounds());
}

void VersusController::EndMatch() {
  if (play_) StopRoutine(play_);
  fighting_ = paused_ = false;
  DestroyFighters();
  ClearArena();
  if (Map* m = currentMap_.Get()) world().Destroy(&m->gameObject());
  currentMap_.Reset();
  if (WeaponSpawnController* ws = WeaponSpawnController::gInstance()) ws->dropLevel = 0;
  if (running_) motion::NormalTime(world());
  running_ = slowMotion_ = false;
  Withdraw();
}

void VersusController::SpawnFighters() {
  DestroyFighters();
  std::vector<CharacterInformation*> all;
  for (int seat = 0; seat < versus::kSeats; ++seat) {
    const versus::Seat& s = roster_.seats[static_cast<size_t>(seat)];
    if (!s.Taken()) continue;
    GameObject& go = world().Instantiate(playerPrefab, Vec3(), Quat::Identity());
    CharacterInformation* c = go.GetComponent<CharacterInformation>();
    if (!c) {
      log::Error("The stickman template has no CharacterInformation");
      continue;
    }
    fighters_[static_cast<size_t>(seat)] = c;
    all.push_back(c);
    go.name = SeatName(seat);
    const Color colour = s.colour >= 0 && s.colour < static_cast<int>(playerColors.size()) ? playerColors[s.colour] : Color::White();
    c->SetColor(colour);
    go.SetLayerRecursively(gamelayers::kPlayer1 + seat);
    if (CharacterParameter* p = c->characterParameter) {
      p->isPlayer = false;  // nobody earns anything for the single player here
      p->level = s.kind == SeatKind::Computer ? versus::StrengthLevel(roster_.strength) : versus::PlayerLevel();
    }
    if (CharacterHealth* h = c->characterHealth) {
      if (c->characterParameter) h->maxHealth = c->characterParameter->GetMaxHealth();
      h->SetHealthBar(1.0f, colour);
      h->OnStickmanDie.Add([this, seat](CharacterInformation*, CharacterInformation* killer) { OnDeath(seat, killer); });
    }
    c->SetOutFit(progress::GetOutfitData(s.outfit));
    if (s.Human()) go.AddComponent<PlayerInput>().SetPlayer(seat + 1, c, this);
  }
  for (int seat = 0; seat < versus::kSeats; ++seat) {
    CharacterInformation* c = FighterOf(seat);
    AIController* ai = c ? c->GetComponent<AIController>() : nullptr;
    if (!ai) continue;
    const bool computer = roster_.seats[static_cast<size_t>(seat)].kind == SeatKind::Computer;
    ai->SetEnabled(computer);
    if (computer) ai->RegisterEnemies(all);
  }
}

void VersusController::DestroyFighters() {
  for (auto& f : fighters_) {
    if (CharacterInformation* c = f.Get()) world().Destroy(&c->gameObject());
    f.Reset();
  }
}

void VersusController::ClearArena() {
  if (WeaponSpawnController* ws = WeaponSpawnController::gInstance()) {
    ws->StopSpawnWeapon();
    ws->DestroyAllWeapon();
  }
  if (TNTSpawnerController* tnt = TNTSpawnerController::gInstance()) {
    tnt->start = false;
    tnt->DestroyAllTNT();
  }
  if (BulletManager* bm = BulletManager::gInstance()) bm->ClearAllBullet();
}

void VersusController::SetControls(bool on) {
  for (auto& f : fighters_) {
    if (CharacterInformation* c = f.Get()) {
      if (PlayerInput* p = c->GetComponent<PlayerInput>()) p->SetCanControl(on);
    }
  }
}

void VersusController::OnDeath(int seat, CharacterInformation* killer) {
  if (!fighting_) return;
  int killerSeat = -1;
  for (int i = 0; i < versus::kSeats; ++i) {
    if (killer && FighterOf(i) == killer) killerSeat = i;
  }
  if (killerSeat >= 0 && killerSeat != seat) ++kills_[static_cast<size_t>(killerSeat)];
  if (CharacterInformation* victim = FighterOf(seat); victim && victim->characterHealth) {
    const DamageSource src = victim->characterHealth->lastDeathSource;
    ++killsBySource_[src != DamageSource::None ? DamageSourceName(src) : suddenDeath_ ? "SuddenDeath" : "Other"];
  }
  referee_.Died(seat, world().time().time());
  current_.deathsBySeat.push_back(seat);
  if (VersusUI* ui = Screen()) ui->kills = kills_;
  onDeathCounted.Invoke(seat, killerSeat);
}

ScreenRoom VersusController::Room(Vec2 screen) const {
  ScreenRoom room;
  const float s = screen.y / 720.0f;
  room.top = 64 * s;  // the scores
  if (roster_.SeatOf(SeatKind::Touch) >= 0) {
    const ScreenRoom buttons = VersusTouchControls::Room(screen.x, screen.y);
    room.left = buttons.left;
    room.right = buttons.right;
    room.bottom = buttons.bottom;
  }
  return room;
}

void VersusController::OnFrame() {
  if (!running_) return;
  // A person whose pad left holds the round (the countdown too) until a pad comes back.
  const VersusUI* ui = Screen();
  const bool holdIt = ui && ui->roster.AnyPadMissing() && ui->phase == VersusUI::Phase::Round;
  if (holdIt != paused_) {
    paused_ = holdIt;
    if (!paused_) world().time().SetTimeScale(slowMotion_ ? 0.5f : 1.0f);
    if (fighting_) SetControls(!paused_);
    if (paused_) log::Info("Versus: paused for a gamepad");
    else log::Info("Versus: resumed");
  }
  // Held at every frame: the end of a round's slow motion must not set it going again.
  if (paused_) world().time().SetTimeScale(0.0f);
  // The roster's pads follow the join screen's (a replugged pad has a new id).
  if (ui) {
    for (int i = 0; i < versus::kSeats; ++i) {
      roster_.seats[static_cast<size_t>(i)].pad = ui->roster.seats[static_cast<size_t>(i)].pad;
      roster_.seats[static_cast<size_t>(i)].padMissing = ui->roster.seats[static_cast<size_t>(i)].padMissing;
    }
  }
}

void VersusController::OnPhysicsStep() {
  if (!fighting_ || paused_) return;
  World& w = world();
  if (w.time().time() - roundStart_ < suddenDeathAfter) return;
  if (!suddenDeath_) {
    suddenDeath_ = true;
    ShowText("SUDDEN DEATH");
    log::Info("Versus: round {} goes to sudden death", current_.number);
  }
  const float dt = w.time().fixedDeltaTime();
  for (auto& f : fighters_) {
    CharacterInformation* c = f.Get();
    CharacterHealth* h = c ? c->characterHealth : nullptr;
    if (!h || !c->isAlive) continue;
    h->currentHealth -= h->maxHealth * suddenDeathDrain * dt;
    h->ShowHealthBar();
    if (h->currentHealth <= 0) h->Die(nullptr, DamageSource::None, nullptr);
  }
}

Routine VersusController::NextArena(bool first) {
  World& w = world();
  for (auto& f : fighters_) {
    if (CharacterInformation* c = f.Get()) {
      c->DropWeapon();
      c->Freeze(false);
    }
  }
  ClearArena();
  GameController* gc = GameController::gInstance();
  auto next = [this, gc] { return gc ? gc->SpawnNextMap(rotation_) : nullptr; };
  if (!first) {
    co_await motion::SwapArena(w, currentMap_, next, fighters_);
  } else {
    if (Map* old = currentMap_.Get()) w.Destroy(&old->gameObject());
    currentMap_ = next();
    for (int seat = 0; seat < versus::kSeats; ++seat) {
      CharacterInformation* c = FighterOf(seat);
      Map* m = currentMap_.Get();
      if (c && c->tweener && m) c->tweener->SetPosition(motion::SpawnPoint(m, seat));
    }
  }
  if (Map* m = currentMap_.Get()) current_.arena = std::to_string(m->styleID) + ":" + std::to_string(m->id);
  if (WeatherSelector* ws = WeatherSelector::gInstance()) ws->SetRandomWeather();
}

Routine VersusController::Countdown() {
  SoundAndMusicController* snd = SoundAndMusicController::gInstance();
  for (const char* t : {"3", "2", "1"}) {
    ShowText(t);
    if (snd) snd->Play321();
    co_await WaitSeconds(0.4f);
  }
  ShowText("FIGHT!");
  if (snd) snd->PlayFight();
}

Routine VersusController::PlayRounds() {
  World& w = world();
  bool first = true;
  while (running_) {
    current_ = RoundRecord{};
    current_.number = static_cast<int>(rounds_.size()) + 1;
    if (VersusUI* ui = Screen()) {
      ui->phase = VersusUI::Phase::Round;
      ui->round = current_.number;
    }
    ShowText("ROUND " + std::to_string(current_.number));
    co_await NextArena(first);
    first = false;
    for (auto& f : fighters_) {
      if (CharacterInformation* c = f.Get(); c && c->characterHealth) c->characterHealth->Respawn();
    }
    co_await Countdown();

    // The fight.
    std::vector<int> seats;
    for (int seat = 0; seat < versus::kSeats; ++seat) {
      if (CharacterInformation* c = FighterOf(seat)) {
        c->Unfreeze();
        seats.push_back(seat);
        if (AIController* ai = c->GetComponent<AIController>(); ai && ai->enabled()) {
          ai->ResetDelay();
          ai->ResetTarget();
        }
      }
    }
    referee_ = versus::RoundReferee(seats);
    if (Map* m = currentMap_.Get()) m->UnfreezePlatform();
    if (WeaponSpawnController* ws = WeaponSpawnController::gInstance()) {
      ws->dropLevel = versus::PlayerLevel();
      ws->StartSpawnWeapon(0, 10);
    }
    if (TNTSpawnerController* tnt = TNTSpawnerController::gInstance()) tnt->RandomSpawn();
    fighting_ = true;
    suddenDeath_ = false;
    SetControls(!paused_);
    roundStart_ = w.time().time();
    onRoundStarted.Invoke(current_.number);
    co_await WaitSeconds(0.4f);
    ShowText("");
    versus::RoundResult result;
    co_await WaitUntil([&] {
      if (auto r = referee_.Decide(w.time().time())) {
        result = *r;
        return true;
      }
      if (w.time().time() - roundStart_ > roundTimeLimit) {
        result = {true, -1, true};
        return true;
      }
      return false;
    });

    // The round's decision.
    fighting_ = false;
    suddenDeath_ = false;
    SetControls(false);
    current_.result = result;
    current_.seconds = w.time().time() - roundStart_;
    score_.Add(result);
    rounds_.push_back(current_);
    log::Info("Versus: round {} {} after {:.1f} s", current_.number,
              result.draw ? std::string(result.timeUp ? "ran out of time" : "is a draw") : "won by seat " + std::to_string(result.winner + 1),
              current_.seconds);
    if (WeaponSpawnController* ws = WeaponSpawnController::gInstance()) ws->StopSpawnWeapon();
    if (TNTSpawnerController* tnt = TNTSpawnerController::gInstance()) tnt->start = false;
    ShowText(result.draw ? "DRAW" : SeatName(result.winner) + " WINS");
    onRoundEnded.Invoke(rounds_.back());
    motion::SlowMotion(w);
    slowMotion_ = true;
    co_await WaitRealSeconds(1.0f);
    motion::NormalTime(w);
    slowMotion_ = false;
    ShowText("");

    VersusUI* ui = Screen();
    if (ui) {
      ui->wins = score_.wins;
      ui->kills = kills_;
      ui->roundWinner = result.winner;
    }
    if (score_.Over()) {
      for (auto& f : fighters_) {
        if (CharacterInformation* c = f.Get()) c->Freeze(false);
      }
      ClearArena();
      if (ui) {
        ui->matchWinner = score_.Winner();
        ui->phase = VersusUI::Phase::Results;
      }
      log::Info("Versus: seat {} wins the match {} rounds to win", score_.Winner() + 1, score_.roundsToWin);
      onMatchEnded.Invoke(score_.Winner());
      co_return;
    }
    if (ui) ui->phase = VersusUI::Phase::Scoreboard;
    co_await WaitRealSeconds(kScoreboardSeconds);
  }
}

}  // namespace rb
