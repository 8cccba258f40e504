/*
 * Runs the shop's preview: a stage built on the first Show, a stickman on it and the weapon in its
 * hand. EquipWeapon and EquipOutfit first store what is wanted, so requests made while hidden are
 * applied by the next Show. Changing a weapon is a routine spread over physics steps, and token_
 * marks which request is the latest. OnPhysicsStep holds the aim and repeats the trigger while
 * firing_ is set. The stickman and weapon are held through Refs and looked up again at each use,
 * since either may be gone.
 */
#include "ui/StickShopDisplayController.h"

#include "arena/CameraShakeController.h"
#include "core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fight/GameLayers.h"
#include "progression/GameManager.h"
#include "stickman/AIController.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/Locomotion.h"
#include "stickman/StickmanTemplate.h"
#include "weapons/FiringModes.h"
#include "weapons/LaserCannon.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponFactory.h"

namespace rb {

namespace {

// The stage in stage units (world units from stagePosition): the stickman stands at 0,
// facing right (world -z) towards a wall well out of the card's view that takes the shots.
constexpr float kFloorHalfWidth = 30;
constexpr float kBackWall = 1.6f;     // behind the stickman (+z): recoil cannot push it off
constexpr float kShotWall = -22;      // in front: rockets and grenades end here
constexpr float kWallHeight = 30;

GameObject& StaticBox(World& w, Transform& parent, const char* name, Vec3 localCenter, Vec3 size) {
  GameObject& g = w.CreateObject(name, &parent);
  g.transform().SetLocalPosition(localCenter);
  g.AddComponent<BoxCollider>().size = size;
  g.tag = "Ground";
  return g;
}

}  // namespace

void StickShopDisplayController::Build() {
  World& w = world();
  {
    BuildScope scope(w);
    stage_ = &w.CreateObject("ShopStage", &transform());
    stage_->transform().SetPosition(stagePosition);
    Transform& t = stage_->transform();
    // Each box is one unit thick and shifted by half of that, so its inner face lies on the named
    // line: the floor's top at y 0, the back wall's face at z 1.6 and the shot wall's at -22.
    StaticBox(w, t, "Floor", {0, -0.5f, 0}, {2, 1, 2 * kFloorHalfWidth});
    StaticBox(w, t, "BackWall", {0, kWallHeight / 2, kBackWall + 0.5f}, {2, kWallHeight, 1});
    StaticBox(w, t, "ShotWall", {0, kWallHeight / 2, kShotWall - 0.5f}, {2, kWallHeight, 1});
    GameObject& man = w.Instantiate(StickmanTemplate(), stagePosition, Quat::Identity(), &t);
    man.name = "ShopStickman";
    stickman_ = man.GetComponent<CharacterInformation>();
  }
  // Its shots and blasts leave the scene's camera still.
  if (CameraShakeController* shake = CameraShakeController::gInstance()) shake->stillWhileShown.push_back(stage_);
  CharacterInformation* c = stickman_.Get();
  // stage_ is set by now, so Show will not build again; the other methods find stickman_ empty and
  // do nothing with it.
  if (!c) {
    log::Error("shop: the stickman template has no CharacterInformation; the preview stays empty");
    return;
  }
  c->isDemo = true;
  if (c->characterParameter) c->characterParameter->isPlayer = false;
  if (auto* ai = c->GetComponent<AIController>()) ai->SetEnabled(false);
  c->gameObject().SetLayerRecursively(gamelayers::kDisplay1);
  c->SetColor(playerColor);
}

void StickShopDisplayController::Show() {
  if (shown_) return;
  // Set before the equipping at the end, because EquipWeapon only stores its request while shown_
  // is false.
  shown_ = true;
  if (!stage_) Build();
  if (stage_) stage_->SetActive(true);
  CharacterInformation* c = stickman_.Get();
  if (!c) return;
  c->transform().SetPosition(stagePosition);
  if (CharacterHealth* h = c->characterHealth) {
    h->Respawn();
    // Written after Respawn, so that the preview ends up unhurtable whatever Respawn sets.
    h->CanTakeDamage = false;
    h->SetHealthBar(0, Color::White());
  }
  if (c->aimHelper) c->aimHelper->JoystickAim({1, 0});
  if (auto* rot = c->GetComponent<CharacterRotation>()) rot->lookingRight = true;
  c->Unfreeze();
  EquipOutfit(wantedOutfit_);
  // -1 means no weapon has been asked for yet. Otherwise the weapon is made anew on each Show,
  // which also finishes a change that Hide cut short.
  if (wantedWeapon_ >= 0) EquipWeapon(wantedWeapon_, wantedLevel_);
}

void StickShopDisplayController::Hide() {
  if (!shown_) return;
  // The trigger is let go while the stickman is still active and unfrozen.
  Attack(false);
  shown_ = false;
  StopRoutine(equipping_);
  if (CharacterInformation* c = stickman_.Get()) c->Freeze(false);
  if (stage_) stage_->SetActive(false);
}

void StickShopDisplayController::EquipWeapon(int weaponId, int level) {
  wantedWeapon_ = weaponId;
  wantedLevel_ = level;
  if (!shown_ || !stickman_) return;
  // Lets go of the trigger for the old weapon. firing_ is then false, so the new one stays quiet
  // until Attack(true) is called again.
  Attack(false);
  StopRoutine(equipping_);
  // The raised token outdates any earlier request: a routine started with 4 gives up after its
  // wait once token_ is 5.
  equipping_ = StartRoutine(EquipRoutine(weaponId, level, ++token_));
}

Routine StickShopDisplayController::EquipRoutine(int weaponId, int level, int token) {
  CharacterInformation* c = stickman_.Get();
  if (!c) co_return;
  if (WeaponBase* old = weapon_.Get()) {
    // Dropped before it is destroyed, so the stickman is not left holding a weapon that is going
    // away.
    c->DropWeapon();
    world().Destroy(&old->gameObject());
  }
  weapon_.Reset();
  co_await NextPhysicsStep();
  // Looked up again because the stickman may have gone, or another weapon been asked for, during
  // the wait.
  c = stickman_.Get();
  if (!c || token != token_ || !c->characterFighting) co_return;
  Transform* hold = c->characterFighting->holdPosition;
  const Vec3 at = hold ? hold->position() : c->transform().position() + Vec3(0, 1.1f, 0);
  // Parented to the stage, so the weapon is switched off with it in Hide. If the factory gives
  // none, weapon_ stays empty and Attack refuses presses.
  WeaponBase* w = weapons::CreateWeapon(world(), weaponId, at, Quat::Euler(0, -90, 0), stage_ ? &stage_->transform() : nullptr);
  if (!w) co_return;  // logged by the factory
  w->SetLevel(level);
  c->characterFighting->PickupWeapon(w, true);
  weapon_ = w;
  co_await NextPhysicsStep();
  // weapon_ is read again after the wait; only a weapon that still exists and belongs to the
  // latest request gets the rounds.
  if (WeaponBase* held = weapon_.Get(); held && token == token_) held->currentAmmo = kPreviewAmmo;
}

// An existing stickman changes at once, even while hidden; before the first Show the id is only
// kept. Without a GameManager it gets no outfit data.
void StickShopDisplayController::EquipOutfit(int outfitId) {
  wantedOutfit_ = outfitId;
  CharacterInformation* c = stickman_.Get();
  if (!c) return;
  const GameManager* gm = GameManager::gInstance();
  c->SetOutFit(gm ? gm->GetOutfitData(outfitId) : nullptr);
}

namespace {

// Weapons that fire for as long as their trigger is held; the others fire once per press.
bool FiresWhileHeld(const WeaponBase& w) {
  // The casts also match derived classes. A new kind of weapon that fires while held must be added
  // here, or OnPhysicsStep will press its trigger again every step.
  return dynamic_cast<const RifleWeaponBase*>(&w) || dynamic_cast<const DoubleShootWeaponBase*>(&w) ||
         dynamic_cast<const LaserCannon*>(&w);
}

}  // namespace

void StickShopDisplayController::OnPhysicsStep() {
  if (!shown_) return;
  CharacterInformation* c = stickman_.Get();
  // The target is 10 units along -z from the aim point's own position and at its height, so the
  // aim stays level however the ragdoll sways.
  if (!c) return;
  // Aimed straight ahead, as the player's stickman aims with nobody to aim at.
  if (c->aimHelper && c->aimHelper->aimPosition) c->aimHelper->TargetAim(c->aimHelper->aimPosition->position() + Vec3(0, 0, -10));
  if (auto* rot = c->GetComponent<CharacterRotation>()) rot->lookingRight = true;
  // Held, a weapon that fires once per press fires again as soon as it is ready.
  WeaponBase* w = weapon_.Get();
  // Goes straight to the fighting component: this class's own Attack(true) would return early, as
  // firing_ is already true.
  if (firing_ && w && !FiresWhileHeld(*w) && c->characterFighting) c->characterFighting->Attack(true);
}

void StickShopDisplayController::Attack(bool pressed) {
  CharacterInformation* c = stickman_.Get();
  // Only a press has conditions. A release goes through even when hidden or without a weapon, so
  // firing_ cannot stay stuck on.
  if (pressed && (!shown_ || !weapon_ || !c || !c->characterFighting || !c->characterFighting->hasWeapon())) return;
  if (pressed == firing_) return;
  firing_ = pressed;
  if (c && c->characterFighting) c->characterFighting->Attack(pressed);
}

CharacterInformation* StickShopDisplayController::stickman() const { return stickman_.Get(); }
WeaponBase* StickShopDisplayController::weapon() const { return weapon_.Get(); }

// The rectangle is z from and to, then y from and to. With the stage at {0, 40, 0} it spans z -22
// to 2.6, the back wall's outer face, and y 38 to 52.
WorldRect StickShopDisplayController::StageRegion() const {
  return {stagePosition.z + kShotWall, stagePosition.z + kBackWall + 1, stagePosition.y - 2, stagePosition.y + 12};
}

// The routine uses this object's members after each wait, so it must not outlive it.
void StickShopDisplayController::OnDestroyed() { StopRoutine(equipping_); }

}  // namespace rb
