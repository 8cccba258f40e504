// Scene loads after the splash, and the rule for the first one: the tutorial until it has
// been played once ("IsPlayTutorial"), when the build has a "Tutorial" scene; the menu
// otherwise. The loading splash makes the first load itself (it waits for the services);
// every later load (the tutorial's end to the menu, a match straight away) switches at
// once. FakeShow shows the progress pop-up for a while without loading anything.
#pragma once

#include <string>

#include "ui/GameUI.h"

namespace rb {

class SceneManager;

class LoadUIAsync : public PopupUI<LoadUIAsync> {
 public:
  static constexpr const char* kIsPlayTutorialKey = "IsPlayTutorial";
  LoadUIAsync() { dontDestroyOnLoad = true; }

  // Shown by the pop-up (0 .. 1).
  float sprProgress = 0;
  bool skipTutorial = false;  // authored: go to the menu even before the tutorial was played
  // The next load is the first one (the splash's, which waits for the services).
  bool loadingScene = true;

  // The scene a first start goes to: "Tutorial" or "Menu".
  static std::string FirstScene(const SceneManager& scenes);
  static bool IsPlayTutorial();

  void LoadMenu() { Load("Menu"); }
  void LoadTutorial() { Load("Tutorial"); }
  void LoadQuickMode() { Load("QuickMode"); }
  // About `time` seconds of real time of a bar filling in jumps; then the pop-up hides.
  void FakeShow(float time);

 private:
  void Load(const std::string& scene);
  Routine FirstLoad(std::string scene);
  Routine Fake(float time);
  RoutineHandle fake_;
};

}  // namespace rb
