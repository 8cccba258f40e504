// Where the game's own advertisements lead: the shop for a weapon or an outfit, the talents
// screen for the talents. Only from the menu's side of the game: a match, its screens and its
// end are never left for a shop; there the button just closes the card.
#pragma once

namespace rb::adverttargets {

// Sets promo::openTarget (services/PromoCards.h) for the game scene's screens.
void Wire();

}  // namespace rb::adverttargets
