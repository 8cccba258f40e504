#include "match/MenuScene.h"

#include <vector>

#include "arena/CameraShakeController.h"
#include "arena/Map.h"
#include "arena/MapBuilder.h"
#include "core/Random.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"
#include "fight/ProgressionCalls.h"
#include "match/GameController.h"
#include "match/MenuVisualEffectController.h"
#include "stickman/CharacterInformation.h"
#include "stickman/StickmanTemplate.h"
#include "ui/MixerSoundGroup.h"

namespace rb::menuscene {

namespace {

// One arena of the style the player fights in next, chosen for looks (the game's own
// random numbers are left alone, so the menu never changes a match).
Map* BuildShowArena(World& w, Transform& parent) {
  const int style = GameController::CurrentStyle();
  const std::vector<int> ids = progress::MapPoolIds(style >= 0 && style < 5 ? style : 0);
  Map* map = nullptr;
  if (!ids.empty()) {
    const int id = ids[Random::Cosmetic().Range(0, static_cast<int>(ids.size()))];
    map = arena::BuildMap(w, style, id);
  }
  if (map) map->transform().SetParent(&parent);
  return map;
}

}  // namespace

void AddMenuFight(World& w, GameObject& controllers) {
  GameObject& show = w.CreateObject("MenuVisual");
  // Everything the show plays goes to its own sound group, which the menu turns down.
  show.AddComponent<MixerSoundGroup>().mixer = "MenuVisual";
  show.AddComponent<CheckMixerSoundGroup>();
  auto& fight = controllers.AddComponent<MenuVisualEffectController>();
  fight.visualObject = &show;
  fight.demoMap = BuildShowArena(w, show.transform());
  fight.playerColors = {Color::Rgb255(40, 140, 255), Color::Rgb255(235, 64, 52), Color::Rgb255(255, 170, 20),
                        Color::Rgb255(170, 80, 230)};
  const Template stickman = StickmanTemplate();
  for (int i = 0; i < 4; ++i) {
    GameObject& go = w.Instantiate(stickman, Vec3(), Quat::Identity(), &show.transform());
    if (auto* c = go.GetComponent<CharacterInformation>()) {
      c->isDemo = true;
      fight.demoPlayers.push_back(c);
    }
  }
  if (Camera* cam = Camera::main()) {
    if (auto* shake = cam->GetComponentInParent<CameraShakeController>()) shake->menuVisualEffect = &show;
  }
  // The show's objects are hidden from the start, before anything of them runs.
  show.SetActive(false);
}

}  // namespace rb::menuscene
