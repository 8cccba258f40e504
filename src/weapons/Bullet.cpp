#include "weapons/Bullet.h"

#include <algorithm>
#include <cmath>

#include "arena/CameraShakeController.h"
#include "arena/UnstablePlatform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "fight/CameraShake.h"
#include "fight/DamageTypes.h"
#include "stickman/CharacterInformation.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponLayers.h"

namespace rb {

namespace {
// Scratch lists of the queries (one game thread; a query never runs inside another).
std::vector<Collider*>& SweepHits() {
  static std::vector<Collider*> v;
  return v;
}
std::vector<Collider*>& AreaHits() {
  static std::vector<Collider*> v;
  return v;
}

IDamageable* DamageableOf(Rigidbody* body) { return body ? body->gameObject().GetComponent<IDamageable>() : nullptr; }

// Bouncing projectiles fly on their firer's layer, where other projectiles' tests see them;
// projectiles pass through each other.
bool IsProjectile(const Rigidbody* body) { return body->gameObject().GetComponent<Bullet>() != nullptr; }
}  // namespace

void Bullet::OnCreate() {
  if (!rigid) rigid = GetComponent<Rigidbody>();
  spawnTime = world().time().time();
  stop = false;
}

void Bullet::SetBullet(float dmg, bool crit, WeaponBase* weapon, CharacterInformation* firer) {
  damage = dmg;
  isCrit = crit;
  shooter = weapon;
  owner = firer;
  Transform& t = transform();
  Vec3 p = t.position();
  p.x = 0;
  t.SetPosition(p);
  Vec3 f = t.forward();
  Vec3 target(0, p.y + 5 * f.y, p.z + 5 * f.z);
  Vec3 d = target - p;
  // A flight straight up or down needs another up hint to keep its look in the plane.
  Vec3 up = std::fabs(d.Normalized().y) > 0.999f ? Vec3::Forward() : Vec3::Up();
  t.LookAt(target, up);
  moveDirection = t.forward();
  sweepFrom_ = p;
  armed_ = true;
  if (physicalBody && firer && firer->mainRig) {
    // On the firer's layer the body bounces off everything but the firer and its weapon.
    gameObject().SetLayerRecursively(firer->mainRig->gameObject().layer());
  }
  if (rigid) rigid->SetVelocity(moveDirection * speed);
}

void Bullet::OnStart() {
  if (!armed_) sweepFrom_ = transform().position();
  _lastPosition = transform().position() - transform().forward();
  CheckForCollisions();
}

void Bullet::OnPhysicsStep() {
  if (stop) return;
  if (world().time().time() > spawnTime + kLifeTime) StopProjectile(nullptr);
  CheckForCollisions();
  _lastPosition = transform().position();
}

bool Bullet::BelongsToFirer(const Rigidbody* body) const {
  if (!body) return false;
  if (body == rigid) return true;  // a projectile whose body collides sees itself
  if (WeaponBase* w = shooter.Get(); w && body->gameObject().GetComponent<WeaponBase>() == w) return true;
  if (CharacterInformation* o = owner.Get(); o && body->gameObject().GetComponentInParent<CharacterInformation>() == o) {
    return true;
  }
  return false;
}

void Bullet::CheckForCollisions() {
  Transform& t = transform();
  const Vec3 pos = t.position();
  const Vec3 moved = pos - _lastPosition;
  const Vec3 direction = moved.Length() > 1e-5f ? moved.Normalized() : Vec3();
  const Vec3 from = sweepFrom_;
  sweepFrom_ = pos;
  PhysicsWorld& physics = world().physics();
  std::vector<Collider*>& hits = SweepHits();
  auto contactAt = [&](const Vec3& p) -> Collider* {
    physics.OverlapSphere(p, scanRadius, hits, hitLayerMask);
    for (Collider* c : hits) {
      Rigidbody* body = c->attachedRigidbody();
      if (body && (BelongsToFirer(body) || IsProjectile(body))) continue;
      return c;  // scenery is never skipped
    }
    return nullptr;
  };

  // The sphere at the end of the path, as often as it takes to cover the path when a cast
  // along it finds something (most steps through open air cost one cast and one test).
  const Vec3 path = pos - from;
  const float len = path.Length();
  const float spacing = std::max(scanRadius, 0.05f);
  int samples = 1;
  if (len > spacing) {
    RaycastHit h;
    if (physics.SphereCast(from, scanRadius, path / len, h, len, hitLayerMask)) {
      samples = static_cast<int>(std::ceil(len / spacing));
    }
  }
  for (int k = 1; k <= samples; ++k) {
    const Vec3 p = k == samples ? pos : from + path * (static_cast<float>(k) / static_cast<float>(samples));
    if (Collider* c = contactAt(p)) {
      if (k != samples) t.SetPosition(p);
      HandleContact(c, direction);
      return;
    }
  }
}

void Bullet::HandleContact(Collider* collider, const Vec3& direction) {
  // Rounds that fly by sweeps touch nothing physically: a falling platform learns of the hit
  // here.
  if (collider) {
    if (auto* platform = collider->gameObject().GetComponentInParent<FallingPlatformBase>()) platform->OnBulletHit();
  }
  TryDoDamage(collider, direction);
  DamageAOE(direction);
  StopProjectile(collider);
  camera::Shake(direction);
}

void Bullet::TryDoDamage(Collider* collider, const Vec3& direction) {
  if (!collider) return;
  Rigidbody* body = collider->attachedRigidbody();
  IDamageable* target = DamageableOf(body);
  if (!target) return;
  Vec3 point = collider->ClosestPoint(transform().position());
  DamageInformation record(damage, isCrit, false, DamageSource::Bullet);
  target->Damage(record, owner.Get(), shooter.Get(), direction.Normalized() * force, point);
}

void Bullet::DamageAOE(const Vec3& direction) {
  if (AOERadius <= 0) return;
  const Vec3 pos = transform().position();
  std::vector<Collider*>& hits = AreaHits();
  world().physics().OverlapSphere(pos, AOERadius, hits, hitLayerMask);
  for (Collider* c : hits) {
    Rigidbody* body = c->attachedRigidbody();
    if (!body || BelongsToFirer(body)) continue;
    IDamageable* target = DamageableOf(body);
    if (!target) continue;
    DamageInformation record(damage, isCrit, false, DamageSource::Bullet);
    target->Damage(record, owner.Get(), shooter.Get(), direction * (force * 0.2f), c->ClosestPoint(pos));
  }
}

void Bullet::StopProjectile(Collider* collider) {
  if (stop) return;
  Transform& t = transform();
  Vec3 pos = t.position();
  if (collider) {
    pos = collider->ClosestPoint(pos);
    t.SetPosition(pos);
  }
  if (rigid) {
    rigid->SetVelocity(Vec3());
    rigid->isKinematic = true;  // it waits out its last second where it stopped
  }
  if (physicalBody) gameObject().SetLayerRecursively(weaponlayers::kProjectile);
  Quat rot = Quat::Identity();
  if (rotateHit) {
    RaycastHit h;
    if (world().physics().Raycast(_lastPosition, t.forward(), h, 10, hitLayerMask)) {
      rot = Quat::Euler(Vec3::SignedAngle(Vec3::Up(), h.normal, Vec3::Right()), 0, 0);
    }
  }
  if (hitpar) world().Instantiate(hitpar, pos, rot, t.parent());
  if (GameObject* trail = particleHolder.Get()) world().Destroy(trail);
  stop = true;
  world().Destroy(&gameObject(), 1.0f);
}

void Bullet::OnCollisionBegin(const Collision& c) {
  if (!physicalBody || stop || !c.rigidbody || BelongsToFirer(c.rigidbody)) return;
  if (!DamageableOf(c.rigidbody)) return;
  Vec3 v = rigid ? rigid->velocity() : Vec3();
  HandleContact(c.collider, v.Length() > 1e-5f ? v.Normalized() : moveDirection);
}

}  // namespace rb
