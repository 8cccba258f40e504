// A strip of spikes: every `time` seconds it hits every damageable collider inside its
// box, throwing each upwards (along the strip's up).
#pragma once

#include "core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Component.h"
#include "fight/DamageTypes.h"

namespace rb {

class SpriteRenderer;

class SpikeStrip : public Component, public IFreezablePlatform {
 public:
  LayerMask m_LayerMask = LayerMask::Everything();
  float damage = 8;
  float damageHealthPercent = 0.01f;
  float force = 1800;
  float time = 0.1f;
  Vec3 size;  // the box checked: sprite width, sprite height, 10 deep
  bool m_Started = false;
  float lastTimeCheck = -1000;
  SpriteRenderer* sprite = nullptr;

  void Freeze() override {
    m_Started = false;
    toldByMap_ = true;
  }
  void Unfreeze() override {
    m_Started = true;
    toldByMap_ = true;
  }
  // One check: hits every damageable collider in the box. Returns how many were hit.
  int MyCollisions();

 protected:
  void OnCreate() override;
  // Starts checking when it first runs, unless the map has already frozen (or released)
  // it: the map may start first.
  void OnStart() override {
    if (!toldByMap_) m_Started = true;
  }
  void OnPhysicsStep() override;

 private:
  std::vector<Collider*> found_;
  bool toldByMap_ = false;
};

}  // namespace rb
