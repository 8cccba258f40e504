#include "diagnostics/MatchSimulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/Map.h"
#include "diagnostics/Autopilot.h"
#include "diagnostics/SimReport.h"
#include "arena/TrapHits.h"
#include "core/Log.h"
#include "core/Random.h"
#include "diagnostics/FightChecks.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "match/EndGameFlow.h"
#include "match/MatchScene.h"
#include "match/QuickModeController.h"
#include "meta/missions/MissionManager.h"
#include "progression/GameManager.h"
#include "progression/PowerUpData.h"
#include "progression/UserData.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "ui/EndGamePopups.h"
#include "ui/MatchScreens.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponSpawnController.h"
#include "weapons/WeaponStats.h"

namespace rb::sim {

namespace {

using nlohmann::ordered_json;

// One match's record.
struct MatchRecord {
  std::string result = "Timeout";
  int level = 1;
  int waves = 0;
  int playerKills = 0;
  int enemyDeaths = 0;
  int playerDeaths = 0;
  int revivals = 0;
  int points = 0;
  int targetPoint = 0;
  double durationS = 0;
  uint64_t nanEvents = 0;
  uint64_t planeViolations = 0;
  int powerUpsUsed = 0;
  double aliveTime = 0, uprightTime = 0, posedTime = 0, groundTime = 0, uprightGroundTime = 0;
  int fallsOffScreen = 0;
  double maxSecondsOutOfView = 0;  // the longest a living fighter's hip stayed out of the camera's view
  int64_t coinsEarned = 0, expEarned = 0;
  double playerDamage = 0, playerDamageTaken = 0, enemyDamage = 0;
  std::vector<std::string> maps;  // "style:id" of each wave's arena
  WeaponStats weapons;
  int punchHits = 0;
  ordered_json endState;  // where the fighters were when a match ran out of time
  ordered_json missions;  // this match's in-game missions: type, progress, target, done
  std::map<std::string, int> killsBySource{{"Punch", 0}, {"Bullet", 0}, {"Explosion", 0}, {"Trap", 0}};
  std::map<std::string, int, std::less<>> trapHits;
};

ordered_json ToJson(const MatchRecord& m) {
  ordered_json j;
  j["result"] = m.result;
  j["level"] = m.level;
  j["waves"] = m.waves;
  j["player_kills"] = m.playerKills;
  j["enemy_deaths"] = m.enemyDeaths;
  j["player_deaths"] = m.playerDeaths;
  j["revivals"] = m.revivals;
  j["points"] = m.points;
  j["target_point"] = m.targetPoint;
  j["duration_s"] = std::round(m.durationS * 1000.0) / 1000.0;
  j["nan_events"] = m.nanEvents;
  j["plane_violations"] = m.planeViolations;
  j["player_upright_fraction"] = m.aliveTime > 0 ? std::round(m.uprightTime / m.aliveTime * 1000.0) / 1000.0 : 0.0;
  j["power_ups_used"] = m.powerUpsUsed;
  j["player_posed_fraction"] = m.aliveTime > 0 ? std::round(m.posedTime / m.aliveTime * 1000.0) / 1000.0 : 0.0;
  j["player_upright_fraction_on_ground"] =
      m.groundTime > 0 ? std::round(m.uprightGroundTime / m.groundTime * 1000.0) / 1000.0 : 0.0;
  j["falls_off_screen"] = m.fallsOffScreen;
  j["max_seconds_out_of_view"] = std::round(m.maxSecondsOutOfView * 1000.0) / 1000.0;
  j["player_damage_dealt"] = std::round(m.playerDamage);
  j["player_damage_taken"] = std::round(m.playerDamageTaken);
  j["enemy_damage_dealt"] = std::round(m.enemyDamage);
  j["shots"] = m.weapons.shots;
  j["punch_hits"] = m.punchHits;
  j["explosions"] = m.weapons.explosions;
  j["weapons_picked"] = m.weapons.weaponsPicked;
  j["weapons_thrown"] = m.weapons.weaponsThrown;
  j["weapons_emptied"] = m.weapons.weaponsEmptied;
  j["kills_by_source"] = ordered_json::object();
  for (const char* k : {"Punch", "Bullet", "Explosion", "Trap"}) j["kills_by_source"][k] = m.killsBySource.at(k);
  for (const auto& [k, n] : m.killsBySource) {
    if (!j["kills_by_source"].contains(k)) j["kills_by_source"][k] = n;
  }
  j["missions"] = m.missions;
  j["maps"] = m.maps;
  if (!m.endState.is_null()) j["timeout_state"] = m.endState;
  j["trap_hits"] = ordered_json::object();
  for (const auto& [kind, n] : m.trapHits) j["trap_hits"][kind] = n;
  j["coins_earned"] = m.coinsEarned;
  j["exp_earned"] = m.expEarned;
  return j;
}

// How far the head is above the lowest part of the body (the shins' centres when standing).
float HeadAboveLowestPart(const CharacterInformation& c) {
  if (!c.headTransform) return 0;
  float lowest = c.headTransform->position().y;
  for (Rigidbody* rb : c.rigidbodies) {
    if (rb) lowest = std::min(lowest, rb->transform().position().y);
  }
  return c.headTransform->position().y - lowest;
}

// How far the head is above the first thing under it that is not its own body (far when
// nothing is).
float HeadAboveSurface(const CharacterInformation& c, std::vector<RaycastHit>& hits) {
  if (!c.headTransform) return 0;
  c.world().physics().RaycastAll(c.headTransform->position(), Vec3::Down(), hits, 50.0f, LayerMask::Everything(),
                                 TriggerQuery::Ignore);
  for (const RaycastHit& h : hits) {
    if (h.rigidbody && std::find(c.rigidbodies.begin(), c.rigidbodies.end(), h.rigidbody) != c.rigidbodies.end()) continue;
    return h.distance;
  }
  return 50.0f;
}

// Counts non-finite bodies and fighters that left the play plane after a frame, and keeps
// the longest time a fighter has been out of the camera's view.
void CheckHealth(QuickModeController& q, MatchRecord& m) {
  FightChecks checks;
  checks.maxSecondsOutOfView = m.maxSecondsOutOfView;
  checks.Check(q.players);
  m.nanEvents += checks.nanEvents;
  m.planeViolations += checks.planeViolations;
  m.maxSecondsOutOfView = checks.maxSecondsOutOfView;
}

// The end screen as the autopilot answers it: the video bonus taken after a win (the
// video plays to its end), the rating prompt and the talent reminder left for later.
void AnswerEndScreen(Application& app, bool won) {
  const float dt = 1.0f / 60.0f;
  auto stepWhile = [&app, dt](auto busy) {
    for (int i = 0; i < 60 * 30 && busy() && !Application::InterruptSignal(); ++i) app.StepFrame(dt, false);
  };
  EndGameUI* end = EndGameUI::gInstance();
  if (UIRateGame* rate = UIRateGame::gInstance(); rate && rate->IsShow) rate->ClickLater();
  if (UITalentRemind* remind = UITalentRemind::gInstance(); remind && remind->IsShow) {
    remind->ClickLater();
    stepWhile([remind] { return remind->IsShow; });
  }
  if (end && won) {
    end->ClickWatchVideo();
    stepWhile([end] { return end->videoShowing; });
  }
}

}  // namespace

int Run(Application& app, const Options& opt) {
  World& w = app.world();
  auto started = std::chrono::steady_clock::now();
  Random::Global().Seed(opt.seed);
  Random::Cosmetic().Seed(opt.seed * 7919 + 1);
  UserData::SetCurrentPlayingLevel(std::max(1, opt.level));
  controls::DefineDefaultBindings();
  w.scenes().Register("QuickMode", [](World& world) { matchscene::Build(world); });
  w.scenes().LoadScene("QuickMode");
  app.StepFrame(1.0f / 60.0f, false);
  QuickModeController* q = QuickModeController::gInstance();
  if (!q) {
    log::Error("The game scene has no match driver");
    return 1;
  }
  Autopilot pilot(app.input(), opt.seed);
  // The autopilot plays as a player at the keyboard would (its presses are the named
  // controls): a key tap makes the screen give the buttons' room back to the arena, which
  // then fills the screen, and the matches are played and measured in that view. (F9: a
  // key that neither the game nor its developer tools use.)
  app.input().InjectKey(Key::F9, true);
  app.input().InjectKey(Key::F9, false);
  std::vector<MatchRecord> records;
  const float dt = 1.0f / 60.0f;
  uint64_t nanBase = w.physics().nanEvents();
  double simSeconds = 0;

  for (int match = 0; match < opt.matches; ++match) {
    MatchRecord rec;
    rec.level = UserData::CurrentPlayingLevel();
    q->Play();
    // The points this level asks for (a win raises the level before the match is recorded).
    rec.targetPoint = q->targetPoint();
    // Upright: the head at least 0.7 of its standing height above the body's lowest part,
    // wherever the stickman is (on a platform, on someone, in the air).
    float standingSpan = q->mainPlayer() ? HeadAboveLowestPart(*q->mainPlayer()) : 1.0f;
    arena::ResetTrapHits();
    WeaponStats::Reset();
    EventSubscription<> waves(q->onWaveStarted, [&rec, q] {
      if (Map* m = q->currentPlayingMap.Get()) rec.maps.push_back(std::to_string(m->styleID) + ":" + std::to_string(m->id));
    });
    // The deaths the match counts.
    EventSubscription<CharacterInformation*, CharacterInformation*> deaths(
        q->onDeathCounted, [&rec, q](CharacterInformation* victim, CharacterInformation* killer) {
          if (victim && victim->characterHealth) {
            if (victim->characterHealth->fellOffScreen) ++rec.fallsOffScreen;
            DamageSource src = victim->characterHealth->lastDeathSource;
            // A hazard death a few seconds after a hit is the hitter's kill, but still the
            // hazard's doing.
            ++rec.killsBySource[src == DamageSource::None ? "Other" : DamageSourceName(src)];
          }
          if (victim == q->mainPlayer()) {
            ++rec.playerDeaths;
          } else {
            ++rec.enemyDeaths;
            if (killer && killer == q->mainPlayer()) ++rec.playerKills;
          }
        });
    EventSubscription<> powerUps;
    if (InputController* ic = InputController::gInstance()) {
      powerUps = EventSubscription<>(ic->onUsePowerUp, [&rec] { ++rec.powerUpsUsed; });
    }
    bool revivalTaken = false;
    int heldFrames = 0;
    std::vector<RaycastHit> hits;
    double matchTime = 0;
    const double limit = opt.maxMinutes * 60.0;
    bool ended = false;
    int64_t frames = 0;
    bool stopNow = false;
    bool takeFightShot = match == 0 && !opt.fightShot.empty();
    while (matchTime < limit && !Application::InterruptSignal()) {
      if (opt.stopAfterFrames >= 0 && frames >= opt.stopAfterFrames) {
        stopNow = true;
        break;
      }
      ++frames;
      pilot.Think(*q, dt);
      auto* pre = ChooseWeaponPregameUI::gInstance();
      auto* rev = RevivalUI_Rewarded::gInstance();
      auto* endScreen = EndGameUI::gInstance();
      const bool holding = (opt.holdScreen == "pregame" && pre && pre->IsShow) ||
                           (opt.holdScreen == "revival" && rev && rev->IsShow) ||
                           (opt.holdScreen == "end" && endScreen && endScreen->IsShow);
      heldFrames = holding ? heldFrames + 1 : 0;
      // Long enough for the screen's entrance to have finished (and the end screen's
      // numbers to have counted up).
      const bool heldLongEnough = heldFrames >= (opt.holdScreen == "end" ? 100 : 45);
      if (pre && pre->IsShow && !holding) pre->ClickFight();
      if (rev && rev->IsShow && !holding) {
        if (opt.acceptRevival && !revivalTaken) {
          revivalTaken = true;
          rev->ClickWatchVideo();
        } else {
          rev->ClickNoThanks();
        }
      }
      bool draw = (heldLongEnough || (opt.stopAfterFrames >= 0 && frames == opt.stopAfterFrames)) && !opt.screenshot.empty();
      const bool fightShotNow = takeFightShot && matchTime + dt >= opt.fightShotAtSeconds;
      app.StepFrame(dt, draw || fightShotNow);
      if (heldLongEnough) {
        stopNow = true;
        break;
      }
      matchTime += dt;
      if (fightShotNow) {
        takeFightShot = false;
        if (!app.SaveScreenshot(opt.fightShot)) log::Error("Cannot save the picture of the fight to {}", opt.fightShot);
      }
      CheckHealth(*q, rec);
      if (CharacterInformation* me = q->mainPlayer(); me && me->isAlive && !me->freeze) {
        rec.aliveTime += dt;
        // Upright: the head at least 0.7 of its standing height above what is under it.
        // Flung through the air by a spring or a blast, it is upright by that measure
        // however it turns; the stricter share below asks for the head over the body's
        // lowest part as well, which only a stickman that keeps its pose meets.
        const bool posed = HeadAboveLowestPart(*me) > 0.7f * standingSpan;
        const bool upright = posed || HeadAboveSurface(*me, hits) > 0.7f * standingSpan;
        if (upright) rec.uprightTime += dt;
        if (posed) rec.posedTime += dt;
        // The strict share counting only the time it touches the ground.
        if (me->sinceGrounded < 0.3f) {
          rec.groundTime += dt;
          if (posed) rec.uprightGroundTime += dt;
        }
      }
      if (auto* end = EndGameUI::gInstance(); end && end->IsShow) {
        ended = true;
        // A picture at a given frame keeps the end screen on until then.
        if (opt.stopAfterFrames < 0) break;
      }
    }
    for (int i = 0; i < 4; ++i) {
      CharacterInformation* c = q->players[i].Get();
      if (!c) continue;
      if (i == 0) {
        rec.playerDamage = c->damage;
        rec.playerDamageTaken = c->damageTaken;
      } else {
        rec.enemyDamage += c->damage;
      }
    }
    if (!ended && !stopNow) {
      // A picture of a match that never ended, for whoever looks into it.
      if (const char* dir = std::getenv("RAGBRAWL_TIMEOUT_SHOTS")) {
        app.StepFrame(dt, true);
        app.SaveScreenshot(std::string(dir) + "/timeout_" + std::to_string(match + 1) + ".png");
      }
      rec.endState = ordered_json::array();
      for (auto& p : q->players) {
        CharacterInformation* c = p.Get();
        if (!c) continue;
        Vec3 at = c->GetPlayerPosition();
        rec.endState.push_back({{"name", c->gameObject().name},
                                {"alive", c->isAlive},
                                {"y", std::round(at.y * 100) / 100},
                                {"z", std::round(at.z * 100) / 100},
                                {"health", c->characterHealth ? std::round(c->characterHealth->currentHealth) : 0},
                                {"frozen", c->freeze},
                                {"armed", c->characterFighting && c->characterFighting->hasWeapon()}});
      }
    }
    rec.missions = MissionManager::InGameMissionsJson();
    rec.trapHits = arena::TrapHits();
    rec.weapons = WeaponStats::Match();
    if (CharacterInformation* me = q->mainPlayer(); me && me->characterFighting) rec.punchHits = me->characterFighting->punchesLanded;
    rec.waves = q->wavesStarted();
    rec.revivals = q->revivalsDone();
    rec.points = q->currentPoint;
    rec.durationS = matchTime;
    rec.nanEvents += w.physics().nanEvents() - nanBase;
    nanBase = w.physics().nanEvents();
    if (takeFightShot) {  // the match ended before the picture was due: its end it is
      app.StepFrame(dt, true);
      if (!app.SaveScreenshot(opt.fightShot)) log::Error("Cannot save the picture of the fight to {}", opt.fightShot);
    }
    if (ended) {
      rec.result = q->lastResult == 1 ? "Win" : "Lose";
      AnswerEndScreen(app, q->lastResult == 1);
      rec.coinsEarned = endgame::LastCredited().coins + endgame::LastCredited().missionCoins;
      rec.expEarned = endgame::LastCredited().exp;
    }
    // Interrupted: the report holds the matches that finished (this one too, once its end
    // screen came up).
    if (Application::InterruptSignal()) {
      if (ended) records.push_back(rec);
      break;
    }
    simSeconds += matchTime;
    if (stopNow) {
      if (!opt.screenshot.empty() && !app.SaveScreenshot(opt.screenshot)) return 1;
      return 0;
    }
    pilot.Release();
    if (auto* end = EndGameUI::gInstance(); end && end->IsShow) end->HHide();
    q->DestroyGame();
    app.StepFrame(dt, false);
    records.push_back(rec);
    log::Info("match {}: {} after {:.1f} s, {} waves, {} points of {}", match + 1, rec.result, rec.durationS,
              rec.waves, rec.points, rec.targetPoint);
    if (opt.printSummary) {
      std::printf("Match %d at level %d: %s after %.0f s, %d wave%s, %d kill%s, %lld coins earned\n", match + 1,
                  rec.level, rec.result.c_str(), rec.durationS, rec.waves, rec.waves == 1 ? "" : "s", rec.playerKills,
                  rec.playerKills == 1 ? "" : "s", static_cast<long long>(rec.coinsEarned));
    }
  }

  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ordered_json report;
  report["sim_seconds"] = std::round(simSeconds * 1000.0) / 1000.0;
  report["wall_seconds"] = std::round(wall * 1000.0) / 1000.0;
  report["matches"] = ordered_json::array();
  report["coin"] = UserData::Coin();
  report["player_level"] = UserData::PlayerLevel();
  report["current_playing_level"] = UserData::CurrentPlayingLevel();
  for (const auto& r : records) report["matches"].push_back(ToJson(r));
  report["daily_missions"] = MissionManager::DailyMissionsJson();
  report["achievements"] = MissionManager::AchievementsJson();
  report["weapon_achievements"] = MissionManager::WeaponAchievementsJson();
  if (!WriteReport(report, opt.report)) return 1;
  return Application::ExitCode();
}

}  // namespace rb::sim
