// Outfits: costumes bought once with coins. The equipped one dresses the player's stickman
// and adds health, speed, evasion and armour (applied by the player-parameter manager);
// enemies wear random ones for the look only.
//
// How an outfit looks is a list of costume pieces, each a vector sprite (content/sprites/
// outfits.json) pinned to a body part of the stickman.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Event.h"
#include "core/Math.h"

namespace rb {

// The body parts a piece can be pinned to (the stickman is 1.8 tall, its lines 0.16 wide,
// its head a disc of radius 0.2). A piece's offset is in world units in the part's own
// frame, measured from the middle of the part (the head: its centre; a hand or foot: its
// point): "forward" is the way the stickman faces, "up" runs along the part towards its
// upper end (the head: straight up; the torso: from the hip top to the neck).
constexpr std::array<std::string_view, 15> kCostumeAnchors{
    "head",  "torso",  "hip",    "upperArmL", "upperArmR", "forearmL", "forearmR", "handL",
    "handR", "thighL", "thighR", "shinL",     "shinR",     "footL",    "footR"};
bool IsCostumeAnchor(std::string_view anchor);

struct CostumePiece {
  std::string anchor;           // one of kCostumeAnchors
  std::string sprite;           // sprite name; its local +x is forward, +y is up
  Vec2 offset;                  // (forward, up), world units
  float scale = 1;              // sprite units -> world units
  float rotation = 0;           // degrees, counter-clockwise seen with forward to the right
  bool front = true;            // drawn over the body (false: behind it, e.g. a cape)
};

// Where a piece goes, in the play plane seen from the camera (x to the right, y up): the
// body part's frame is its origin (the middle of the part; the head's centre; a hand or
// foot's own point) and the unit vector `up` along it towards its upper end. `facing` is +1
// when the stickman faces right, -1 when it faces left (the piece is then mirrored).
struct CostumeFrame {
  Vec2 origin;
  Vec2 up{0, 1};
  float facing = 1;
};
struct CostumePose {
  Vec2 position;       // world units
  float angleDeg = 0;  // counter-clockwise, for DrawSprite
  Vec2 scale;          // sprite units -> world units; x < 0 mirrors
};
CostumePose PlaceCostumePiece(const CostumePiece& piece, const CostumeFrame& frame);

// A standing stickman facing right, feet on y = 0 (world units): 1.8 tall, head radius 0.2;
// the pose the outfit pictures dress, away from any physics.
struct StandingPose {
  Vec2 neck{0, 1.38f}, hipTop{0, 1.02f}, hipBottom{0, 0.84f}, head{0, 1.6f};
  Vec2 elbowR{0.1f, 1.09f}, handR{0.25f, 0.86f}, elbowL{-0.08f, 1.09f}, handL{-0.13f, 0.83f};
  Vec2 kneeR{0.1f, 0.43f}, ankleR{0.05f, 0.04f}, toeR{0.17f, 0.02f};
  Vec2 kneeL{-0.08f, 0.43f}, ankleL{-0.12f, 0.04f}, toeL{0.0f, 0.02f};
};
// The frame of a body part in that pose: the middle of its segment, "up" towards its upper
// end (a hand or a foot: its own point, up towards the elbow or the knee). An unknown part
// gets the right foot's.
CostumeFrame StandingFrame(const StandingPose& p, std::string_view part);

struct OutfitData {
  int id = 0;  // 0: the plain stickman every player owns
  std::string outfitName;
  float healIncrease = 0;          // maximum-health bonus as a fraction (0.2 = +20 %)
  float speedIncreasePercent = 0;  // added to the move-speed multiplier
  float evade = 0;                 // evasion points
  float armor = 0;                 // armour points
  int64_t price = 0;
  std::string sprite;              // shop picture (empty: the screen draws a dressed stickman)
  std::vector<CostumePiece> pieces;
  Event<> onUnlockOutfit;

  // Bad pieces (unknown anchor, no sprite) are logged and left out.
  static OutfitData FromJson(const nlohmann::json& j, const std::string& source);

  // "Outfit" + id.
  std::string PrefKey() const;
  // Owned when its key exists; outfit 0 always; every outfit under the registry's developer switch.
  bool PrefHasOutfit() const;
  void PrefUnlockOutfit();
};

// The outfit shop's rules (the detail panel and its buttons).
namespace OutfitShop {

enum class BuyResult { Bought, NotEnoughCoins, AlreadyOwned, Refused };

// Buying: refused while clicks are blocked; an owned outfit is not sold again; with too few
// coins nothing changes (the screen plays its not-enough animation); otherwise the price is
// paid, the outfit unlocked and equipped at once.
BuyResult Buy(OutfitData& outfit, bool canClick);
// Equips an owned outfit that is not the equipped one; false when nothing changed.
bool Equip(const OutfitData& outfit, bool canClick);

struct BarMaxima {
  float maxHeal = 0.5f, maxSpeed = 0.3f, maxArmor = 60, maxEvade = 60;
};
struct PanelState {
  bool showBuy = false;
  std::string buyPicture;  // "button-gray" when the coins do not reach the price, else "button-green"
  bool showEquip = false;
  bool showEquipping = false;
  std::string priceText;
  float healBar = 0, armorBar = 0, evadeBar = 0, speedBar = 0;  // fills 0..1
};
PanelState GetPanelState(const OutfitData& outfit, const BarMaxima& maxima = {});

}  // namespace OutfitShop

// The outfit the player's stickman wears: the equipped one when it is in the registry and
// owned, else outfit 0 (a damaged or edited profile can name one never bought), logged once.
int WornOutfitID();

}  // namespace rb
