/*
 * Turns the barrel a little each physics step for as long as the weapon's fire event last said
 * true.
 */
#include "weapons/RotateMuzzle.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "weapons/FiringModes.h"

namespace rb {

void RotateMuzzle::OnCreate() {
  rotate = false;
  if (!rifleWeaponBase) return;
  Ref<RotateMuzzle> self(this);
  subscription_ = rifleWeaponBase->onFire.Add([self](bool b) {
    if (RotateMuzzle* m = self.Get()) m->SetRotate(b);
  });
  // Kept apart from the public rifleWeaponBase, so that the removal goes to the weapon actually
  // subscribed to, if it still exists.
  subscribedTo_ = rifleWeaponBase;
}

void RotateMuzzle::OnDestroyed() {
  if (RifleWeaponBase* r = subscribedTo_.Get()) r->onFire.Remove(subscription_);
}

void RotateMuzzle::OnPhysicsStep() {
  if (!rotate) return;
  // About its own right axis: the barrel's long axis.
  Transform& t = transform();
  float deg = _rotateSpeed * world().time().fixedDeltaTime();
  t.SetLocalRotation(t.localRotation() * Quat::AngleAxis(deg, Vec3::Right()));
}

}  // namespace rb
