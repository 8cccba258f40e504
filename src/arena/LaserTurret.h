// A laser turret: a beam from its muzzle along its aim to the first thing in the way;
// a damageable there is burned (at most once per damageCD) and pushed along the beam.
#pragma once

#include "core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "fight/DamageTypes.h"

namespace rb {

class AudioSource;
class LineRenderer;

class LaserTurret : public Component, public IFreezablePlatform {
 public:
  float damage = 20;
  float damageHealthPercent = 0.05f;
  float force = 1000;
  LineRenderer* laserbeam = nullptr;
  Transform* startRaycastPoint = nullptr;  // the muzzle; the beam leaves along turret -> muzzle
  Transform* endLaser = nullptr;           // the glowing spot where the beam ends
  RaycastHit hit;
  float maxLaserDistance = 100;
  bool _isStart = false;
  AudioSource* loopSound = nullptr;
  float lastTimeDamage = -1000;
  float damageCD = 0.1f;

  void Freeze() override;
  void Unfreeze() override;
  // Whether the last frame's beam ended on something.
  bool hasHit() const { return hasHit_; }

 protected:
  void OnFrame() override;

 private:
  void ShowBeam(bool on);
  bool hasHit_ = false;
};

}  // namespace rb
