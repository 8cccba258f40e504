/*
 * Reads outfits from JSON, sells and equips them, and works out where their costume pieces sit on
 * a stickman. Ownership and the equipped id live in the persistent store rather than in
 * OutfitData, so the shop, the panel and WornOutfitID ask for them anew on each call. Drawing
 * takes two steps: a body part's frame, for instance from StandingFrame, goes into
 * PlaceCostumePiece, which returns the sprite's position, angle and scale.
 */
#include "progression/OutfitData.h"

#include <algorithm>
#include <cmath>

#include "core/ContentJson.h"
#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "progression/GameManager.h"
#include "progression/Purchases.h"
#include "progression/StoredNumbers.h"
#include "progression/UserData.h"

namespace rb {

bool IsCostumeAnchor(std::string_view anchor) {
  return std::find(kCostumeAnchors.begin(), kCostumeAnchors.end(), anchor) != kCostumeAnchors.end();
}

CostumePose PlaceCostumePiece(const CostumePiece& piece, const CostumeFrame& frame) {
  const float facing = frame.facing < 0 ? -1.0f : 1.0f;
  const Vec2 up = frame.up;
  // Turning `up` a quarter clockwise gives the right-hand side: (0, 1) becomes (1, 0). Multiplying
  // by facing flips it to (-1, 0) for a stickman facing left.
  const Vec2 forward = Vec2{up.y, -up.x} * facing;
  CostumePose pose;
  pose.position = frame.origin + forward * piece.offset.x + up * piece.offset.y;
  // The 90 degrees are taken off because an upright part, whose `up` has an angle of 90, must
  // leave the sprite unturned. Mirroring reverses the sense of a turn, so the piece's own rotation
  // changes sign with facing.
  pose.angleDeg = std::atan2(up.y, up.x) * kRad2Deg - 90.0f + facing * piece.rotation;
  pose.scale = {piece.scale * facing, piece.scale};
  return pose;
}

namespace {

std::optional<CostumePiece> PieceFromJson(const nlohmann::json& j, const std::string& source) {
  CostumePiece p;
  // Anchor and sprite are read before the rest because the warnings below name the piece by them.
  content::Read(j, "anchor", p.anchor, source);
  content::Read(j, "sprite", p.sprite, source);
  if (!IsCostumeAnchor(p.anchor)) {
    log::Warn("{}: costume piece \"{}\" is pinned to \"{}\", which is no body part; left out", source, p.sprite, p.anchor);
    return std::nullopt;
  }
  if (p.sprite.empty()) {
    log::Warn("{}: a costume piece on \"{}\" names no sprite; left out", source, p.anchor);
    return std::nullopt;
  }
  if (auto it = j.find("offset"); it != j.end()) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      p.offset = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    } else {
      log::Warn("{}: costume piece \"{}\" has offset {}, not [forward, up]; using [0, 0]", source, p.sprite, it->dump());
    }
  }
  content::Read(j, "scale", p.scale, source);
  content::Read(j, "rotation", p.rotation, source);
  content::Read(j, "front", p.front, source);
  return p;
}

}  // namespace

// The id has to be read before the pieces, since it is part of the label their warnings carry. A
// rejected piece is skipped and the outfit keeps the others.
OutfitData OutfitData::FromJson(const nlohmann::json& j, const std::string& source) {
  OutfitData o;
  content::Read(j, "id", o.id, source);
  content::Read(j, "outfitName", o.outfitName, source);
  content::Read(j, "healIncrease", o.healIncrease, source);
  content::Read(j, "speedIncreasePercent", o.speedIncreasePercent, source);
  content::Read(j, "evade", o.evade, source);
  content::Read(j, "armor", o.armor, source);
  content::Read(j, "price", o.price, source);
  content::Read(j, "sprite", o.sprite, source);
  if (auto it = j.find("pieces"); it != j.end()) {
    if (it->is_array()) {
      for (const auto& pj : *it) {
        if (auto p = PieceFromJson(pj, source + " outfit " + std::to_string(o.id))) o.pieces.push_back(std::move(*p));
      }
    } else {
      log::Warn("{}: outfit {} pieces must be a list", source, o.id);
    }
  }
  return o;
}

// Purchases are saved under this key, so a change to its form or to an outfit's id would lose
// track of what players own.
std::string OutfitData::PrefKey() const { return "Outfit" + std::to_string(id); }

bool OutfitData::PrefHasOutfit() const {
  if (id == 0) return true;
  if (const GameManager* gm = GameManager::gInstance(); gm && gm->UnlockAll) return true;
  // The key is there once bought; what it holds is read through the stored ranges, so a
  // damaged value is logged and owns nothing.
  const std::string key = PrefKey();
  return PersistentStore::Current().HasKey(key) && stored::ReadInt(stored::kOutfitOwned, key) == 1;
}

// The store is written before the event fires, so a listener that asks PrefHasOutfit already gets
// true.
void OutfitData::PrefUnlockOutfit() {
  PersistentStore::Current().SetInt(PrefKey(), 1);
  onUnlockOutfit.Invoke();
}

