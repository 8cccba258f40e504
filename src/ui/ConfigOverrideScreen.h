// The developer's configuration-override screen: every remote-configuration key with its
// type, the value the game reads and where that value comes from (default, fetched, or
// stored: a developer override kept in the profile). A value is edited in place (a switch
// for a bool, a text field for the others, checked against the key's type); each row's
// Reset, and Reset all, give a key back to the service. Opened with --dev or from the
// settings (screens::OpenConfigOverrides in DevTools.h).
#pragma once

#include <string>
#include <vector>

#include "services/ConfigOverrides.h"
#include "ui/GameUI.h"
#include "ui/ScreenHost.h"

namespace rb {

namespace gui {
class Button;
class Label;
class Popup;
class ScrollView;
class TextField;
class Toggle;
}  // namespace gui

class ConfigOverrideUI : public PopupUI<ConfigOverrideUI> {
 public:
  // What the rows show; read again when the screen opens, after every change and twice a
  // second while it is up (a fetch may change a value meanwhile).
  std::vector<configoverride::Entry> entries;
  // The last refusal or change, shown under the list.
  std::string message;

  void SShow() override;
  // Each false (with `message` saying why) when there is no remote configuration or the
  // value is refused.
  bool Edit(const std::string& key, const std::string& text);
  void ClickReset(const std::string& key);
  void ClickResetAll();
  void ClickClose();
  void ClickMask() override { ClickClose(); }  // a developer's screen: no advertisement
  void Reload();

 protected:
  void OnStart() override;  // --dev opens it with the game scene
  void OnFrame() override;
  void RemoveSecondInstance() override { world().Destroy(this); }

 private:
  float reloadIn_ = 0;
};

class ConfigOverrideView : public ScreenView {
 public:
  gui::Popup& popup();
  gui::ScrollView& list() { return *list_; }
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  struct Row {
    std::string key;
    gui::Widget* root = nullptr;
    gui::Label* source = nullptr;
    gui::Toggle* toggle = nullptr;     // bool keys
    gui::TextField* field = nullptr;   // the others
    gui::Button* reset = nullptr;
  };
  void BuildRows(const std::vector<configoverride::Entry>& entries);

  gui::Popup* popup_ = nullptr;
  gui::ScrollView* list_ = nullptr;
  gui::Label* message_ = nullptr;
  std::vector<Row> rows_;
};

}  // namespace rb
