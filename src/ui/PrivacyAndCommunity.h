// The settings' two small pop-ups of this group: Privacy (the usage-statistics switch, and
// deleting the statistics kept on this device) and Community (the game's pages and the
// maker's other games, each opened in the system's browser). Both open over the settings
// (screens::OpenPrivacy, screens::OpenCommunity in DevTools.h) and give them back on
// closing; a tap beside the card closes them too, with no advertisement: they are part of
// the settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/CommunityLinks.h"
#include "ui/GameUI.h"
#include "ui/ScreenHost.h"

namespace rb {

namespace gui {
class Label;
class Popup;
class Toggle;
}  // namespace gui

class PrivacyUI : public PopupUI<PrivacyUI> {
 public:
  // The last change, shown under the switch.
  std::string message;

  void SShow() override;
  // The switch: sending allowed <-> refused (services/AnalyticsConsent.h).
  void ClickToggle();
  // The events kept on this device and the queue waiting to be sent are deleted.
  void ClickDelete();
  void ClickClose();
  void ClickMask() override { ClickClose(); }

 protected:
  void RemoveSecondInstance() override { world().Destroy(this); }
};

class CommunityUI : public PopupUI<CommunityUI> {
 public:
  // The pages, in the order the card lists them (CommunityLinks::List).
  std::vector<CommunityLink> links;

  void SShow() override;
  // Opens that page in the browser; false for an id the list does not have.
  bool ClickLink(std::string_view id);
  void ClickClose();
  void ClickMask() override { ClickClose(); }

 protected:
  void RemoveSecondInstance() override { world().Destroy(this); }
};

class PrivacyAndCommunityView : public ScreenView {
 public:
  gui::Popup& privacy();
  gui::Popup& community();
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  gui::Popup* privacy_ = nullptr;
  gui::Popup* community_ = nullptr;
  gui::Toggle* consent_ = nullptr;
  gui::Label* message_ = nullptr;
};

}  // namespace rb
