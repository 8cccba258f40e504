/*
 * Loads the GameManager asset first and the MissionData asset second, at the moment the component
 * is created.
 */
#include "match/LoadSingletonScriptableObject.h"

#include "engine/scene/Singleton.h"
#include "meta/missions/MissionData.h"
#include "progression/GameManager.h"

namespace rb {

void LoadSingletonScriptableObject::OnCreate() {
  SingletonScriptableObject<GameManager>::LoadFromResources();
  SingletonScriptableObject<MissionData>::LoadFromResources();
}

}  // namespace rb
