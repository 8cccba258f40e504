#include "match/MatchScene.h"

#include <algorithm>

#include "arena/ArenaScene.h"
#include "arena/CameraFit.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"
#include "fight/GameLayers.h"
#include "fight/ServiceCalls.h"
#include "match/AdvertTargets.h"
#include "match/GameController.h"
#include "match/LoadSingletonScriptableObject.h"
#include "match/MenuFlow.h"
#include "match/MatchScreensWiring.h"
#include "match/MenuScene.h"
#include "match/PauseFlow.h"
#include "match/QuickModeController.h"
#include "progression/DataLoader.h"
#include "stickman/InputController.h"
#include "stickman/ShowDamage.h"
#include "stickman/StickmanTemplate.h"
#include "ui/GameControls.h"
#include "ui/MatchScreens.h"
#include "ui/MenuUI.h"
#include "ui/MetaScreens.h"
#include "ui/PauseUI.h"
#include "ui/ScreenHost.h"
#include "ui/ScreenSets.h"
#include "ui/SoundAndMusicController.h"
#include "ui/UIController.h"
#include "weapons/Spawners.h"

namespace rb::matchscene {

void Build(World& w) {
  gamelayers::Setup();
  // The match camera (shaking, fitted to the screen), the backgrounds, the weathers and
  // the borders around the view.
  const arena::ArenaScene arenaScene = arena::BuildArenaScene(w);

  // The game's data comes first: every other controller reads it.
  GameObject& controllers = w.CreateObject("Controllers");
  controllers.AddComponent<LoadSingletonScriptableObject>();
  controllers.AddComponent<DataLoader>();
  controllers.AddComponent<GameController>();
  auto& match = controllers.AddComponent<QuickModeController>();
  match.playerPrefab = StickmanTemplate();
  match.playerColors = {Color::Rgb255(40, 140, 255), Color::Rgb255(235, 64, 52), Color::Rgb255(255, 170, 20),
                        Color::Rgb255(170, 80, 230)};
  match.curveIncreasePoint = Curve::Linear({{0, 0}, {1, 1}});
  service::LinkBannerToControls();  // before the controller: its first hide reaches the banner too
  controllers.AddComponent<InputController>();
  controllers.AddComponent<WeaponSpawnController>();
  controllers.AddComponent<TNTSpawnerController>();
  controllers.AddComponent<BulletManager>();
  controllers.AddComponent<ShowDamage>();
  controllers.AddComponent<SoundAndMusicController>();
  // The fight behind the main menu, hidden until the menu shows.
  menuscene::AddMenuFight(w, controllers);

  GameObject& ui = w.CreateObject("UI");
  auto& machine = ui.AddComponent<UIController>();
  // Every screen drawn with the toolkit lives in this one root, over the game's overlays.
  ui.AddComponent<ScreenHost>().order = 10;
  ui.AddComponent<ShowDamageOverlay>().order = 1;
  screens::AddMatchScreens(ui, machine);
  screens::AddMenuScreens(ui, machine);
  screens::AddShopScreens(ui, machine);
  screens::AddSettingsScreens(ui, machine);
  screens::AddDevScreens(ui, machine);
  // What the match's screens take from it: the end screen's rewards, the scene's click
  // guard, leaving the match for the talents.
  matchscreens::Wire(ui);
  GameControls* pad = ui.GetComponent<GameControls>();
  if (arenaScene.fit && pad) {
    // The arena keeps clear of the buttons and the banner; the banner's room stays from
    // the first time it shows, so the view does not move at every wave.
    arenaScene.fit->room = [pad = Ref<GameControls>(pad), banner = 0.0f](Vec2 screen) mutable {
      ScreenRoom room = pad ? pad->Room(screen) : ScreenRoom{};
      banner = std::max(banner, service::BannerHeight());
      room.top = std::max(room.top, banner);
      return room;
    };
  }
  // Play and the fight behind the menu.
  if (MenuUI* menu = ui.GetComponent<MenuUI>()) menuflow::Wire(*menu);
  // What the pause card may pause, and where Quit goes.
  if (PauseUI* pause = ui.GetComponent<PauseUI>()) pauseflow::Wire(*pause);
  // Where the game's own advertisements lead.
  adverttargets::Wire();
}

namespace {
// Starts a match once every controller of the scene has started.
class PlayAtOnce : public Component {
 protected:
  void OnFrame() override {
    if (QuickModeController* q = QuickModeController::gInstance()) q->Play();
    SetEnabled(false);
  }
};
}  // namespace

void BuildMenu(World& w) {
  Build(w);
  if (MenuSceneController* start = w.FindObjectOfType<MenuSceneController>()) start->checkDailyOnStart = true;
}

void BuildQuickMode(World& w) {
  Build(w);
  w.CreateObject("Play At Once").AddComponent<PlayAtOnce>();
}

}  // namespace rb::matchscene
