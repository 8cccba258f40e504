// The tutorial's instruction panels as logic: which of them shows, what the arrow points at
// in the arena, and the Skip on the welcome panel. The tutorial controller shows and hides
// them step by step; the drawing (TutorialScreens) follows every frame, so the whole
// tutorial also runs headless, in tests and for the autopilot.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/Event.h"
#include "engine/scene/Singleton.h"

namespace rb {

// One panel per step (and the second line of the throwing step).
enum class TutorialPanel : uint8_t {
  Welcome,
  Move,
  Jump,
  PickUp,
  Attack,
  Kill,
  Throw,
  TrySomethingNew,
  Kill3Enemy,
  PowerUp,
  Count
};

// "welcome", "move", ... "kill3enemy", "powerup": the panel's key in content/ui/tutorial.json.
std::string_view TutorialPanelKey(TutorialPanel p);

class TutorialPanels : public Singleton<TutorialPanels> {
 public:
  static constexpr int kCount = static_cast<int>(TutorialPanel::Count);

  void Show(TutorialPanel p) { shown_[Index(p)] = true; }
  void Hide(TutorialPanel p) { shown_[Index(p)] = false; }
  void HideAll() { shown_.fill(false); }
  bool IsShow(TutorialPanel p) const { return shown_[Index(p)]; }

  // What the arrow points at in the arena while a panel shows (the weapon to pick up, the
  // enemy to knock out); none: the arrow points at the control to press, if any.
  Ref<GameObject> pointAt;
  // The enemies of the final group still standing, for its panel.
  int enemiesLeft = 0;

  // The welcome panel's Skip (a tap or a click; Escape is the controller's). Set by the
  // tutorial.
  std::function<void()> onSkip;
  void ClickSkip();

 private:
  static size_t Index(TutorialPanel p) { return static_cast<size_t>(p); }
  std::array<bool, kCount> shown_{};
};

}  // namespace rb
