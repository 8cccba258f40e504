// The shop's preview stickman: a real ragdoll standing on a small stage of its own, far
// above the arena, that holds the weapon the player looks at with 9999 rounds, fires it
// while Fire is held and wears the outfit the player looks at. It is on the first display
// layer (9), which nothing of a match touches, cannot be hurt and has no health bar. The
// shop draws the stage into its preview card (ShopPreviewStage); the stage only exists and
// steps while the shop shows.
#pragma once

#include "core/Math.h"
#include "engine/render/View2D.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace rb {

class CharacterInformation;
class GameObject;
class WeaponBase;

class StickShopDisplayController : public Component {
 public:
  // Where the stage's floor meets the stickman's feet (world). Within the fight's bounds,
  // well above every arena and the borders round the camera's view.
  Vec3 stagePosition{0, 40, 0};
  Color playerColor = Color::Rgb255(40, 140, 255);
  // The rounds of a shown weapon: the player may fire it as long as they like.
  static constexpr int kPreviewAmmo = 9999;

  // The stage appears (built the first time) and the stickman stands, dressed and armed
  // with what was asked for meanwhile.
  void Show();
  // The stage goes (its stickman stops firing and freezes).
  void Hide();
  bool IsShown() const { return shown_; }

  // Drops and destroys the held weapon, waits one physics step, puts weapon `weaponId` at
  // `level` in the stickman's hand (turned -90 degrees about y) and one physics step later
  // gives it kPreviewAmmo rounds. While hidden, the weapon waits for the next Show.
  void EquipWeapon(int weaponId, int level);
  // The outfit's costume (none for an unknown id).
  void EquipOutfit(int outfitId);
  // Fire held (true) or let go (false): only while shown with a weapon in hand. Held, a
  // weapon fires as fast as it can (one that fires once per press is pressed again).
  void Attack(bool pressed);

  CharacterInformation* stickman() const;
  WeaponBase* weapon() const;
  bool firing() const { return firing_; }
  // The part of the world the preview card shows: the stage, the stickman's weapon fire.
  WorldRect StageRegion() const;

 protected:
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  void Build();
  Routine EquipRoutine(int weaponId, int level, int token);

  GameObject* stage_ = nullptr;
  Ref<CharacterInformation> stickman_;
  Ref<WeaponBase> weapon_;
  RoutineHandle equipping_;
  int token_ = 0;
  int wantedWeapon_ = -1, wantedLevel_ = 0;
  int wantedOutfit_ = 0;
  bool shown_ = false;
  bool firing_ = false;
};

}  // namespace rb
