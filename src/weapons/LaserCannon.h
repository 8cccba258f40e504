// The one held weapon that fires a beam instead of projectiles: while the attack is held
// it casts a thin sphere along the muzzle in the play plane every physics step, draws the
// beam to what it meets, spends one unit of ammunition per step and damages what it hits
// four times per (level-scaled) cooldown, never its holder.
#pragma once

#include "core/Math.h"
#include "engine/physics/Layers.h"
#include "weapons/WeaponBase.h"

namespace rb {

class AudioSource;
class LineRenderer;
class ParticleEffect;

// The cannon's extra data, read with its weapon property.
struct LaserCannonProperty {
  float beamDuration = 0;  // not read
  float force = 300;       // knock-back of a beam hit
};

class LaserCannon : public WeaponBase {
 public:
  static constexpr float kRange = 50;
  static constexpr float kBeamRadius = 0.1f;
  static constexpr float kBeamAngularDrag = 50;

  LineRenderer* laserLine = nullptr;
  LineRenderer* laserGlow = nullptr;  // a wider, fainter line under the beam (optional)
  LayerMask laserColliderLayers;
  ParticleEffect* originParticles = nullptr;
  ParticleEffect* impactParticles = nullptr;
  AudioSource* readySound = nullptr;
  AudioSource* beamSound = nullptr;
  AudioSource* beamEnd = nullptr;
  AudioSource* struggleSound = nullptr;
  float _beamActiveTill = 0;  // not read
  Vec3 _beamEnd;
  bool _disabled = false;
  double lastTimeDealDamage = 0;
  float baseAngularDrag = 0.05f;
  float baseMaxAngularVelocity = 7;
  bool beam = false;
  LaserCannonProperty laserProperty;

  bool TryShoot(bool isPress) override;
  void Equip() override;
  void UnEquip() override;
  void Beam();
  void StopBeam();
  // Seconds between two damage ticks of the beam.
  float DamageInterval() const;
  bool beaming() const { return beaming_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  void ShowBeam(bool on);
  bool beaming_ = false;
};

}  // namespace rb
