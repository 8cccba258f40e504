// The main menu, the daily reward, the online bonus and the missions pop-up, drawn by the
// interface toolkit (laid out in content/ui/menu_screens.json) in the scene's one root.
// MenuScreensView shows each while its logic says so, fills it from the logic every frame
// and wires its buttons to the logic's operations; tap, keyboard and gamepad reach the
// same operations the tests call.
#pragma once

#include <vector>

#include "ui/ScreenHost.h"

namespace rb {

namespace gui {
class Button;
class Label;
class Panel;
class Popup;
class Screen;
class ScrollView;
class Widget;
class LayoutFile;
}  // namespace gui

class CoinCounter;

class MenuScreensView : public ScreenView {
 public:
  // The screens, built from the layout file on first use (what it lacks is made plain).
  gui::Screen& menu();
  gui::Popup& daily();
  gui::Popup& bonus();
  gui::Popup& missions();
  CoinCounter& coins() { return *coins_; }
  CoinCounter& exp() { return *exp_; }
  // Real seconds since the program started at the first frame the menu (or the daily
  // reward before it) took input; < 0 before.
  double readyAt() const { return readyAt_; }
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  void BuildMenu(gui::Widget& top, gui::LayoutFile& file);
  void BuildDaily(gui::Widget& top, gui::LayoutFile& file);
  void BuildBonus(gui::Widget& top, gui::LayoutFile& file);
  void BuildMissions(gui::Widget& top, gui::LayoutFile& file);
  void RefreshMenu();
  void RefreshDaily();
  void RefreshMissions();
  void RebuildMissionRows();

  gui::Screen* menu_ = nullptr;
  gui::Popup* daily_ = nullptr;
  gui::Popup* bonus_ = nullptr;
  gui::Popup* missions_ = nullptr;
  CoinCounter* coins_ = nullptr;
  CoinCounter* exp_ = nullptr;
  gui::Label* level_ = nullptr;
  gui::Button* talents_ = nullptr;
  gui::Button* missionsButton_ = nullptr;
  gui::Label* bonusAmount_ = nullptr;
  struct Gift {
    gui::Panel* card = nullptr;
    gui::Panel* glow = nullptr;
    gui::Widget* taken = nullptr;
  };
  std::vector<Gift> gifts_;
  gui::Button* tabDaily_ = nullptr;
  gui::Button* tabAchievements_ = nullptr;
  gui::ScrollView* list_ = nullptr;
  gui::Widget* resetText_ = nullptr;
  gui::Button* reset_ = nullptr;
  // The rows drawn, to know when the logic has made new ones.
  std::vector<const void*> rowsFor_;
  int tabFor_ = -1;
  double readyAt_ = -1;
};

}  // namespace rb
