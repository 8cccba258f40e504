/*
 * Passes requests from the services to hooks that other parts of the game install on one shared
 * instance. Each call tests its hook first, so an unset one leads to a stored value, a log line or
 * nothing.
 */
#include "services/GameFacts.h"

#include "core/Log.h"
#include "engine/store/PersistentStore.h"

namespace rb {

GameFacts& GameFacts::Get() {
  static GameFacts facts;
  return facts;
}

int GameFacts::CurrentLevel() const {
  if (currentLevel) return currentLevel();
  // With no hook and nothing stored, the level is 1.
  return PersistentStore::Current().GetInt("currentLevel", 1);
}

void GameFacts::LoadNextScene() const {
  if (loadNextScene) loadNextScene();
  else log::Error("LoadingManager is null!");
}

void GameFacts::SetUiInputBlocked(bool blocked) {
  // Recorded before the hook runs and even without one, so UiInputBlocked reports the last
  // request, not what the toolkit did.
  uiInputBlocked_ = blocked;
  if (setUiInputBlocked) setUiInputBlocked(blocked);
}

void GameFacts::ShowToast(const std::string& text) const {
  if (showToast) showToast(text);
  else log::Info("[toast] {}", text);
}

void GameFacts::OpenUrl(const std::string& url) const {
  if (openUrl) openUrl(url);
  else log::Info("Open page: {}", url);
}

void GameFacts::RequestInAppReview() const {
  if (requestInAppReview) requestInAppReview();
  else log::Info("In-app review requested");
}

void GameFacts::QuitApplication() const {
  if (quitApplication) quitApplication();
  else log::Error("The game would quit now (no quit hook is set)");
}

void GameFacts::ShowFrameRate(bool on) const {
  if (showFrameRate) showFrameRate(on);
}

}  // namespace rb
