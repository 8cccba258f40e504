#include "match/LoadingScene.h"

#include "arena/ArenaScene.h"
#include "arena/ArenaStyle.h"
#include "arena/BackgroundController.h"
#include "arena/WeatherSelector.h"
#include "core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "match/MatchScene.h"
#include "match/QuickModeController.h"
#include "ui/LoadUIAsync.h"
#include "ui/LoadingManager.h"
#include "ui/SplashView.h"

namespace rb::loadingscene {

void Build(World& w) {
  // A living backdrop: one arena style's sky and scenery with its weather falling.
  arena::ArenaScene backdrop = arena::BuildArenaScene(w);
  Random& looks = Random::Cosmetic();  // the game's own numbers are left alone
  const int styles = static_cast<int>(arena::Styles().size());
  if (backdrop.backgrounds && styles > 0) backdrop.backgrounds->SetBG(looks.Range(0, styles));
  if (backdrop.weather && !backdrop.weather->weathers.empty()) {
    backdrop.weather->SetWeatherAmong({looks.Range(0, static_cast<int>(backdrop.weather->weathers.size()))});
  }

  GameObject& splash = w.CreateObject("Loading");
  splash.AddComponent<LoadingManager>();
  splash.AddComponent<SplashView>().order = 10;

  // The pop-up of the loads that follow lives on across scenes.
  if (!LoadUIAsync::gInstance()) {
    GameObject& loader = w.CreateObject("Load UI Async");
    loader.AddComponent<LoadUIAsync>().loadingScene = false;  // the splash makes the first load
    loader.AddComponent<LoadUIAsyncView>().order = 20;
  }
}

void RegisterScenes(SceneManager& scenes) {
  scenes.Register("Loading", [](World& w) { Build(w); });
  scenes.Register("Menu", [](World& w) { matchscene::BuildMenu(w); });
  scenes.Register("QuickMode", [](World& w) { matchscene::BuildQuickMode(w); });
}

}  // namespace rb::loadingscene
