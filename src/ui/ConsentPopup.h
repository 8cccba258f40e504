// The question asked once, on the first start in a window, before any usage statistics
// leave the device: "Allow" or "No thanks". The answer goes to the profile
// (services/AnalyticsConsent.h) and the analytics uploads, held until then, follow it. It
// needs an answer: a tap beside the card does nothing (and shows no advertisement), and
// Back means "No thanks". It stays in front of every other screen while it is up.
#pragma once

#include "ui/GameUI.h"
#include "ui/ScreenHost.h"

namespace rb {

namespace gui {
class Popup;
}

class ConsentUI : public PopupUI<ConsentUI> {
 public:
  void ClickAllow();
  void ClickNoThanks();
  void ClickMask() override {}

 protected:
  // Asks once the scene runs, if this run asks at all (a window, nothing stored).
  void OnStart() override;
  void RemoveSecondInstance() override { world().Destroy(this); }
};

class ConsentView : public ScreenView {
 public:
  gui::Popup& popup();
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  gui::Popup* popup_ = nullptr;
};

}  // namespace rb
