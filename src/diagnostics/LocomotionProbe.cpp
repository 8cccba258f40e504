#include "diagnostics/LocomotionProbe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/SpriteShapes.h"
#include "engine/scene/World.h"
#include "fight/GameLayers.h"
#include "stickman/AIController.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/Locomotion.h"
#include "stickman/StickmanTemplate.h"

namespace rb::probe {

namespace {

constexpr float kDt = 1.0f / 60.0f;

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// A small world: a long floor, optionally a wall, and one stickman standing at z = 0.
struct Stage {
  std::unique_ptr<World> world;
  CharacterInformation* info = nullptr;
  CharacterMovement* movement = nullptr;
  CharacterStep* step = nullptr;
  CharacterRotation* rotation = nullptr;
  float height = 1.8f;

  Stage(const StickmanDef& def, Vec3 at = {}, bool wall = false) {
    world = std::make_unique<World>();
    gamelayers::Setup();
    GameObject& g = world->CreateObject("floor");
    g.tag = "Ground";
    g.transform().SetPosition({0, -0.5f, 0});
    g.AddComponent<BoxCollider>().size = {4, 1, 200};
    if (wall) {
      GameObject& wl = world->CreateObject("wall");
      wl.tag = "Ground";
      wl.transform().SetPosition({0, 3, -1.0f});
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
    // It fights with the player's numbers (the profile's upgrades), as in a match.
    if (info->characterParameter) info->characterParameter->isPlayer = true;
    standingHip = info->mainRig->position().y - at.y;
    // The probe drives the stickman itself.
    if (auto* ai = s->GetComponent<AIController>()) ai->SetEnabled(false);
    floorY = 0;
    movement = s->GetComponent<CharacterMovement>();
    step = s->GetComponent<CharacterStep>();
    rotation = s->GetComponent<CharacterRotation>();
    height = def.height;
    world->Step(kDt);
    info->Unfreeze();
    info->characterHealth->Respawn();
  }
  void Steps(int n, const std::function<void(int)>& each = nullptr) {
    for (int i = 0; i < n; ++i) {
      if (each) each(i);
      world->Step(kDt);
    }
  }
  float Head() const { return info->headTransform->position().y; }
  float Hip() const { return info->GetPlayerPosition().z; }
  float HipSpeedZ() const { return info->mainRig->velocity().z; }
  // Which way the hip faces along the screen: +1 towards +z.
  float Facing() const { return rotation->hip->transform().forward().z; }
  // Standing means upright over straight legs: the head up and the hip at its standing
  // height (kneeling or sitting with the head held up is not standing).
  bool Upright() const {
    return Head() > 0.85f * info->standingHeadHeight && HipHeight() > 0.85f * standingHip;
  }
  float HipHeight() const { return info->mainRig->position().y - floorY; }
  float standingHip = 1.0f;
  float floorY = 0;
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
  s.Steps(600, [&](int) {
    Vec3 h = s.info->headTransform->position();
    minHead = std::min(minHead, h.y);
    maxDrift = std::max(maxDrift, std::fabs(s.Hip() - z0));
    for (size_t i = 0; i < points.size(); ++i) track[i].push_back(points[i]->position());
  });
  double shake = 0;
  int shakeSamples = 0;
  const int half = 3;
  for (size_t b = 0; b < track.size(); ++b) {
    const auto& tr = track[b];
    for (size_t k = 180 + half; k + half < tr.size(); ++k) {
      Vec3 avg;
      for (int d = -half; d <= half; ++d) avg += tr[k + d];
      avg /= static_cast<float>(2 * half + 1);
      shake += (tr[k] - avg).SqrLength();
      ++shakeSamples;
    }
  }
  shake = shakeSamples ? std::sqrt(shake / shakeSamples) : 0;
  jitter = static_cast<float>(shake);
  // Two arms, not one line: the hands hang apart, one forwards and one back.
  float handsApart = 0;
  if (const CharacterStep* step = s.info->GetComponent<CharacterStep>(); step && step->leftHand && step->rightHand) {
    handsApart = std::fabs(step->leftHand->position().z - step->rightHand->position().z);
  }
  ScenarioResult r{"stand", {}, false};
  r.numbers["standing_head"] = Round3(standing);
  r.numbers["hands_apart_h"] = Round3(handsApart / s.height);
  r.numbers["min_head"] = Round3(minHead);
  r.numbers["min_head_fraction"] = Round3(minHead / standing);
  r.numbers["drift_h"] = Round3(maxDrift / s.height);
  r.numbers["shake"] = Round3(jitter);
  r.pass = minHead >= 0.85f * standing && maxDrift < 0.1f * s.height && jitter < 0.004f && handsApart >= 0.1f * s.height;
  return r;
}

// One run to the right for `runSteps` steps, then half a second more at full speed, then
// the stick let go.
struct RunLeg {
  float speed = 0;  // over the last half second
  float reversalsPerS = 0;
  float stopTime = -1;  // seconds until the hip is nearly still
  float distance = 0;
  bool upright = false, facesRight = false;
};

RunLeg RunOnce(const StickmanDef& def, int runSteps) {
  Stage s(def);
  s.Steps(60);
  float z0 = s.Hip();
  int reversals0 = s.step->reversals();
  auto run = [&](int) {
    s.step->PlayRunAnimation();
    s.movement->Move(-1);  // towards screen right
  };
  RunLeg leg;
  s.Steps(runSteps, run);
  float zStart = s.Hip();
  s.Steps(30, run);
  leg.speed = (zStart - s.Hip()) / 0.5f;
  leg.reversalsPerS = (s.step->reversals() - reversals0) / ((runSteps + 30) * kDt);
  leg.upright = s.Upright();
  s.step->StopRunAnimation();
  s.Steps(90, [&](int i) {
    if (leg.stopTime < 0 && std::fabs(s.HipSpeedZ()) < 0.3f * s.height) leg.stopTime = i * kDt;
  });
  leg.distance = z0 - s.Hip();
  leg.facesRight = s.Facing() < 0;
  return leg;
}

// Seconds from the first step of a run the way it faces until it covers 2 H/s (measured
// over a tenth of a second); turning round first is the turn scenario's business. Reported
// beside the run's figures (about 0.55 s with today's tuning, against half a second wanted).
float UpToSpeed(const StickmanDef& def) {
  Stage s(def);
  s.Steps(60);
  const float ahead = s.Facing() < 0 ? -1.0f : 1.0f;  // Move's sign for the way it faces
  float recent[7];
  for (float& z : recent) z = s.Hip();
  float reached = -1;
  s.Steps(90, [&](int i) {
    s.step->PlayRunAnimation();
    s.movement->Move(ahead);
    recent[i % 7] = s.Hip();
    const float over = std::fabs(recent[i % 7] - recent[(i + 1) % 7]) / (6 * kDt);
    if (reached < 0 && i >= 6 && over >= 2.0f * s.height) reached = (i + 1) * kDt;
  });
  return reached < 0 ? 9.0f : reached;
}

ScenarioResult Run(const StickmanDef& def) {
  // Stopping depends on which foot is down when the stick is let go: three runs of
  // different lengths, the typical and the slowest stop count.
  const StickmanDef* d = &def;
  RunLeg legs[3] = {RunOnce(*d, 150), RunOnce(*d, 180), RunOnce(*d, 213)};
  const float height = def.height;
  float meanStop = 0, maxStop = 0;
  const float upToSpeed = UpToSpeed(def);
  bool allStopped = true, upright = true, facesRight = true;
  for (const RunLeg& l : legs) {
    allStopped = allStopped && l.stopTime >= 0;
    meanStop += (l.stopTime < 0 ? 1.5f : l.stopTime) / 3;
    maxStop = std::max(maxStop, l.stopTime < 0 ? 1.5f : l.stopTime);
    upright = upright && l.upright;
    facesRight = facesRight && l.facesRight;
  }
  const RunLeg& main = legs[1];
  ScenarioResult r{"run", {}, false};
  r.numbers["speed_h_per_s"] = Round3(main.speed / height);
  r.numbers["reversals_per_s"] = Round3(main.reversalsPerS);
  r.numbers["up_to_speed_s"] = Round3(upToSpeed);
  r.numbers["stop_time_s"] = Round3(meanStop);
  r.numbers["slowest_stop_s"] = Round3(maxStop);
  r.numbers["distance_h"] = Round3(main.distance / height);
  r.numbers["upright_while_running"] = upright;
  r.numbers["faces_right"] = facesRight;
  r.pass = main.speed >= 2.0f * height && main.reversalsPerS >= 2.0f && allStopped &&
           maxStop <= 0.5f && upright && facesRight;
  return r;
}

ScenarioResult Jump(const StickmanDef& def) {
  Stage s(def);
  s.Steps(60);
  float standHead = s.Head();
  s.info->sinceJumped = 0;
  s.info->sinceGrounded = 1;
  s.movement->Jump(false, false);
  float peak = standHead;
  s.Steps(150, [&](int) { peak = std::max(peak, s.Head()); });
  ScenarioResult r{"jump", {}, false};
  float rise = peak - standHead;
  r.numbers["rise_h"] = Round3(rise / s.height);
  r.numbers["stands_after"] = s.Upright();
  r.pass = rise >= 0.6f * s.height && s.Upright();
  return r;
}

// Time to be upright again after something knocked the stickman down.
// `push`: the speed a blow gives the head (the body's other parts in proportion to their
// height, so it topples), along +z or -z; 0 drops the stickman from three heights up.
ScenarioResult Recover(const StickmanDef& def, const char* name, float push) {
  Stage s(def, push != 0 ? Vec3() : Vec3(0, 3 * def.height, 0));
  float flat = 1e9f;
  if (push != 0) {
    // A blow that throws it over: the body goes slack for a moment, as a stunned fighter
    // would, and falls flat.
    s.Steps(60);
    for (Rigidbody* rb : s.info->rigidbodies) {
      float up = rb->transform().position().y;
      rb->AddForce(Vec3(0, 0, push * up / def.height), ForceMode::VelocityChange);
    }
    s.info->isFallen = -1.0f;
  }
  // Wait until it is down (or has landed), then time the recovery.
  int downAt = -1, upAt = -1;
  s.Steps(360, [&](int i) {
    flat = std::min(flat, s.Head());
    bool down = s.Head() < 0.5f * s.info->standingHeadHeight || (push == 0 && s.info->isGrounded && i > 5);
    if (downAt < 0 && down) downAt = i;
    if (downAt >= 0 && upAt < 0 && i > downAt && s.Upright() && s.info->isGrounded) upAt = i;
  });
  ScenarioResult r{name, {}, false};
  r.numbers["lowest_head"] = Round3(flat);
  r.numbers["knocked_down"] = downAt >= 0;
  float t = (downAt >= 0 && upAt >= 0) ? (upAt - downAt) * kDt : -1.0f;
  r.numbers["stand_again_s"] = Round3(t);
  r.numbers["upright_at_end"] = s.Upright();
  r.pass = downAt >= 0 && t >= 0 && t <= 2.0f && s.Upright();
  return r;
}

// Two stickmen face to face at arm's length; the first punches, the other stands still.
struct Duel {
  Stage s;
  CharacterInformation* foe = nullptr;
  int thrown = 0;

