// Small worlds for the arena's tests: a world with the game's layers, a fixed step, and
// helpers to run it, to drop bodies and to build stand-in fighters' parts.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "fight/DamageTypes.h"
#include "fight/GameLayers.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/StickmanTemplate.h"

namespace rb::test {

class ArenaWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    gamelayers::Setup();
    w = std::make_unique<World>();
    w->MakeCurrent();
  }
  void TearDown() override { w.reset(); }

  // Runs whole physics steps of 1/60 s (one frame each).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) w->Step(1.0f / 60.0f);
  }
  void RunSeconds(float s) { Steps(static_cast<int>(s * 60.0f + 0.5f)); }
  float Now() const { return static_cast<float>(w->time().time()); }

  GameObject& StaticBox(Vec3 pos, Vec3 size, const char* tag = "Ground") {
    GameObject& g = w->CreateObject("box");
    g.transform().SetPosition(pos);
    g.AddComponent<BoxCollider>().size = size;
    g.tag = tag;
    return g;
  }

  // A real stickman standing with its feet at `feet`, alive and released.
  CharacterInformation& Stickman(Vec3 feet, int layer = gamelayers::kPlayer1) {
    GameObject* s = nullptr;
    {
      BuildScope scope(*w);
      s = &BuildStickman(*w, StickmanDef::Default());
    }
    s->transform().SetPosition(feet);
    s->SetLayerRecursively(layer);
    auto* info = s->GetComponent<CharacterInformation>();
    Steps(1);
    info->Unfreeze();
    info->characterHealth->Respawn();
    return *info;
  }
  float Hp(const CharacterInformation& c) const { return c.characterHealth->currentHealth; }

  std::unique_ptr<World> w;
};

// Something that can be hit and records what reached it.
class HitRecorder : public Component, public IDamageable {
 public:
  int hits = 0, impacts = 0;
  float lastDamage = 0, maxHp = 100;
  DamageSource lastSource = DamageSource::None;
  Vec3 lastForce, lastPoint;
  bool IsMainUnify() const override { return true; }
  void Impact(CharacterInformation*, const Vec3& force, const Vec3& point) override {
    ++impacts;
    lastForce = force;
    lastPoint = point;
  }
  void Damage(DamageInformation& d, CharacterInformation*, WeaponBase*, const Vec3& force, const Vec3& point) override {
    ++hits;
    lastDamage = d.damage;
    lastSource = d.damageSource;
    lastForce = force;
    lastPoint = point;
  }
  float GetMaxHp() const override { return maxHp; }
};

}  // namespace rb::test
