#include "match/MenuFlow.h"

#include "match/MenuVisualEffectController.h"
#include "match/QuickModeController.h"
#include "progression/UserData.h"
#include "ui/MenuUI.h"
#include "ui/MetaScreens.h"
#include "ui/UIController.h"

namespace rb::menuflow {

void Wire(MenuUI& menu) {
  menu.play = [] {
    // Any match in progress goes, and a new one starts at the weapon choice.
    if (QuickModeController* q = QuickModeController::gInstance()) q->Play();
  };
  menu.showFight = [](bool start) {
    MenuVisualEffectController* fight = MenuVisualEffectController::gInstance();
    if (!fight) return;
    // Running already behind the daily reward or a pop-up: it goes on as it is, rather than
    // every fighter jumping back to a spawn point with a new weapon.
    if (fight->IsRunning() && UserData::Is("MenuVisual")) return;
    fight->CheckShowMenuVisual(start);
  };
  menu.hideFight = [] {
    if (MenuVisualEffectController* fight = MenuVisualEffectController::gInstance()) fight->HideMenuVisual();
  };
  if (MenuVisualEffectController* fight = MenuVisualEffectController::gInstance()) {
    // Quieter while the daily reward, a pop-up or the online bonus covers the menu.
    fight->isCovered = [] {
      const UIController* ui = UIController::gInstance();
      const OnlineBonusPopup* bonus = OnlineBonusPopup::gInstance();
      return (ui && ui->GetCurrentState() != GameUIState::Menu) || (bonus && bonus->IsShow);
    };
  }
}

}  // namespace rb::menuflow
