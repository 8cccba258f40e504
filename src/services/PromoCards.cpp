/*
 * Reads the promotion card templates from a JSON resource and turns a template into a finished
 * card at the moment one is shown. LoadPromoCards checks each entry and drops those it can't use;
 * MakePromoCard copies one template and, for weapons and outfits, fills the copy from
 * GameManager's pools. Ownership is read anew on each call and the template stays unchanged, so
 * one template can give a different item next time.
 */
#include "services/PromoCards.h"

#include <algorithm>
#include <optional>

#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Resources.h"
#include "progression/GameManager.h"

namespace rb {

namespace {

// The match is exact and case-sensitive: "Weapon" gives nullopt, which lets the loader tell an
// unknown kind from a game card.
std::optional<PromoCard::Kind> KindOf(const std::string& s) {
  if (s == "weapon") return PromoCard::Kind::Weapon;
  if (s == "outfit") return PromoCard::Kind::Outfit;
  if (s == "talents") return PromoCard::Kind::Talents;
  if (s == "game") return PromoCard::Kind::Game;
  return std::nullopt;
}

// A missing key or a value that is not a string gives def, so a malformed field cannot throw. An
// empty string that is present is returned as it is.
std::string Text(const nlohmann::json& e, const char* key, std::string def = {}) {
  auto it = e.find(key);
  return it != e.end() && it->is_string() ? it->get<std::string>() : def;
}

// Replaces the first "{price}"; text without the mark comes back unchanged.
std::string WithPrice(std::string text, int64_t price) {
  const std::string mark = "{price}";
  if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), NumberExtension::ToDotNumber(price));
  return text;
}

}  // namespace

std::vector<PromoCard> LoadPromoCards() {
  constexpr const char* kFile = "services/promotion_cards";
  std::vector<PromoCard> out;
  auto j = resources::LoadJson(kFile);
  if (j && j->is_object() && j->contains("cards") && (*j)["cards"].is_array()) {
    for (const auto& e : (*j)["cards"]) {
      if (!e.is_object()) continue;
      // An entry without a kind counts as a game card.
      const std::optional<PromoCard::Kind> kind = KindOf(Text(e, "kind", "game"));
      if (!kind) {
        log::Warn("{}: a card of kind \"{}\" is none the game shows; left out", kFile, Text(e, "kind"));
        continue;
      }
      PromoCard c;
      c.kind = *kind;
      c.title = Text(e, "title");
      c.text = Text(e, "text");
      // Falls back to the line read just above, so text must be read first.
      c.textOwned = Text(e, "textOwned", c.text);
      c.button = Text(e, "button", c.button);
      c.sprite = Text(e, "sprite");
      Color col;
      // Assigned on success alone, so a missing or unreadable color keeps the struct's default.
      if (Color::FromHex(Text(e, "color").c_str(), col)) c.color = col;
      if (Color::FromHex(Text(e, "accent").c_str(), col)) c.accent = col;
      // Weapon and outfit cards may lack a title here, since MakePromoCard gives them the item's
      // name.
      if (c.kind == PromoCard::Kind::Game && c.title.empty()) {
        log::Warn("{}: a card of the game without a title; left out", kFile);
        continue;
      }
      out.push_back(std::move(c));
    }
  }
  // The list returned is therefore never empty.
  if (out.empty()) out.push_back({"Ragbrawl", "Jump back into the fight!"});
  return out;
}

std::optional<PromoCard> MakePromoCard(const PromoCard& templ, const std::function<int(int)>& pick) {
  PromoCard c = templ;
  GameManager* gm = GameManager::gInstance();
  // Clamps what pick returns so it can't index past the list: with n = 3, an answer of 3 becomes
  // 2. Without pick, or with a single item, it takes index 0.
  auto choose = [&pick](int n) { return n <= 1 || !pick ? 0 : std::clamp(pick(n), 0, n - 1); };
  switch (templ.kind) {
    case PromoCard::Kind::Game:
    case PromoCard::Kind::Talents: return c;
    case PromoCard::Kind::Weapon: {
      if (!gm || gm->weaponPools.empty()) return std::nullopt;
      std::vector<const WeaponEntry*> wanted, all;
      for (const WeaponEntry& w : gm->weaponPools) {
        all.push_back(&w);
        if (!w.property.PrefHasWeapon()) wanted.push_back(&w);
      }
      // The pool has entries here, so an empty wanted list means every weapon is owned.
      const bool owned = wanted.empty();
      const std::vector<const WeaponEntry*>& from = owned ? all : wanted;
      const WeaponEntry& w = *from[static_cast<size_t>(choose(static_cast<int>(from.size())))];
      c.itemId = w.property.id;
      c.title = w.property.weaponName;
      c.text = WithPrice(owned ? templ.textOwned : templ.text, w.property.price);
      // The picture comes from the weapon's definition; without a body object the template's
      // sprite is cleared.
      const auto body = w.definition.find("body");
      c.sprite = body != w.definition.end() && body->is_object() ? Text(*body, "sprite") : std::string();
      return c;
    }
    case PromoCard::Kind::Outfit: {
      if (!gm) return std::nullopt;
      std::vector<const OutfitData*> wanted, all;
      for (const OutfitData& o : gm->outfitPools) {
        if (o.id == 0) continue;  // the plain stickman everyone has
        all.push_back(&o);
        if (!o.PrefHasOutfit()) wanted.push_back(&o);
      }
      // Reached when the pool holds nothing but outfits with id 0.
      if (all.empty()) return std::nullopt;
      const bool owned = wanted.empty();
      const std::vector<const OutfitData*>& from = owned ? all : wanted;
      const OutfitData& o = *from[static_cast<size_t>(choose(static_cast<int>(from.size())))];
      c.itemId = o.id;
      c.title = o.outfitName;
      c.text = WithPrice(owned ? templ.textOwned : templ.text, o.price);
      c.sprite = o.sprite;
      // Filled by position, so this order must match the field order of PromoCard::Piece.
      for (const CostumePiece& p : o.pieces) c.pieces.push_back({p.anchor, p.sprite, p.offset, p.scale, p.rotation, p.front});
      return c;
    }
  }
  return c;
}

}  // namespace rb
