#include "diagnostics/MatchSimulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/Map.h"
#include "arena/TrapHits.h"
#include "core/Log.h"
#include "core/Random.h"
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
#include "ui/MatchScreens.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponSpawnController.h"
#include "weapons/WeaponStats.h"

namespace rb::sim {

namespace {

using nlohmann::ordered_json;

constexpr int kAutopilotSource = 77;  // the autopilot's finger on the controls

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

// Drives the player's stickman with the named controls.
class Autopilot {
 public:
  Autopilot(Input& in, uint64_t seed) : in_(in), rnd_(seed ^ 0xA5A5F00Dull) {
    left_ = in.Find(controls::kLeft);
    right_ = in.Find(controls::kRight);
    jump_ = in.Find(controls::kJump);
    attack_ = in.Find(controls::kAttack);
    throw_ = in.Find(controls::kThrow);
    for (int i = 0; i < 3; ++i) powerUp_[i] = in.Find(controls::kPowerUp[i]);
  }

  void Release() {
    for (ControlId c : {left_, right_, jump_, attack_, throw_, powerUp_[0], powerUp_[1], powerUp_[2]}) {
      in_.Release(c, kAutopilotSource);
    }
    holdAttack_ = false;
  }

  void Think(QuickModeController& q, float dt) {
    CharacterInformation* me = q.mainPlayer();
    InputController* ic = InputController::gInstance();
    // Taps from the last frame end now.
    in_.Release(jump_, kAutopilotSource);
    in_.Release(throw_, kAutopilotSource);
    for (ControlId c : powerUp_) in_.Release(c, kAutopilotSource);
    if (!me || !me->isAlive || !ic || !ic->canControl) {
      Release();
      return;
    }
    CharacterInformation* target = nullptr;
    float best = 1e9f;
    Vec3 mine = me->GetPlayerPosition();
    for (CharacterInformation* e : q.enemies()) {
      if (!e || !e->isAlive) continue;
      float d = Vec3::Distance(mine, e->GetPlayerPosition());
      if (d < best) {
        best = d;
        target = e;
      }
    }
    think_ -= dt;
    if (!target) {
      Release();
      return;
    }
    Vec3 to = target->GetPlayerPosition() - mine;
    bool armed = me->characterFighting && me->characterFighting->hasWeapon();
    // Unarmed, a free weapon not far off is worth the detour, as a player would see it.
    Vec3 goal = to;
    float keep = armed ? 3.5f : 0.5f;
    if (!armed) {
      if (WeaponBase* w = NearestFreeWeapon(mine)) {
        Vec3 tw = w->transform().position() - mine;
        if (std::fabs(tw.z) < 10 && tw.y < 1.2f && std::fabs(tw.z) < std::fabs(to.z) + 4) {
          goal = tw;
          keep = 0.2f;
        }
      }
    }
    // Run towards the goal until close enough.
    float want = 0;
    if (std::fabs(goal.z) > keep) want = goal.z > 0 ? 1.0f : -1.0f;
    else if (armed && std::fabs(to.z) < 1.5f) want = to.z > 0 ? -1.0f : 1.0f;
    // Under a ledge with the goal up on it: out from under it first, as a player would,
    // rather than jumping into its underside (which flips a stickman over).
    const bool goalAbove = goal.y > 1.2f;
    if (goalAbove && me->isGrounded && dodge_ == 0 && Roofed(*me, 0)) {
      for (float off : {1.2f, 2.4f, 3.6f}) {
        const float toward = goal.z >= 0 ? 1.0f : -1.0f;
        if (!Roofed(*me, toward * off)) { dodge_ = toward; break; }
        if (!Roofed(*me, -toward * off)) { dodge_ = -toward; break; }
      }
      dodgeClock_ = 1.2f;
    }
    if (dodge_ != 0) {
      dodgeClock_ -= dt;
      if (dodgeClock_ <= 0 || !goalAbove || !Roofed(*me, 0)) dodge_ = 0;
      else want = dodge_;
    }
    Hold(left_, want > 0);
    Hold(right_, want < 0);
    // Stuck against something while running: jump over it.
    if (want != 0 && me->mainRig && std::fabs(me->mainRig->velocity().z) < 0.4f) stuck_ += dt;
    else stuck_ = 0;
    if (think_ <= 0) {
      think_ = rnd_.Range(0.25f, 0.6f);
      bool walled = me->sinceWall < 0.2f || stuck_ > 0.3f;
      bool roofed = Roofed(*me, 0);
      if (((goalAbove && !roofed) || walled || rnd_.Chance(0.12f)) && me->isGrounded) in_.Press(jump_, kAutopilotSource);
      if (stuck_ > 0.3f) stuck_ = 0;
    }
    // Attack: hold for a while with a weapon, tap when close unarmed.
    bool close = std::fabs(to.z) < 0.8f && std::fabs(to.y) < 1.0f;
    bool wantAttack = armed ? best < 9 : close;
    attackClock_ -= dt;
    if (wantAttack && attackClock_ <= 0) {
      if (holdAttack_) {
        in_.Release(attack_, kAutopilotSource);
        holdAttack_ = false;
        attackClock_ = armed ? 0.05f : rnd_.Range(0.12f, 0.25f);
      } else {
        in_.Press(attack_, kAutopilotSource);
        holdAttack_ = true;
        attackClock_ = armed ? rnd_.Range(0.3f, 0.8f) : 0.05f;
      }
    } else if (!wantAttack && holdAttack_) {
      in_.Release(attack_, kAutopilotSource);
      holdAttack_ = false;
    }
    // An empty weapon is thrown at the target.
    if (armed && me->characterFighting->GetWeaponCurrentAmmo() <= 0) in_.Press(throw_, kAutopilotSource);
    UsePowerUps(q, *me, mine, dt);
  }

