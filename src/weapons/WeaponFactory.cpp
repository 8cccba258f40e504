#include "weapons/WeaponFactory.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/SpriteShapes.h"
#include "engine/scene/World.h"
#include "stickman/StayInDimension.h"
#include "weapons/WeaponBase.h"

namespace rb::weapons {

WeaponBase* CreateWeapon(World& w, int weaponId, const Vec3& position, const Quat& rotation, Transform* parent) {
  BuildScope scope(w);
  GameObject& g = w.CreateObject("Weapon" + std::to_string(weaponId), parent);
  g.transform().SetPositionAndRotation(position, rotation);
  auto& box = g.AddComponent<BoxCollider>();
  box.size = {0.5f, 0.14f, 0.1f};
  auto& rb = g.AddComponent<Rigidbody>();
  rb.mass = 0.6f;
  rb.constraints = kFreezePositionX;
  auto& sr = g.AddComponent<SpriteRenderer>();
  auto s = shapes::Rect({0.5f, 0.12f}, Color::Rgb255(60, 64, 72), 0.03f);
  shapes::AddRect(*s, {-0.2f, -0.2f}, {-0.1f, 0.0f}, Color::Rgb255(60, 64, 72));
  sr.ownSprite = s;
  sr.sortingOrder = 3;
  g.AddComponent<CharacterStayInDimension>().type = CharacterStayInDimension::Type::position;
  auto& wb = g.AddComponent<WeaponBase>();
  wb.rigid = &rb;
  return &wb;
}

}  // namespace rb::weapons
