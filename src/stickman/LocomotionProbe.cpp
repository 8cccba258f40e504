/*
 * Puts one stickman definition through scripted physics scenarios and judges each by measurement.
 * Every scenario builds its own Stage, so nothing carries over from one to the next. It usually
 * settles first, then drives the movement components directly and samples the body through the
 * callback of Steps. Readings go into the result's numbers, while pass is decided from the
 * unrounded values, mostly against limits scaled by the stickman's height. RunLocomotion fixes the
 * order of the results and ToJson flattens them for output.
 */
#include "stickman/LocomotionProbe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "match/GameLayers.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/Locomotion.h"
#include "stickman/StickmanTemplate.h"

namespace rb::probe {

namespace {

// All step counts below convert to time through this: 60 steps are one second, 30 are half a
// second.
constexpr float kDt = 1.0f / 60.0f;

// Used for reported numbers only; 1.23456 becomes 1.235.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// A small world: a long floor, optionally a wall, and one stickman standing at z = 0.
struct Stage {
  std::unique_ptr<World> world;
  CharacterInformation* info = nullptr;
  CharacterMovement* movement = nullptr;
  CharacterStep* step = nullptr;
  CharacterRotation* rotation = nullptr;
  float height = 1.8f;

  // Builds the scene, then places the stickman, looks up its parts, steps once, and only then
  // releases and respawns it. That first step is not part of any scenario's own count.
  Stage(const StickmanDef& def, Vec3 at = {}, bool wall = false) {
    world = std::make_unique<World>();
    gamelayers::Setup();
    GameObject& g = world->CreateObject("floor");
    g.tag = "Ground";
    g.transform().SetPosition({0, -0.5f, 0});
    // Centred at y = -0.5 and 1 high, so the walking surface lies at y = 0.
    g.AddComponent<BoxCollider>().size = {4, 1, 200};
    if (wall) {
      GameObject& wl = world->CreateObject("wall");
      wl.tag = "Ground";
      wl.transform().SetPosition({0, 3, -1.0f});
      // Centred at z = -1 and 0.5 deep, so the face towards the stickman is at z = -0.75.
      wl.AddComponent<BoxCollider>().size = {4, 6, 0.5f};
    }
    GameObject* s = nullptr;
    {
      BuildScope scope(*world);
      s = &BuildStickman(*world, def);
    }
    s->transform().SetPosition(at);
    s->SetLayerRecursively(gamelayers::kPlayer1);
    info = s->GetComponent<CharacterInformation>();
    movement = s->GetComponent<CharacterMovement>();
    step = s->GetComponent<CharacterStep>();
    rotation = s->GetComponent<CharacterRotation>();
    height = def.height;
    world->Step(kDt);
    info->DeFreeze();
    info->characterHealth->Respawn();
  }
  // The callback runs before step i, so what it commands acts in that step, and what it reads is
  // the state after i steps.
  void Steps(int n, const std::function<void(int)>& each = nullptr) {
    for (int i = 0; i < n; ++i) {
      if (each) each(i);
      world->Step(kDt);
    }
  }
  float Head() const { return info->headTransform->position().y; }
  // Distances along the screen are z values; running right makes this smaller.
  float Hip() const { return info->GetPlayerPosition().z; }
  float HipSpeedZ() const { return info->mainRig->velocity().z; }
  // Which way the hip faces along the screen: +1 towards +z.
  float Facing() const { return rotation->hip->transform().forward().z; }
  // Standing means upright over the feet, not merely alive.
  bool Upright() const { return Head() > 0.85f * info->standingHeadHeight; }
};

ScenarioResult Stand(const StickmanDef& def) {
  Stage s(def);
  float standing = s.info->standingHeadHeight;
  s.Steps(60);  // settle
  float z0 = s.Hip();
  float minHead = 1e9f, maxDrift = 0, jitter = 0;
  // Shaking: how far the body's joints stray from their own average over the surrounding
  // tenth of a second, after it has settled (a calm stance sways slowly, it does not buzz;
  // a pixel at 720 p is about 0.016 units).
  std::vector<Transform*> points;
  for (Rigidbody* rb : s.info->rigidbodies) points.push_back(&rb->transform());
  std::vector<std::vector<Vec3>> track(points.size());
  // Ten seconds of standing, with every joint's position recorded for the shake measurement below.
  s.Steps(600, [&](int) {
    Vec3 h = s.info->headTransform->position();
    minHead = std::min(minHead, h.y);
    maxDrift = std::max(maxDrift, std::fabs(s.Hip() - z0));
    for (size_t i = 0; i < points.size(); ++i) track[i].push_back(points[i]->position());
  });
  double shake = 0;
  int shakeSamples = 0;
  // Three samples either side plus the middle one give a window of 7, about 0.117 s.
  const int half = 3;
  for (size_t b = 0; b < track.size(); ++b) {
    const auto& tr = track[b];
    // Leaves out the first 3 s of the recording, and stops where the window would run past its
    // end: with 600 samples, k goes from 183 to 596.
    for (size_t k = 180 + half; k + half < tr.size(); ++k) {
      Vec3 avg;
      for (int d = -half; d <= half; ++d) avg += tr[k + d];
      avg /= static_cast<float>(2 * half + 1);
      shake += (tr[k] - avg).SqrLength();
      ++shakeSamples;
    }
  }
  // Root mean square over all joints and samples together; a body without any samples gives 0
  // instead of a division by zero.
  shake = shakeSamples ? std::sqrt(shake / shakeSamples) : 0;
  jitter = static_cast<float>(shake);
  ScenarioResult r{"stand", {}, false};
  r.numbers["standing_head"] = Round3(standing);
  r.numbers["min_head"] = Round3(minHead);
  r.numbers["min_head_fraction"] = Round3(minHead / standing);
  r.numbers["drift_h"] = Round3(maxDrift / s.height);
  r.numbers["shake"] = Round3(jitter);
  // For a height of 1.8 the hip may drift less than 0.18 units, and the shake limit of 0.004 is
  // about a quarter of a pixel.
  r.pass = minHead >= 0.85f * standing && maxDrift < 0.1f * s.height && jitter < 0.004f;
  return r;
}

ScenarioResult Run(const StickmanDef& def) {
  Stage s(def);
  s.Steps(60);
  float z0 = s.Hip();
  float speedAt05 = 0, maxSpeed = 0;
  // Remembered so that leg reversals made while settling are not credited to the run.
  int reversals0 = s.step->reversals();
  const int runSteps = 180;
  float zAtHalf = 0;
  s.Steps(runSteps, [&](int i) {
    s.step->PlayRunAnimation();
    s.movement->Move(-1);  // towards screen right
    if (i == 30) zAtHalf = s.Hip();
    if (i > 30) maxSpeed = std::max(maxSpeed, -s.HipSpeedZ());
  });
  (void)zAtHalf;
  // Average speed over the half second after the first half second.
  float zStart = s.Hip();
  speedAt05 = 0;
  s.Steps(30, [&](int) {
    s.step->PlayRunAnimation();
    s.movement->Move(-1);
  });
  // Averaged over the 30 steps that follow the 180 steps of running. Running right lowers z, hence
  // start minus end: 1.8 units covered in 0.5 s is 3.6 units/s, or 2 heights per second at a
  // height of 1.8.
  speedAt05 = (zStart - s.Hip()) / 0.5f;
  int reversals = s.step->reversals() - reversals0;
  // Taken before the run is stopped, since the coasting afterwards could change the answer.
  bool uprightRun = s.Upright();
  s.step->StopRunAnimation();
  // Stays -1 if the hip never slows down within the 90 steps, which fails the check below.
  float stopTime = -1;
  s.Steps(90, [&](int i) {
    // Only the first slow moment counts; at a height of 1.8 the limit is 0.54 units/s.
    if (stopTime < 0 && std::fabs(s.HipSpeedZ()) < 0.3f * s.height) stopTime = i * kDt;
  });
  // 210 steps, or 3.5 s, so the required 2 reversals per second come to about 7 in all.
  float seconds = (runSteps + 30) * kDt;
  ScenarioResult r{"run", {}, false};
  r.numbers["speed_h_per_s"] = Round3(speedAt05 / s.height);
  r.numbers["reversals_per_s"] = Round3(reversals / seconds);
  r.numbers["stop_time_s"] = Round3(stopTime);
  // Includes the distance covered while stopping, as it is read after the last 90 steps.
  r.numbers["distance_h"] = Round3((z0 - s.Hip()) / s.height);
  r.numbers["upright_while_running"] = uprightRun;
  r.numbers["faces_right"] = s.Facing() < 0;
  r.pass = speedAt05 >= 2.0f * s.height && reversals / seconds >= 2.0f && stopTime >= 0 && stopTime <= 0.5f &&
           uprightRun && s.Facing() < 0;
  return r;
}

ScenarioResult Jump(const StickmanDef& def) {
  Stage s(def);
  s.Steps(60);
  float standHead = s.Head();
  // The jump is called directly here, so the timers that steer::Jump would reset before it are set
  // by hand.
  s.info->sinceJumped = 0;
  s.info->sinceGrounded = 1;
  s.movement->Jump(false, false);
  float peak = standHead;
  // 2.5 s covers the flight, and the upright check that follows shows whether the landing held.
  s.Steps(150, [&](int) { peak = std::max(peak, s.Head()); });
  ScenarioResult r{"jump", {}, false};
  // Cannot be negative, because the peak starts at the standing head height.
  float rise = peak - standHead;
  r.numbers["rise_h"] = Round3(rise / s.height);
  r.numbers["stands_after"] = s.Upright();
  r.pass = rise >= 0.6f * s.height && s.Upright();
  return r;
}

// Time to be upright again after something knocked the stickman down.
ScenarioResult Recover(const StickmanDef& def, const char* name, bool push) {
  Stage s(def, push ? Vec3() : Vec3(0, 3 * 1.8f, 0));
  float flat = 1e9f;
  if (push) {
    // A blow at chest height that throws it over: the body goes slack for a moment, as a
    // stunned fighter would, and falls flat.
    s.Steps(60);
    for (Rigidbody* rb : s.info->rigidbodies) {
      float up = rb->transform().position().y;
      // The speed grows with the part's height, 12 at 1.8 but 6 at 0.9, so the body topples about
      // its feet instead of sliding off as a whole.
      rb->AddForce(Vec3(0, 0, 12.0f * up / 1.8f), ForceMode::VelocityChange);
    }
    s.info->isFallen = -1.0f;
  }
  // Wait until it is down (or has landed), then time the recovery.
  int downAt = -1, upAt = -1;
  s.Steps(360, [&](int i) {
    flat = std::min(flat, s.Head());
    // A dropped stickman may land without its head going low, so touching ground also counts as
    // down for it, though not in the first six steps.
    bool down = s.Head() < 0.5f * s.info->standingHeadHeight || (!push && s.info->isGrounded && i > 5);
    if (downAt < 0 && down) downAt = i;
    // Needs a later step than the one that counted as down, and ground contact, so being upright
    // in the air is not a recovery.
    if (downAt >= 0 && upAt < 0 && i > downAt && s.Upright() && s.info->isGrounded) upAt = i;
  });
  ScenarioResult r{name, {}, false};
  r.numbers["lowest_head"] = Round3(flat);
  r.numbers["knocked_down"] = downAt >= 0;
  // Down at step 40 and up at step 100 gives 1 s; -1 means one of the two never happened.
  float t = (downAt >= 0 && upAt >= 0) ? (upAt - downAt) * kDt : -1.0f;
  r.numbers["stand_again_s"] = Round3(t);
  r.numbers["upright_at_end"] = s.Upright();
  // Upright is asked again at the end, so standing up and falling over once more fails.
  r.pass = downAt >= 0 && t >= 0 && t <= 2.0f && s.Upright();
  return r;
}

ScenarioResult Turn(const StickmanDef& def) {
  Stage s(def);
  s.Steps(60);
  bool before = s.Facing() > 0;  // starts facing +z
  // Looking right means facing -z, the opposite of the starting direction.
  s.rotation->lookingRight = true;
  float turned = -1;
  s.Steps(60, [&](int i) {
    // A forward z below -0.7 means the hip has come within about 45 degrees of the new direction.
    if (turned < 0 && s.Facing() < -0.7f) turned = i * kDt;
  });
  ScenarioResult r{"turn", {}, false};
  r.numbers["faced_left_first"] = before;
  r.numbers["turn_time_s"] = Round3(turned);
  r.numbers["upright_after"] = s.Upright();
  r.pass = before && turned >= 0 && turned <= 0.3f && s.Upright();
  return r;
}

ScenarioResult WallJump(const StickmanDef& def) {
  // Against a wall on its right (at z = -1): run into it, then jump away.
  Stage s(def, {0, 0, -0.35f}, true);
  // The start at z = -0.35 leaves 0.4 units to the wall's face.
  s.Steps(30);
  s.Steps(40, [&](int) {
    s.step->PlayRunAnimation();
    s.movement->Move(-1);
  });
  s.step->StopRunAnimation();
  bool touched = s.info->sinceWall < 0.3f;
  // Copied before the jump, because afterwards the field itself is read to report whether it was
  // cleared.
  Vec3 normal = s.info->wallNormal;
  float z0 = s.Hip();
  float standHead = s.Head();
  s.info->sinceJumped = 0;
  s.info->sinceGrounded = 1;
  s.movement->Jump(false, false);
  float peak = standHead;
  s.Steps(40, [&](int) { peak = std::max(peak, s.Head()); });
  ScenarioResult r{"wall_jump", {}, false};
  r.numbers["touched_wall"] = touched;
  r.numbers["wall_normal_z"] = Round3(normal.z);
  r.numbers["away_from_wall_h"] = Round3((s.Hip() - z0) / s.height);
  r.numbers["rise_h"] = Round3((peak - standHead) / s.height);
  r.numbers["normal_cleared"] = s.info->wallNormal.SqrLength() == 0;
  // The normal must point to +z, away from the wall, and the hip must have moved that way too;
  // normal_cleared is reported without affecting the result.
  r.pass = touched && normal.z > 0.5f && s.Hip() - z0 > 0.1f * s.height && peak > standHead;
  return r;
}

ScenarioResult Platform(const StickmanDef& def) {
  Stage s(def, {0, 1.0f, 0});
  GameObject& p = s.world->CreateObject("platform");
  p.tag = "Ground";
  p.transform().SetPosition({0, 0.75f, 0});
  // Its top is at 0.75 + 0.25 = 1, exactly the height at which the stickman was placed.
  p.AddComponent<BoxCollider>().size = {4, 0.5f, 4};
  auto& rb = p.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  s.Steps(90);
  // Slip is measured against this settled offset, so standing off centre costs nothing.
  float offset0 = s.Hip() - p.transform().position().z;
  float maxOff = 0;
  s.Steps(240, [&](int i) {
    // The direction flips every 60 steps: four legs of 1.5 units, ending where the platform began.
    float v = (i / 60) % 2 == 0 ? 1.5f : -1.5f;  // back and forth at 1.5 units/s
    rb.MovePosition(rb.position() + Vec3(0, 0, v * kDt));
    maxOff = std::max(maxOff, std::fabs(s.Hip() - p.transform().position().z - offset0));
  });
  ScenarioResult r{"moving_platform", {}, false};
  r.numbers["max_slip_h"] = Round3(maxOff / s.height);
  r.numbers["upright_at_end"] = s.Upright();
  r.numbers["on_platform"] = s.info->touchingRigidbody.Get() == &rb;
  r.pass = maxOff < 0.6f * s.height && s.Upright();
  return r;
}

}  // namespace

std::vector<ScenarioResult> RunLocomotion(const StickmanDef& def) {
  std::vector<ScenarioResult> out;
  out.push_back(Stand(def));
  out.push_back(Run(def));
  out.push_back(Jump(def));
  out.push_back(Recover(def, "knockdown", true));
  out.push_back(Recover(def, "fall", false));
  out.push_back(Turn(def));
  out.push_back(WallJump(def));
  out.push_back(Platform(def));
  return out;
}

nlohmann::ordered_json ToJson(const std::vector<ScenarioResult>& results) {
  nlohmann::ordered_json arr = nlohmann::ordered_json::array();
  for (const auto& r : results) {
    nlohmann::ordered_json j;
    j["name"] = r.name;
    // Copied to the top level beside the name; pass is written last, so a number under that key
    // would be replaced.
    for (auto it = r.numbers.begin(); it != r.numbers.end(); ++it) j[it.key()] = it.value();
    j["pass"] = r.pass;
    arr.push_back(j);
  }
  return arr;
}

}  // namespace rb::probe