 private:
  static WeaponBase* NearestFreeWeapon(const Vec3& from) {
    WeaponSpawnController* ws = WeaponSpawnController::gInstance();
    if (!ws) return nullptr;
    std::vector<WeaponBase*> list;
    ws->GetCanPickupWeaponList(list);
    WeaponBase* best = nullptr;
    float bestD = 1e9f;
    for (WeaponBase* w : list) {
      if (!w || w->shooter) continue;
      float d = Vec3::Distance(w->transform().position(), from);
      if (d < bestD) {
        bestD = d;
        best = w;
      }
    }
    return best;
  }
  // The power-ups as a player would spend them, each at most every eight seconds while it
  // has charges: heal when badly hurt, the shield when hurt with an enemy close, the freeze
  // when two enemies are close at once.
  void UsePowerUps(QuickModeController& q, CharacterInformation& me, const Vec3& mine, float dt) {
    powerUpClock_ -= dt;
    if (powerUpClock_ > 0 || !me.characterHealth) return;
    GameManager* gm = GameManager::gInstance();
    if (!gm) return;
    const float health = me.characterHealth->maxHealth > 0
                             ? me.characterHealth->currentHealth / me.characterHealth->maxHealth
                             : 1.0f;
    int close = 0;
    for (CharacterInformation* e : q.enemies()) {
      if (e && e->isAlive && Vec3::Distance(mine, e->GetPlayerPosition()) < 4.0f) ++close;
    }
    for (int i = 0; i < 3; ++i) {
      PowerUpData* p = gm->GetPowerUpData(i);
      if (!p || p->Amount() <= 0) continue;
      const bool want = (p->type == PowerUpType::Heal && health < 0.35f) ||
                        (p->type == PowerUpType::Immortal && health < 0.6f && close > 0) ||
                        (p->type == PowerUpType::Freeze && close >= 2);
      if (!want) continue;
      in_.Press(powerUp_[i], kAutopilotSource);
      powerUpClock_ = 8.0f;
      return;
    }
  }
  // Something solid within a jump's height above the head, `dz` along the floor from it.
  static bool Roofed(CharacterInformation& me, float dz) {
    if (!me.headTransform) return false;
    Vec3 from = me.headTransform->position() + Vec3(0, 0.35f, dz);
    RaycastHit hit;
    return me.world().physics().Raycast(from, Vec3::Up(), hit, 2.2f, LayerMask::Everything(), TriggerQuery::Ignore) &&
           hit.collider && hit.collider->gameObject().CompareTag("Ground");
  }
  void Hold(ControlId c, bool down) {
    if (down) in_.Press(c, kAutopilotSource);
    else in_.Release(c, kAutopilotSource);
  }
  Input& in_;
  Random rnd_;
  ControlId left_, right_, jump_, attack_, throw_, powerUp_[3];
  float think_ = 0, attackClock_ = 0, stuck_ = 0, dodge_ = 0, dodgeClock_ = 0, powerUpClock_ = 0;
  bool holdAttack_ = false;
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
  for (auto& r : q.players) {
    CharacterInformation* c = r.Get();
    if (!c) continue;
    if (c->characterHealth) m.maxSecondsOutOfView = std::max(m.maxSecondsOutOfView, double{c->characterHealth->secondsOutOfView});
    for (Rigidbody* rb : c->rigidbodies) {
      if (!rb) continue;
      Vec3 p = rb->transform().position();
      if (!p.IsFinite() || !rb->velocity().IsFinite()) ++m.nanEvents;
      if (std::fabs(p.x) > 0.01f) ++m.planeViolations;
    }
    if (c->characterFighting) {
      if (WeaponBase* w = c->characterFighting->equippingWeapon.Get()) {
        if (std::fabs(w->transform().position().x) > 0.01f) ++m.planeViolations;
      }
    }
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
      // Long enough for the screen's entrance to have finished.
      const bool heldLongEnough = heldFrames >= 45;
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
      // The autopilot takes the video bonus after a win.
      if (auto* end = EndGameUI::gInstance(); end && q->lastResult == 1) end->ClickWatchVideo();
      rec.coinsEarned = endgame::LastCredited().coins;
      rec.expEarned = endgame::LastCredited().exp;
    }
    // Interrupted: the report holds the matches that finished.
    if (Application::InterruptSignal()) break;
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
  if (!opt.report.empty()) {
    std::ofstream out(opt.report);
    if (!out) {
      log::Error("Cannot write the report to {}", opt.report);
      return 1;
    }
    out << report.dump(2) << "\n";
  }
  return Application::ExitCode();
}

}  // namespace rb::sim
