/*
 * Installs the one callback that takes a pressed advertisement card to a screen. The UI controller
 * is looked up at each press, so Wire does not need it to exist yet. The current state is checked
 * before the card's kind, and a target screen that was not built is logged instead of switched to.
 */
#include "match/AdvertTargets.h"

#include "core/Log.h"
#include "services/PromoCards.h"
#include "ui/UIController.h"

namespace rb::adverttargets {

void Wire() {
  promo::openTarget = [](const PromoCard& card) {
    UIController* ui = UIController::gInstance();
    if (!ui) return;
    const GameUIState s = ui->GetCurrentState();
    if (s != GameUIState::Menu && s != GameUIState::Shop && s != GameUIState::UpgradeCharacter &&
        s != GameUIState::Talents) {
      log::Info("Advertisement: \"{}\" is not opened from {}", card.title, GameUIStateName(s));
      return;
    }
    switch (card.kind) {
      case PromoCard::Kind::Weapon:
      case PromoCard::Kind::Outfit:
        if (ui->shopUI) ui->SwitchState(GameUIState::Shop);
        else log::Warn("Advertisement: there is no shop in this build for \"{}\"", card.title);
        break;
      case PromoCard::Kind::Talents:
        if (ui->uiTalents) ui->SwitchState(GameUIState::Talents);
        else log::Warn("Advertisement: there is no talents screen in this build");
        break;
      // This kind leads to no screen, so the state stays as it is.
      case PromoCard::Kind::Game: break;
    }
  };
}

}  // namespace rb::adverttargets