namespace OutfitShop {

BuyResult Buy(OutfitData& outfit, bool canClick) {
  if (!canClick) return BuyResult::Refused;
  if (outfit.PrefHasOutfit()) return BuyResult::AlreadyOwned;
  // Checked before the coins are compared: a negative price would pass that comparison, and the
  // subtraction would then add coins.
  if (!purchase::PriceIsSound(outfit.price, "outfit " + std::to_string(outfit.id))) return BuyResult::Refused;
  const int64_t coins = UserData::Coin();
  if (coins < outfit.price) return BuyResult::NotEnoughCoins;
  // The coins, the outfit and the equipping reach the profile together.
  PersistentStore::Batch one;
  UserData::SetCoin(coins - outfit.price);
  outfit.PrefUnlockOutfit();
  // Equipping follows the unlock because WornOutfitID accepts only an owned outfit; anything
  // reacting to an earlier equip would still see the default one.
  UserData::SetEquippingOutfitID(outfit.id);
  return BuyResult::Bought;
}

bool Equip(const OutfitData& outfit, bool canClick) {
  if (!canClick || !outfit.PrefHasOutfit() || UserData::EquippingOutfitID() == outfit.id) return false;
  UserData::SetEquippingOutfitID(outfit.id);
  return true;
}

PanelState GetPanelState(const OutfitData& outfit, const BarMaxima& maxima) {
  // A bonus of 0.2 against a maximum of 0.5 fills 0.4 of the bar. A maximum of zero or less gives
  // an empty bar instead of a division by zero.
  auto fill = [](float v, float max) { return max > 0 ? std::clamp(v / max, 0.0f, 1.0f) : 0.0f; };
  PanelState s;
  const bool owned = outfit.PrefHasOutfit();
  const bool equipped = UserData::EquippingOutfitID() == outfit.id;
  s.showBuy = !owned && outfit.id != 0;
  // Coins equal to the price give the green button, matching the comparison in Buy.
  s.buyPicture = UserData::Coin() < outfit.price ? "button-gray" : "button-green";
  s.showEquip = owned && !equipped;
  // Both conditions are needed: a profile can name an equipped outfit that is not owned, and the
  // panel then offers it for sale.
  s.showEquipping = owned && equipped;
  s.priceText = std::to_string(outfit.price);
  s.healBar = fill(outfit.healIncrease, maxima.maxHeal);
  s.armorBar = fill(outfit.armor, maxima.maxArmor);
  s.evadeBar = fill(outfit.evade, maxima.maxEvade);
  s.speedBar = fill(outfit.speedIncreasePercent, maxima.maxSpeed);
  return s;
}

}  // namespace OutfitShop

namespace {

// Two joints at the same point have no direction, so straight up is used instead of dividing by
// zero.
Vec2 Unit(Vec2 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y);
  return l > 0 ? v / l : Vec2{0, 1};
}

}  // namespace

CostumeFrame StandingFrame(const StandingPose& p, std::string_view part) {
  // The lower joint comes first, so `up` points to the upper one. For the torso, (0, 1.02) and (0,
  // 1.38) give the middle (0, 1.2) and up (0, 1).
  auto seg = [](Vec2 lower, Vec2 upper) { return CostumeFrame{(lower + upper) * 0.5f, Unit(upper - lower), 1}; };
  if (part == "head") return {p.head, {0, 1}, 1};
  if (part == "torso") return seg(p.hipTop, p.neck);
  if (part == "hip") return seg(p.hipBottom, p.hipTop);
  if (part == "upperArmL") return seg(p.elbowL, p.neck);
  if (part == "upperArmR") return seg(p.elbowR, p.neck);
  if (part == "forearmL") return seg(p.handL, p.elbowL);
  if (part == "forearmR") return seg(p.handR, p.elbowR);
  if (part == "handL") return {p.handL, Unit(p.elbowL - p.handL), 1};
  if (part == "handR") return {p.handR, Unit(p.elbowR - p.handR), 1};
  if (part == "thighL") return seg(p.kneeL, p.hipBottom);
  if (part == "thighR") return seg(p.kneeR, p.hipBottom);
  if (part == "shinL") return seg(p.ankleL, p.kneeL);
  if (part == "shinR") return seg(p.ankleR, p.kneeR);
  if (part == "footL") return {p.ankleL, Unit(p.kneeL - p.ankleL), 1};
  return {p.ankleR, Unit(p.kneeR - p.ankleR), 1};
}

int WornOutfitID() {
  const int equipped = UserData::EquippingOutfitID();
  if (equipped == 0) return 0;
  const GameManager* gm = GameManager::gInstance();
  const OutfitData* o = gm ? gm->GetOutfitData(equipped) : nullptr;
  if (o && o->PrefHasOutfit()) return equipped;
  // Remembers the last id warned about, so repeated calls do not flood the log while a different
  // bad id is still reported.
  static int reported = 0;
  if (reported != equipped) {
    reported = equipped;
    log::Warn("outfit {} is equipped but {}; the default outfit is worn", equipped, o ? "not owned" : "not in the registry");
  }
  return 0;
}

}  // namespace rb
