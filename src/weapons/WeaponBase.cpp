#include "weapons/WeaponBase.h"

#include "engine/scene/GameObject.h"

namespace rb {

void WeaponBase::OnCreate() {
  if (!rigid) rigid = GetComponent<Rigidbody>();
  if (cols.empty()) GetComponentsInChildren<Collider>(cols, true);
}

void WeaponBase::Freeze() {
  if (rigid) rigid->isKinematic = true;
}

void WeaponBase::DeFreeze() {
  if (rigid) rigid->isKinematic = false;
}

}  // namespace rb
