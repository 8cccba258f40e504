#include "match/MatchScene.h"

#include "arena/CameraShakeController.h"
#include "arena/WeatherSelector.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"
#include "match/EndGameFlow.h"
#include "match/GameController.h"
#include "progression/DataLoader.h"
#include "progression/GameManager.h"
#include "match/GameLayers.h"
#include "match/QuickModeController.h"
#include "stickman/InputController.h"
#include "stickman/ShowDamage.h"
#include "stickman/StickmanTemplate.h"
#include "ui/MatchScreens.h"
#include "ui/SoundAndMusicController.h"
#include "ui/UIController.h"
#include "weapons/Spawners.h"

namespace rb::matchscene {

namespace {

void Border(World& w, Transform& parent, const char* name, Vec3 center, Vec3 size, bool kills) {
  GameObject& g = w.CreateObject(name, &parent);
  g.transform().SetLocalPosition(center);
  g.AddComponent<BoxCollider>().size = size;
  g.SetLayer(gamelayers::kBorder);
  g.tag = kills ? "KillOnTouch" : "Ground";
}

}  // namespace

void Build(World& w) {
  gamelayers::Setup();
  GameObject& cam = w.CreateObject("Main Camera");
  cam.transform().SetPosition({-10, 3.2f, 0});
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 5.6f;
  camera.backgroundColor = Color::Rgb255(34, 44, 64);
  cam.AddComponent<CameraShakeController>();

  // The screen's borders: walls at the sides and the top, a floor below that kills.
  GameObject& edge = w.CreateObject("CreateEdge");
  float halfW = 5.6f * 16.0f / 9.0f, halfH = 5.6f;
  Border(w, edge.transform(), "Top", {0, 3.2f + halfH + 2, 0}, {100, 4, halfW * 2 + 8}, false);
  Border(w, edge.transform(), "Bottom", {0, 3.2f - halfH - 2, 0}, {100, 4, halfW * 2 + 8}, true);
  Border(w, edge.transform(), "Left", {0, 3.2f, halfW + 2}, {100, halfH * 2 + 8, 4}, false);
  Border(w, edge.transform(), "Right", {0, 3.2f, -halfW - 2}, {100, halfH * 2 + 8, 4}, false);

  // The game's data comes first: every other controller reads it.
  SingletonScriptableObject<GameManager>::LoadFromResources();
  GameObject& controllers = w.CreateObject("Controllers");
  controllers.AddComponent<DataLoader>();
  controllers.AddComponent<GameController>();
  auto& match = controllers.AddComponent<QuickModeController>();
  match.playerPrefab = StickmanTemplate();
  match.playerColors = {Color::Rgb255(40, 140, 255), Color::Rgb255(235, 64, 52), Color::Rgb255(255, 170, 20),
                        Color::Rgb255(170, 80, 230)};
  match.curveIncreasePoint = Curve::Linear({{0, 0}, {1, 1}});
  controllers.AddComponent<InputController>();
  controllers.AddComponent<WeaponSpawnController>();
  controllers.AddComponent<TNTSpawnerController>();
  controllers.AddComponent<BulletManager>();
  controllers.AddComponent<WeatherSelector>();
  controllers.AddComponent<ShowDamage>();
  controllers.AddComponent<SoundAndMusicController>();

  GameObject& ui = w.CreateObject("UI");
  ui.AddComponent<UIController>();
  ui.AddComponent<ChooseWeaponPregameUI>();
  ui.AddComponent<RevivalUI_Rewarded>();
  endgame::Wire(ui.AddComponent<EndGameUI>());
  ui.AddComponent<IngameHud>().order = 0;
  ui.AddComponent<ShowDamageOverlay>().order = 1;
  ui.AddComponent<MatchScreensOverlay>().order = 10;
}

}  // namespace rb::matchscene
