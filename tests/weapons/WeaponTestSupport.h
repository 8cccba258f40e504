// Small worlds for the weapons' tests: the game's layers, a fresh profile, the real
// catalogue, real stickmen, weapons built from short definitions, and targets that record
// what reached them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "fight/DamageTypes.h"
#include "fight/GameLayers.h"
#include "progression/GameManager.h"
#include "progression/PlayerParameterManager.h"
#include "progression/WeaponProperty.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/StickmanTemplate.h"
#include "weapons/Bullet.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponFactory.h"
#include "weapons/WeaponLayers.h"
#include "weapons/WeaponStats.h"

namespace rb::test {

// Something that can be hit, on a kinematic body, that records every call.
class HitRecorder : public Component, public IDamageable {
 public:
  int hits = 0, impacts = 0;
  float maxHp = 100;
  std::vector<DamageInformation> records;
  // Filled by both Impact and Damage. An index here matches the same index in records only while
  // no Impact has come in.
  std::vector<Vec3> forces;
  CharacterInformation* lastAttacker = nullptr;
  WeaponBase* lastWeapon = nullptr;
  bool IsMainUnify() const override { return true; }
  void Impact(CharacterInformation*, const Vec3& force, const Vec3&) override {
    ++impacts;
    forces.push_back(force);
  }
  void Damage(DamageInformation& d, CharacterInformation* attacker, WeaponBase* weapon, const Vec3& force,
              const Vec3&) override {
    ++hits;
    // Stores a copy, so changes the caller makes to the information afterwards do not show in the
    // record.
    records.push_back(d);
    forces.push_back(force);
    lastAttacker = attacker;
    lastWeapon = weapon;
  }
  float GetMaxHp() const override { return maxHp; }
};

// Each test runs in its own World with an in-memory profile and a fixed random seed. Helpers build
// objects into that world and return references owned by it, while weapon properties and kinds are
// owned by the fixture. Time moves only through Steps and RunSeconds, or through helpers such as
// Stickman that step internally.
class WeaponWorld : public ::testing::Test {
 protected:
  // Process-wide state is reset before the world is built, so nothing carries over from an earlier
  // test. Tests may call this again halfway through: assigning w destroys the old world and every
  // reference into it.
  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    SingletonScriptableObject<GameManager>::Unload();
    PlayerParameterManager::Reset();
    Random::Global().Seed(11);
    gamelayers::Setup();
    WeaponStats::Reset();
    WeaponStats::Track(nullptr);
    w = std::make_unique<World>();
    w->MakeCurrent();
  }
  void TearDown() override {
    // The world goes first, so its objects are gone before the shared managers they may use are
    // reset.
    w.reset();
    WeaponStats::Track(nullptr);
    PlayerParameterManager::Reset();
    SingletonScriptableObject<GameManager>::Unload();
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) w->Step(1.0f / 60.0f);
  }
  // Adding 0.5 rounds to the nearest step instead of cutting off: 1.1 s gives 66.5 and so 66
  // steps, even if the product falls slightly below 66.
  void RunSeconds(float s) { Steps(static_cast<int>(s * 60.0f + 0.5f)); }
  double Now() const { return w->time().time(); }

  GameObject& StaticBox(Vec3 pos, Vec3 size) {
    GameObject& g = w->CreateObject("box");
    g.transform().SetPosition(pos);
    // There is a collider but no Rigidbody, so the box never moves. The size is the full extent,
    // so a depth of 0.4 centred at 5 has its near face at 4.8.
    g.AddComponent<BoxCollider>().size = size;
    g.tag = "Ground";
    return g;
  }

  // A kinematic box that records hits, on the free layer (where crates and loose weapons lie).
  HitRecorder& Target(Vec3 pos, Vec3 size = {0.3f, 1.0f, 0.3f}) {
    GameObject* g = nullptr;
    {
      BuildScope scope(*w);
      g = &w->CreateObject("target");
      g->transform().SetPosition(pos);
      g->AddComponent<BoxCollider>().size = size;
      g->AddComponent<Rigidbody>().isKinematic = true;
    }
    // Added after the build scope has closed, once the collider and the body are in place.
    return g->AddComponent<HitRecorder>();
  }

  // A real stickman standing with its feet at `feet`, alive and released, aiming along +z.
  CharacterInformation& Stickman(Vec3 feet, int layer = gamelayers::kPlayer1, bool isPlayer = true) {
    GameObject* s = nullptr;
    {
      BuildScope scope(*w);
      s = &BuildStickman(*w, StickmanDef::Default());
      // Set inside the build scope, before the stickman takes its first step.
      if (auto* p = s->GetComponent<CharacterParameter>()) p->isPlayer = isPlayer;
    }
    s->transform().SetPosition(feet);
    s->SetLayerRecursively(layer);
    auto* info = s->GetComponent<CharacterInformation>();
    // This steps the whole world, so anything already in flight or on a schedule moves on too. The
    // stickman is released and respawned after it, and for a short while after that it cannot be
    // hurt.
    Steps(1);
    info->Unfreeze();
    info->characterHealth->Respawn();
    return *info;
  }

  // A short definition: a pistol-sized gun firing plain bullets.
  static weapons::WeaponDef Def(weapons::FiringMode mode) {
    weapons::WeaponDef d;
    d.source = "test weapon";
    d.mode = mode;
    d.sprite = "weapon_pistol";
    d.muzzle = {0.35f, 0.05f};
    d.fireSound = "pistol";
    return d;
  }
  WeaponProperty& Property(int ammo = 5, float cooldown = 0.2f) {
    auto p = std::make_unique<WeaponProperty>();
    // Ids count up from 900, so the first is 900 and the second 901. The list is not cleared by a
    // repeated SetUp, so they stay distinct within a test.
    p->id = 900 + static_cast<int>(properties_.size());
    p->baseAmmo = ammo;
    p->upgradeAmmo = 1;
    p->shootCooldown = cooldown;
    p->recoilForce = 300;
    p->spread = 0;
    p->damageMultiply = 1;
    properties_.push_back(std::move(p));
    // The list holds pointers, so this reference stays valid when later properties make the vector
    // grow.
    return *properties_.back();
  }
  WeaponBase& Weapon(const weapons::WeaponDef& def, WeaponProperty& prop, Vec3 pos = {0, 1, 0}) {
    // The kind is kept by the fixture so that it outlives the weapon built from it.
    kinds_.push_back(weapons::BuildKind(def));
    WeaponBase* wb = weapons::BuildWeapon(*w, *kinds_.back(), &prop, pos, Quat::Euler(0, 90, 0), nullptr, "TestWeapon");
    return *wb;
  }
  // The weapon in the stickman's hands.
  template <typename T = WeaponBase>
  T& Armed(CharacterInformation& holder, const weapons::WeaponDef& def, WeaponProperty& prop, int level = 0) {
    WeaponBase& wb = Weapon(def, prop, holder.mainRig->transform().position());
    // The level is set before the pickup, so the holder receives the weapon already at its final
    // level.
    wb.SetLevel(level);
    holder.characterFighting->PickupWeapon(&wb, true);
    // Throws std::bad_cast if the definition's mode does not build a T, which fails the test at
    // once.
    return dynamic_cast<T&>(wb);
  }

  int LiveProjectiles() const {
    std::vector<Bullet*> all;
    w->FindObjectsOfType<Bullet>(all);
    int n = 0;
    // Adds one for each bullet not yet marked for destruction, so those waiting to be removed are
    // left out.
    for (Bullet* b : all) n += !b->IsDestroyRequested();
    return n;
  }

  std::unique_ptr<World> w;

 private:
  // Declared after w and therefore destroyed before it. That is harmless only because TearDown has
  // already reset the world whose weapons use these.
  std::vector<std::unique_ptr<WeaponProperty>> properties_;
  std::vector<std::shared_ptr<const weapons::WeaponKind>> kinds_;
};

}  // namespace rb::test
