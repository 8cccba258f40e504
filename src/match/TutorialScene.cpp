#include "match/TutorialScene.h"

#include <string>

#include "arena/ArenaScene.h"
#include "arena/Map.h"
#include "arena/MapBuilder.h"
#include "arena/MapLayout.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "fight/GameLayers.h"
#include "match/GameController.h"
#include "match/LoadSingletonScriptableObject.h"
#include "match/MatchScene.h"
#include "match/MenuVisualEffectController.h"
#include "match/TutorialController.h"
#include "progression/DataLoader.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "stickman/ShowDamage.h"
#include "stickman/StickmanTemplate.h"
#include "ui/GameControls.h"
#include "ui/ScreenHost.h"
#include "ui/SoundAndMusicController.h"
#include "ui/TutorialCompleteUI.h"
#include "ui/TutorialPanels.h"
#include "ui/TutorialScreens.h"
#include "ui/UIController.h"
#include "weapons/Spawners.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponFactory.h"

namespace rb::tutorialscene {

namespace {

constexpr const char* kLayoutPath = "maps/tutorial";
// The first weapon (the pistol) and the three laid out for the throwing step.
constexpr int kFirstWeaponId = 0;
constexpr int kSecondWeaponIds[] = {1, 2, 3};
constexpr int kFighters = 5;

// Opens the game scene on its menu when it first runs.
class OpenOnMenu : public Component {
 protected:
  void OnStart() override {
    if (UIController* ui = UIController::gInstance()) ui->SwitchState(GameUIState::Menu);
    if (MenuVisualEffectController* show = MenuVisualEffectController::gInstance()) show->CheckShowMenuVisual(true);
  }
};

}  // namespace

arena::MapLayout TutorialLayout() {
  std::optional<arena::MapLayout> layout;
  if (auto j = resources::LoadJson(kLayoutPath)) layout = arena::ParseLayout(*j, std::string(kLayoutPath) + ".json");
  if (layout && layout->spawns.size() < kFighters) {
    log::Warn("{}.json: {} spawn points where the tutorial's five fighters need five; using a plain field", kLayoutPath,
              layout->spawns.size());
    layout.reset();
  }
  if (!layout) {
    log::Warn("The tutorial plays on a plain field ({}.json could not be used)", kLayoutPath);
    arena::MapLayout plain;
    plain.name = "Training Field";
    plain.spawns = {{-7, 2}, {7, 2}, {-3, 2}, {3, 2}, {8, 2}};
    plain.weaponDrops = {{-1.5f, 0.8f}, {-5, 0.8f}, {1.5f, 0.8f}, {5.5f, 0.8f}};
    arena::PieceDef ground;
    ground.type = "ground";
    ground.pos = {0, -2.5f};
    ground.size = {22, 5};
    plain.pieces.push_back(ground);
    layout = plain;
  }
  layout->styleID = 0;  // the bright meadow
  layout->id = -1;      // no arena of the match's pools
  return *layout;
}

bool LoadMenu(World& world) {
  if (world.scenes().BuildIndexOf(kMenuSceneName) < 0) {
    log::Error("The program has no \"{}\" scene to go on to", kMenuSceneName);
    return false;
  }
  return world.scenes().LoadScene(kMenuSceneName);
}

void RegisterScenes(SceneManager& scenes) {
  if (scenes.BuildIndexOf(kSceneName) < 0) scenes.Register(std::string(kSceneName), [](World& w) { Build(w); });
  if (scenes.BuildIndexOf(kMenuSceneName) < 0) {
    scenes.Register(std::string(kMenuSceneName), [](World& w) {
      matchscene::Build(w);
      w.CreateObject("OpenOnMenu").AddComponent<OpenOnMenu>();
    });
  }
}

void Build(World& w) {
  gamelayers::Setup();
  arena::BuildArenaScene(w);

  GameObject& controllers = w.CreateObject("Controllers");
  controllers.AddComponent<LoadSingletonScriptableObject>();
  controllers.AddComponent<DataLoader>();
  controllers.AddComponent<GameController>();
  controllers.AddComponent<InputController>();
  // The drops' list, which tells the enemies which weapons lie free; nothing is dropped.
  auto& drops = controllers.AddComponent<WeaponSpawnController>();
  controllers.AddComponent<BulletManager>();
  controllers.AddComponent<ShowDamage>();
  controllers.AddComponent<SoundAndMusicController>();

  GameObject& ui = w.CreateObject("UI");
  ui.AddComponent<UIController>();
  auto& host = ui.AddComponent<ScreenHost>();
  host.order = 10;
  ui.AddComponent<ShowDamageOverlay>().order = 1;
  auto& pad = ui.AddComponent<GameControls>();
  pad.order = 2;
  auto& panels = ui.AddComponent<TutorialPanels>();
  auto& complete = ui.AddComponent<TutorialCompleteUI>();
  complete.loadMenu = [&w] { LoadMenu(w); };
  host.Add(ui.AddComponent<TutorialScreensView>());

  Map* map = arena::BuildMapFromLayout(w, TutorialLayout());

  std::vector<Ref<CharacterInformation>> fighters;
  const Template stickman = StickmanTemplate();
  for (int i = 0; i < kFighters; ++i) {
    const Vec3 at = map && i < static_cast<int>(map->spawnPosition.size()) ? map->spawnPosition[i]->position() : Vec3();
    GameObject& go = w.Instantiate(stickman, Vec3(), Quat::Identity());
    go.name = i == 0 ? std::string("You") : "Enemy " + std::to_string(i + 1);
    CharacterInformation* c = go.GetComponent<CharacterInformation>();
    if (c && c->tweener) c->tweener->SetPosition(at);
    else go.transform().SetPosition(at);
    fighters.emplace_back(c);
    go.SetActive(false);  // each comes in with its step
  }

  auto weaponAt = [&](int id, int drop) -> Ref<WeaponBase> {
    const Vec3 at = map ? map->GetWeaponDropPosition(drop) : Vec3(0, 1, 0);
    WeaponBase* weapon = weapons::CreateWeapon(w, id, at, Quat::Euler(0, 90, 0), drops.weaponSpawnedGroup);
    if (weapon) weapon->gameObject().SetActive(false);
    return weapon;
  };

  BuildScope scope(w);  // the controller is created with its fields set
  GameObject& holder = w.CreateObject("TutorialController");
  auto& tutorial = holder.AddComponent<TutorialController>();
  tutorial.panels = &panels;
  tutorial.controls = &pad;
  tutorial.players = fighters;
  tutorial.playerColors = {Color::Rgb255(40, 140, 255), Color::Rgb255(235, 64, 52), Color::Rgb255(255, 170, 20),
                           Color::Rgb255(170, 80, 230)};
  tutorial.mapTutorial = map;
  tutorial.weaponFirst = weaponAt(kFirstWeaponId, 0);
  int drop = 1;
  for (int id : kSecondWeaponIds) tutorial.weaponSecond.push_back(weaponAt(id, drop++));
  tutorial.loadMenu = [&w] { LoadMenu(w); };
  panels.onSkip = [] {
    if (TutorialController* t = TutorialController::gInstance()) t->SkipTutorial();
  };
}

}  // namespace rb::tutorialscene
