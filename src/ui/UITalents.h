// The talent screens as logic: the tree of talents (each item with its icon, level "2/5"
// and whether it can be learned), the learn pop-up of one talent, Reset all, the counters
// and Back. Points come from the player level; learning spends one per level, resetting
// gives them back (with every talent that depends on the reset one).
#pragma once

#include <string>
#include <vector>

#include "ui/GameUI.h"

namespace rb {

class BaseTalent;

class UITalentItem {
 public:
  BaseTalent* linkTalent = nullptr;
  struct State {
    std::string icon;       // "talent" + talentID
    std::string levelText;  // "{0}/{1}": stored level + 1, number of levels
    bool learnable = false; // drawn at full brightness; at half otherwise
    bool learned = false;
  };
  State GetState() const;
};

// The learn pop-up of one talent.
class UITalentLearnPopup : public PopupUI<UITalentLearnPopup> {
 public:
  BaseTalent* talent = nullptr;

  struct State {
    std::string name, levelText, description;
    // Either what it still needs ("Require:\n...") or the learn controls.
    std::string requireText;
    bool showLearnControls = false;
    bool canLearn = false;   // points left and a level left
    bool maxLevel = false;
    bool canReset = false;   // learned
  };
  State GetState() const;

  void SShow(BaseTalent& t);
  void SShow() override { PopupUI::SShow(); }
  // Past the app guard (0.1 s), with a point left and the requirements met: one level up.
  void ClickLearn();
  // Past the app guard (0.1 s): the talent and every learned talent that depends on it
  // back to not learned, their points back.
  void ClickReset();

 private:
  char learnButton_ = 0, resetButton_ = 0;
};

class UITalents : public GameUI {
 public:
  std::vector<UITalentItem> items;  // the registry's talents, in its order
  std::string pointsPrefix = "Points left: ";

  // The machine's talent screen, or null.
  static UITalents* gInstance();

  // Makes the items from the registry (once; the first show does it too).
  void BuildItems();
  void SShow() override;
  void HHide() override;
  // Past the app guard (0.1 s): the "close_talent" interstitial, then the menu.
  void ClickBack() override;
  // Past the app guard (0.1 s): the learn pop-up of that item.
  void ClickItem(int index);
  // Past the app guard (0.1 s): every talent back to not learned.
  void ClickResetAll();
  // "Talents: " + points spent + "/" + levels in all.
  std::string SpentText() const;
  // The prefix + the points left.
  std::string PointsText() const;

 protected:
  void OnStart() override { BuildItems(); }

 private:
  bool built_ = false;
  char resetAllButton_ = 0;
};

}  // namespace rb
