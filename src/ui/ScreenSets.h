// The game scene's screens, group by group. Each group's file builds its screens' objects
// on the scene's interface object, hands its full screens to the state machine and wires
// its pop-ups; the scene builder calls every group in turn.
//
//   AddMatchScreens     ui/MatchScreens.cpp      in-game display, weapon choice, revival, end
//   AddMenuScreens      ui/MenuScreens.cpp       main menu, daily reward, online bonus, missions
//   AddShopScreens      ui/ShopScreens.cpp       shop, upgrades, talents
//   AddSettingsScreens  ui/SettingsScreens.cpp   settings, pause, notices
//   AddDevScreens       ui/DevScreens.cpp        the consent question, configuration overrides,
//                                                the settings' privacy and community pop-ups
//
// `--screen NAME` opens one screen on the profile's data, for pictures: OpenScreen asks each
// group in turn whether it knows the name.
#pragma once

#include <string_view>

namespace rb {
class GameObject;
class UIController;
}  // namespace rb

namespace rb::screens {

void AddMatchScreens(GameObject& ui, UIController& machine);
void AddMenuScreens(GameObject& ui, UIController& machine);
void AddShopScreens(GameObject& ui, UIController& machine);
void AddSettingsScreens(GameObject& ui, UIController& machine);
void AddDevScreens(GameObject& ui, UIController& machine);

// Each returns true when it knows the name and opened that screen.
bool OpenMatchScreen(std::string_view name);
bool OpenMenuScreen(std::string_view name);
bool OpenShopScreen(std::string_view name);
bool OpenSettingsScreen(std::string_view name);
bool OpenDevScreen(std::string_view name);  // "consent", "config-overrides", "privacy", "community"

// Opens the named screen; false (with nothing changed) for a name no group knows.
inline bool OpenScreen(std::string_view name) {
  return OpenMenuScreen(name) || OpenShopScreen(name) || OpenSettingsScreen(name) || OpenMatchScreen(name) ||
         OpenDevScreen(name);
}

}  // namespace rb::screens
