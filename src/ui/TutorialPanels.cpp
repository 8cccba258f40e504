/*
 * Turns a panel's enum value into the key its texts are filed under, and passes a Skip press on to
 * the tutorial's callback only while the welcome panel shows.
 */
#include "ui/TutorialPanels.h"

#include "ui/App.h"

namespace rb {

std::string_view TutorialPanelKey(TutorialPanel p) {
  switch (p) {
    case TutorialPanel::Welcome: return "welcome";
    case TutorialPanel::Move: return "move";
    case TutorialPanel::Jump: return "jump";
    case TutorialPanel::PickUp: return "pickup";
    case TutorialPanel::Attack: return "attack";
    case TutorialPanel::Kill: return "kill";
    case TutorialPanel::Throw: return "throw";
    case TutorialPanel::TrySomethingNew: return "trysomethingnew";
    case TutorialPanel::Kill3Enemy: return "kill3enemy";
    case TutorialPanel::PowerUp: return "powerup";
    case TutorialPanel::Count: break;
  }
  return "";
}

void TutorialPanels::ClickSkip() {
  // The click guard is asked second, so a press with the welcome panel hidden never reaches it.
  if (!IsShow(TutorialPanel::Welcome) || !App::CanClick(this, 0.1f)) return;
  if (onSkip) onSkip();
}

}  // namespace rb
