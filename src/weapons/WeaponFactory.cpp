/*
 * Builds complete weapon objects from their definitions. CreateWeapon finds the catalogue entry,
 * gets its kind from a cache or has BuildKind prepare one, and BuildWeapon then assembles a new
 * object from that shared kind. SpawnWeapon goes one step further and sets the level, then hands
 * the weapon to a fighter or sends it spinning. Inside BuildWeapon the firing component comes
 * first, since the parts added after it are wired into its fields.
 */
#include "weapons/WeaponFactory.h"

#include <map>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/AudioSource.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "progression/GameManager.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterInformation.h"
#include "stickman/StayInDimension.h"
#include "weapons/FiringModes.h"
#include "weapons/LaserCannon.h"
#include "weapons/LaserPointer.h"
#include "weapons/ProjectileFactory.h"
#include "weapons/RotateMuzzle.h"
#include "weapons/WeaponLayers.h"

namespace rb::weapons {

namespace {

// Turns that put a child's forward (muzzles) or up (flashes, pointers) along the barrel.
const Quat kForwardAlongBarrel = Quat::Euler(0, 90, 0);
// A turn of -90 degrees about z takes local up (0, 1) to (1, 0), which is the barrel's direction.
const Quat kUpAlongBarrel = Quat::Euler(0, 0, -90);

// Gives the object the component class for its firing mode and copies over the settings that
// belong to that mode alone. BuildWeapon later casts the result back to find which extra parts it
// needs.
WeaponBase& AddMode(GameObject& g, const WeaponDef& d) {
  switch (d.mode) {
    case FiringMode::Rifle: return g.AddComponent<RifleWeaponBase>();
    case FiringMode::Singleshot: return g.AddComponent<SingleshotWeaponBase>();
    case FiringMode::Burstshot: {
      auto& w = g.AddComponent<BurstshotWeaponBase>();
      w.brustCount = d.brustCount;
      w.delayBetweenBurst = d.delayBetweenBurst;
      return w;
    }
    case FiringMode::MultishotSpread: {
      auto& w = g.AddComponent<MultishotSpreadWeaponBase>();
      w.shootCount = d.shootCount;
      w.angleSpread = d.angleSpread;
      w.angle = d.angle;
      return w;
    }
    case FiringMode::DoubleShoot: return g.AddComponent<DoubleShootWeaponBase>();
    case FiringMode::ChargeSingleshot: {
      auto& w = g.AddComponent<ChargeSingleshotWeaponBase>();
      w.chargeTime = d.chargeTime;
      return w;
    }
    case FiringMode::LaserCannon: {
      auto& w = g.AddComponent<LaserCannon>();
      w.laserProperty.force = d.laser.force;
      w.laserProperty.beamDuration = d.laser.beamDuration;
      return w;
    }
  }
  // Reached only by a value outside the enum; it still yields a usable weapon, so the caller's
  // reference is valid in any case.
  return g.AddComponent<SingleshotWeaponBase>();
}

Transform& Child(World& w, GameObject& parent, const char* name, Vec2 pos, const Quat& rot) {
  GameObject& g = w.CreateObject(name, &parent.transform());
  g.transform().SetLocalPosition({pos.x, pos.y, 0});
  g.transform().SetLocalRotation(rot);
  return g.transform();
}

// A plain source without the random pitch that AddSound gives. An empty clip name adds no
// component and returns null, so the sound pointers filled from here can be null.
AudioSource* AddClip(GameObject& g, const std::string& clip, bool loop, float volume = 1) {
  if (clip.empty()) return nullptr;
  auto& a = g.AddComponent<AudioSource>();
  a.clip = clip;
  a.loop = loop;
  a.volume = volume;
  a.mixerGroup = "Sound";
  return &a;
}

LineRenderer& AddBeamLine(GameObject& g, Color c, float width, int order) {
  auto& l = g.AddComponent<LineRenderer>();
  // The points are world positions, so the beam's ends are not carried along by the transform of
  // the object that holds the line. The line starts hidden.
  l.useWorldSpace = true;
  l.startColor = c;
  l.endColor = c;
  l.startWidth = width;
  l.endWidth = width;
  l.sortingLayerName = "Foreground";
  l.sortingOrder = order;
  l.visible = false;
  l.SetPositionCount(2);
  return l;
}

void AddLaserParts(World& w, GameObject& g, LaserCannon& cannon, const WeaponKind& kind) {
  const LaserDef& L = kind.def.laser;
  cannon.laserColliderLayers = weaponlayers::kHitMask;
  GameObject& beam = w.CreateObject("Beam", &g.transform());
  // A glow width of 0 creates no glow line and leaves laserGlow unassigned. The glow's order 9
  // puts it under the core's 10, so the thin bright line stays visible on top.
  if (L.glowWidth > 0) cannon.laserGlow = &AddBeamLine(beam.transform().gameObject(), L.glowColor, L.glowWidth, 9);
  GameObject& core = w.CreateObject("BeamCore", &beam.transform());
  cannon.laserLine = &AddBeamLine(core, L.color, L.width, 10);
  Transform& origin = Child(w, g, "BeamOrigin", kind.def.muzzle, kUpAlongBarrel);
  // The origin and impact effects are added with playOnAwake off, so that they don't play as soon
  // as the weapon appears.
  if (kind.laserOrigin) cannon.originParticles = AddEffect(w, origin.gameObject(), *kind.laserOrigin, false);
  // The impact end moves with the beam's end every frame.
  GameObject& impact = w.CreateObject("BeamImpact", &g.transform());
  if (kind.laserImpact) cannon.impactParticles = AddEffect(w, impact, *kind.laserImpact, false);
  // This loop sits on the impact object and so moves with the beam's end, while the other three
  // sounds stay on the weapon.
  cannon.struggleSound = AddClip(impact, L.struggleSound, true, 0.8f);
  cannon.readySound = AddClip(g, L.readySound, false, 0.7f);
  cannon.beamSound = AddClip(g, L.beamSound, true);
  cannon.beamEnd = AddClip(g, L.beamEndSound, false);
}

}  // namespace

// Does the work that weapons of one kind can share, such as looking up presets, so a missing
// preset is logged here and not again for each weapon. The laser effects stay null for other
// modes, and AddLaserParts is only called for the cannon.
std::shared_ptr<const WeaponKind> BuildKind(const WeaponDef& def) {
  auto k = std::make_shared<WeaponKind>();
  k->def = def;
  k->projectile = ProjectileTemplate(def.projectile, def.source);
  k->flash = ResolveEffect(def.muzzleFlash, def.source + " muzzle flash");
  if (def.mode == FiringMode::LaserCannon) {
    k->laserOrigin = ResolveEffect(def.laser.origin, def.source + " laser origin");
    k->laserImpact = ResolveEffect(def.laser.impact, def.source + " laser impact");
  }
  return k;
}

WeaponBase* BuildWeapon(World& w, const WeaponKind& kind, WeaponProperty* property, const Vec3& position,
                        const Quat& rotation, Transform* parent, const std::string& name) {
  const WeaponDef& d = kind.def;
  BuildScope scope(w);
  GameObject& g = w.CreateObject(name, parent);
  g.transform().SetPositionAndRotation(position, rotation);
  g.SetLayer(weaponlayers::kFree);

  auto& box = g.AddComponent<BoxCollider>();
  box.size = {d.colliderSize.x, d.colliderSize.y, 0.12f};
  box.center = {d.colliderCenter.x, d.colliderCenter.y, 0};
  box.material.friction = 0.5f;
  auto& rb = g.AddComponent<Rigidbody>();
  rb.mass = d.mass;
  // With x frozen, the body can move only in y and z.
  rb.constraints = kFreezePositionX;
  auto& sr = g.AddComponent<SpriteRenderer>();
  sr.sprite = d.sprite;
  g.AddComponent<CharacterStayInDimension>().type = CharacterStayInDimension::Type::position;

  WeaponBase& wb = AddMode(g, d);
  wb.weaponProperty = property;
  wb.rigid = &rb;
  wb.bulletPrefab = kind.projectile;
  wb.equipSound = AddClip(g, d.equipSound, false, 0.8f);
  wb.muzzleTransform = &Child(w, g, "Muzzle", d.muzzle, kForwardAlongBarrel);

  // Shares the muzzle's point but needs its own object, because effects are aimed by their up axis
  // and projectiles by forward. The bang is attached here as well.
  Transform& flash = Child(w, g, "Flash", d.muzzle, kUpAlongBarrel);
  if (kind.flash) wb.muzzleFire = AddEffect(w, flash.gameObject(), *kind.flash, false);
  wb.fireSound = AddSound(flash.gameObject(), d.fireSound, false, d.pitchLow, d.pitchHigh);

  if (auto* dbl = dynamic_cast<DoubleShootWeaponBase*>(&wb)) {
    // The first barrel reuses the ordinary muzzle, so only the second needs a new transform.
    dbl->point1 = wb.muzzleTransform;
    dbl->point2 = &Child(w, g, "Muzzle2", d.muzzle2, kForwardAlongBarrel);
    // The second flash is a child of the first, so one flash plays both.
    GameObject& flash2 = w.CreateObject("Flash2", &flash);
    // muzzle2 is given in the weapon's frame, but the parent flash is shifted and turned by -90
    // degrees, so the point goes through world space into the flash's frame. With the default
    // muzzles the offset is (0, -0.08) for the weapon and, at unit scale, (0.08, 0) for the flash.
    flash2.transform().SetLocalPosition(flash.InverseTransformPoint(g.transform().TransformPoint({d.muzzle2.x, d.muzzle2.y, 0})));
    if (kind.flash) AddEffect(w, flash2, *kind.flash, false);
  }
  if (auto* charge = dynamic_cast<ChargeSingleshotWeaponBase*>(&wb)) {
    charge->chargeSound = AddClip(flash.gameObject(), d.chargeSound, false);
  }
  if (auto* cannon = dynamic_cast<LaserCannon*>(&wb)) AddLaserParts(w, g, *cannon, kind);

  if (d.barrel.enabled) {
    Transform& barrel = Child(w, g, "Barrel", d.barrel.position, Quat::Identity());
    auto& bs = barrel.gameObject().AddComponent<SpriteRenderer>();
    bs.sprite = d.barrel.sprite;
    bs.sortingLayerName = "Top";
    bs.sortingOrder = 101;
    auto& spin = barrel.gameObject().AddComponent<RotateMuzzle>();
    spin._rotateSpeed = d.barrel.rotateSpeed;
    // The cast gives null when a spinning barrel is authored on a weapon whose mode is not a
    // rifle.
    spin.rifleWeaponBase = dynamic_cast<RifleWeaponBase*>(&wb);
  }
  if (d.pointer.enabled) {
    Transform& origin = Child(w, g, "LaserPointer", d.pointer.origin, kUpAlongBarrel);
    auto& line = origin.gameObject().AddComponent<LineRenderer>();
    line.useWorldSpace = true;
    line.startWidth = d.pointer.width;
    line.endWidth = d.pointer.width;
    line.startColor = d.pointer.color;
    // The pointer fades along its length to 15% of its starting alpha, for example from 0.8 to
    // 0.12.
    line.endColor = d.pointer.color.WithAlpha(d.pointer.color.a * 0.15f);
    line.sortingLayerName = "Foreground";
    line.sortingOrder = 1;
    auto& pointer = origin.gameObject().AddComponent<LaserPointer>();
    pointer.layerMask = weaponlayers::kPointerMask;
    pointer.origin = &origin;
    pointer.maxDistance = d.pointer.maxDistance;
    pointer._lineRenderer = &line;
    wb.laserPointer = &pointer;
  }
  return &wb;
}

WeaponBase* CreateWeapon(World& w, int weaponId, const Vec3& position, const Quat& rotation, Transform* parent) {
  GameManager* gm = GameManager::gInstance();
  // A missing game manager is treated like an unknown id: one log line and a null result.
  WeaponEntry* entry = gm ? gm->GetWeaponPrefab(weaponId) : nullptr;
  if (!entry) {
    log::Error("No weapon with id {} in the catalogue", weaponId);
    return nullptr;
  }
  // Kinds are kept by entry; a registry loaded anew (tests, tools) may reuse an address, so
  // the definition is compared too.
  struct Cached {
    nlohmann::json definition;
    std::shared_ptr<const WeaponKind> kind;
  };
  static std::map<const WeaponEntry*, Cached> cache;
  auto it = cache.find(entry);
  // Comparing the whole definition catches an entry whose address is the same but whose content
  // has changed. insert_or_assign then replaces the stale kind, where a plain insert would keep
  // it.
  if (it == cache.end() || it->second.definition != entry->definition) {
    const std::string source = "weapon " + std::to_string(weaponId) + " (" + entry->property.weaponName + ")";
    Cached c{entry->definition, BuildKind(WeaponDef::FromJson(entry->definition, source))};
    it = cache.insert_or_assign(entry, std::move(c)).first;
  }
  const std::string& n = entry->property.weaponName;
  // Passes the address of the entry's own property, not a copy, so the entry must stay alive as
  // long as weapons use it.
  return BuildWeapon(w, *it->second.kind, &entry->property, position, rotation, parent,
                     n.empty() ? "Weapon" + std::to_string(weaponId) : n);
}

WeaponBase* SpawnWeapon(World& w, int weaponId, CharacterInformation* holder, const Vec3& position, Transform* parent,
                        bool forcePick, int level) {
  // The quarter turn about y takes the barrel from the x axis into the y-z plane, where the body
  // is free to move.
  WeaponBase* weapon = CreateWeapon(w, weaponId, position, Quat::Euler(0, 90, 0), parent);
  if (!weapon) return nullptr;
  // The level is set before the pickup, so the weapon already has it when the fighter receives it.
  weapon->SetLevel(level);
  if (holder && holder->characterFighting) {
    holder->characterFighting->PickupWeapon(weapon, forcePick);
  } else if (weapon->rigid) {
    // Also reached when there is a holder without a fighting component. The torque is about x, so
    // the weapon tumbles within the y-z plane.
    weapon->rigid->AddTorque(Vec3(1000000, 0, 0), ForceMode::Acceleration);
  }
  return weapon;
}

}  // namespace rb::weapons
