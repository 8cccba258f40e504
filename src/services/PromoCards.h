// What the game's own advertisements show: a real item of the registry (a weapon by its
// silhouette, an outfit worn by a stickman) or a screen the game has (the talents), drawn
// like a shop card with the item's name, one line and a button that leads there.
//
// content/services/promotion_cards.json lists the kinds of card in the order they take
// turns: {"kind": "weapon" | "outfit" | "talents" | "game", "title", "text", "textOwned",
// "button", "sprite", "color", "accent"}. A weapon or outfit card names an item the player
// does not own yet when there is one ("text"; "{price}" becomes its price), else any
// ("textOwned"); its title is the item's name. A kind the game has nothing for is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"

namespace rb {

struct PromoCard {
  std::string title{};
  std::string text{};
  Color color = Color::Rgb255(40, 60, 110);   // the backdrop
  Color accent = Color::Rgb255(255, 196, 0);  // the title and the glow behind the picture
  enum class Kind { Game, Weapon, Outfit, Talents };
  Kind kind = Kind::Game;
  int itemId = -1;                   // the weapon's or outfit's id
  std::string button = "PLAY";       // the call to action
  std::string sprite{};              // the picture: a weapon's body, an icon; none for outfits
  std::string textOwned{};           // a template's line when every item of its kind is owned
  // An outfit's costume pieces, worn by the stickman the card draws.
  struct Piece {
    std::string anchor, sprite;
    Vec2 offset;
    float scale = 1, rotation = 0;
    bool front = true;
  };
  std::vector<Piece> pieces{};
};

// The kinds of card, in turn; a plain card of the game when the file has none.
std::vector<PromoCard> LoadPromoCards();

// The card a template gives now: for a weapon or an outfit, an item of the registry (one the
// player does not own yet when there is one; `pick` chooses among n, 0 to n-1). Nothing when
// the game has no item of that kind.
std::optional<PromoCard> MakePromoCard(const PromoCard& templ, const std::function<int(int)>& pick);

// Set by the game: opens the screen a card leads to (the shop at its item, the talents), where
// the game is at a screen that may be left for it. Unset, the button only closes the card.
namespace promo {
inline std::function<void(const PromoCard&)> openTarget;
}

}  // namespace rb