  explicit Duel(const StickmanDef& def) : s(def) {
    GameObject* other = nullptr;
    {
      BuildScope scope(*s.world);
      other = &BuildStickman(*s.world, def);
    }
    other->transform().SetPosition({0, 0, -0.62f});
    other->SetLayerRecursively(gamelayers::kPlayer1 + 1);
    if (auto* ai = other->GetComponent<AIController>()) ai->SetEnabled(false);
    foe = other->GetComponent<CharacterInformation>();
    // Both fight with the same numbers (the profile's), so the duel measures the bodies.
    if (foe->characterParameter) foe->characterParameter->isPlayer = true;
    s.Steps(1);
    foe->Unfreeze();
    foe->characterHealth->Respawn();
    foe->SetColor(Color::Rgb255(230, 70, 60));
    s.rotation->lookingRight = true;
    other->GetComponent<CharacterRotation>()->lookingRight = false;
  }
  // One step; the first stickman aims at the other's chest and punches when it can.
  void Step(bool punch) {
    if (punch && foe->isAlive) {
      s.info->aimHelper->TargetAim(foe->mainRig->position() + Vec3(0, 0.3f, 0));
      float before = s.info->characterFighting->sincePunch;
      s.info->characterFighting->Attack(true);
      if (s.info->characterFighting->sincePunch < before) ++thrown;
    }
    s.world->Step(kDt);
  }
};

// Punching an opponent who stands still at arm's length: how many of the punches thrown
// land (the hit must be fast enough to count).
ScenarioResult Punch(const StickmanDef& def) {
  Duel d(def);
  for (int i = 0; i < 60; ++i) d.Step(false);
  float dealt0 = d.s.info->damage;
  float handSpeed = 0;
  for (int i = 0; i < 300; ++i) {
    d.Step(true);
    for (Rigidbody* h : {d.s.info->characterFighting->leftHand, d.s.info->characterFighting->rightHand}) {
      if (h) handSpeed = std::max(handSpeed, h->velocity().Length());
    }
  }
  float dealt = d.s.info->damage - dealt0;
  int landed = static_cast<int>(std::lround(dealt / std::max(1, d.s.info->characterParameter->GetPunchDamage())));
  ScenarioResult r{"punch", {}, false};
  r.numbers["thrown"] = d.thrown;
  r.numbers["landed"] = landed;
  r.numbers["damage_per_s"] = Round3(dealt / 5.0f);
  r.numbers["fastest_hand"] = Round3(handSpeed);
  r.numbers["puncher_upright"] = d.s.Upright();
  r.pass = d.thrown > 0 && landed * 2 >= d.thrown && d.s.Upright();
  return r;
}

ScenarioResult Turn(const StickmanDef& def) {
  Stage s(def);
  s.Steps(60);
  bool before = s.Facing() > 0;  // starts facing +z
  s.rotation->lookingRight = true;
  float turned = -1;
  s.Steps(60, [&](int i) {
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
  s.Steps(30);
  s.Steps(40, [&](int) {
    s.step->PlayRunAnimation();
    s.movement->Move(-1);
  });
  s.step->StopRunAnimation();
  bool touched = s.info->sinceWall < 0.3f;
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
  r.pass = touched && normal.z > 0.5f && s.Hip() - z0 > 0.1f * s.height && peak > standHead;
  return r;
}

ScenarioResult Platform(const StickmanDef& def) {
  Stage s(def, {0, 1.0f, 0});
  GameObject& p = s.world->CreateObject("platform");
  p.tag = "Ground";
  p.transform().SetPosition({0, 0.75f, 0});
  p.AddComponent<BoxCollider>().size = {4, 0.5f, 4};
  auto& rb = p.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  s.Steps(90);
  float offset0 = s.Hip() - p.transform().position().z;
  float maxOff = 0;
  s.Steps(240, [&](int i) {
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

namespace {

// Frames of small probe worlds, gathered into one picture of 4 columns.
class Strip {
 public:
  static constexpr int kW = 320, kH = 240;
  explicit Strip(int rows) : dev_(RenderDevice::Create(RenderConfig{.width = kW, .height = kH, .headless = true})) {
    image_.width = kW * 4;
    image_.height = kH * rows;
    image_.pixels.assign(static_cast<size_t>(image_.width) * image_.height, 0);
  }
  bool ok() const { return dev_ != nullptr; }
  // Gives a stage the floor art and a camera; returns the camera.
  static Transform& Dress(Stage& s) {
    GameObject& floorArt = s.world->CreateObject("floorArt");
    floorArt.transform().SetPosition({0.2f, -0.5f, 0});
    floorArt.transform().SetRotation(Quat::Euler(0, 90, 0));
    floorArt.AddComponent<SpriteRenderer>().ownSprite = shapes::Rect({200, 1.0f}, Color::Rgb255(80, 92, 112));
    s.info->SetColor(Color::Rgb255(40, 140, 255));
    GameObject& cam = s.world->CreateObject("camera");
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 1.5f;
    camera.backgroundColor = Color::Rgb255(30, 36, 50);
    return cam.transform();
  }
  void Shoot(const std::string& label) {
    dev_->BeginFrame(Color::Rgb255(30, 36, 50));
    RenderSystem::Get().DrawWorld(dev_->GetCanvas(), kW, kH, nullptr);
    TextStyle style;
    style.size = 16;
    dev_->GetCanvas().Text(label, {8, 6}, style);
    dev_->EndFrame();
    Image im;
    dev_->ReadFrame(im);
    int gx = (shots_ % 4) * kW, gy = (shots_ / 4) * kH;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) image_.pixels[static_cast<size_t>(gy + y) * image_.width + gx + x] = im.Argb(x, y);
    }
    ++shots_;
  }
  bool Save(const std::string& path) const { return SavePng(image_, path); }

 private:
  std::unique_ptr<RenderDevice> dev_;
  Image image_;
  int shots_ = 0;
};

std::string Label(const char* what, int frame) { return std::string(what) + "  " + std::to_string(frame * kDt).substr(0, 4) + " s"; }

}  // namespace

bool RenderStrip(const StickmanDef& def, const std::string& path) {
  Strip strip(3);
  if (!strip.ok()) return false;
  {
    // Standing, running right, stopping, jumping, landing.
    Stage s(def);
    Transform& cam = Strip::Dress(s);
    const int shots[8] = {50, 80, 95, 110, 125, 175, 200, 230};
    const char* labels[8] = {"stand", "run", "run", "run", "run", "stop", "jump", "land"};
    int shot = 0;
    for (int f = 0; f <= 240 && shot < 8; ++f) {
      if (f >= 60 && f < 150) {
        s.step->PlayRunAnimation();
        s.movement->Move(-1);
      } else if (f == 150) {
        s.step->StopRunAnimation();
      }
      if (f == 190) {
        s.info->sinceJumped = 0;
        s.info->sinceGrounded = 1;
        s.movement->Jump(false, false);
      }
      s.world->Step(kDt);
      cam.SetPosition({-10, std::max(1.15f, s.info->mainRig->position().y + 0.2f), s.Hip()});
      if (f == shots[shot]) strip.Shoot(Label(labels[shot++], f));
    }
  }
  {
    // A punch thrown and landing.
    Duel d(def);
    Transform& cam = Strip::Dress(d.s);
    cam.SetPosition({-10, 1.15f, -0.31f});
    const int shots[4] = {62, 66, 70, 76};
    int shot = 0;
    for (int f = 0; f <= 80 && shot < 4; ++f) {
      d.Step(f >= 60);
      if (f == shots[shot]) strip.Shoot(Label("punch", f - 60 + 1));
      if (f == shots[shot]) ++shot;
    }
  }
  return strip.Save(path);
}

std::vector<ScenarioResult> RunLocomotion(const StickmanDef& def) {
  std::vector<ScenarioResult> out;
  out.push_back(Stand(def));
  out.push_back(Run(def));
  out.push_back(Jump(def));
  // Knocked over forwards and backwards, hard and softly: the slowest recovery counts.
  ScenarioResult worst;
  float worstScore = -1;
  for (float push : {12.0f, -12.0f, 7.0f, -7.0f}) {
    ScenarioResult r = Recover(def, "knockdown", push);
    r.numbers["push"] = push;
    float score = r.pass ? r.numbers["stand_again_s"].get<float>() : 1e9f;
    if (score > worstScore) {
      worstScore = score;
      worst = r;
    }
  }
  out.push_back(worst);
  out.push_back(Recover(def, "fall", 0));
  out.push_back(Punch(def));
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
    for (auto it = r.numbers.begin(); it != r.numbers.end(); ++it) j[it.key()] = it.value();
    j["pass"] = r.pass;
    arr.push_back(j);
  }
  return arr;
}

}  // namespace rb::probe
