// What the services need from parts of the game that live elsewhere (the player profile,
// scene loading, the user-interface toolkit, the platform shell). Each is a hook with a
// sensible default, filled in by the part that owns the fact; the services only call
// these operations.
#pragma once

#include <functional>
#include <string>

namespace rb {

class GameFacts {
 public:
  static GameFacts& Get();

  // The level the advertising and connectivity gates compare with. Default: the stored
  // "currentLevel" (1 until something writes it); the player profile's level being played
  // belongs here once it exists.
  std::function<int()> currentLevel;
  // Scene loading: load the scene after the splash. Unset: logs "LoadingManager is null!".
  std::function<void()> loadNextScene;
  // Blocks (true) or restores (false) all input of the user-interface toolkit.
  std::function<void(bool)> setUiInputBlocked;
  // A short on-screen message (a toast). Default: a log line.
  std::function<void(const std::string&)> showToast;
  // Opens a web or store page. Default: a log line.
  std::function<void(const std::string&)> openUrl;
  // The platform's in-app review request. Default: a log line.
  std::function<void()> requestInAppReview;
  // Ends the program. Default: a log line (tests and tools keep running).
  std::function<void()> quitApplication;
  // Shows or hides the frame-rate display of the developer tools.
  std::function<void(bool)> showFrameRate;

  int CurrentLevel() const;
  void LoadNextScene() const;
  void SetUiInputBlocked(bool blocked);
  bool UiInputBlocked() const { return uiInputBlocked_; }
  void ShowToast(const std::string& text) const;
  void OpenUrl(const std::string& url) const;
  void RequestInAppReview() const;
  void QuitApplication() const;
  void ShowFrameRate(bool on) const;

  // Back to the defaults (tests).
  void Reset() { *this = GameFacts(); }

 private:
  bool uiInputBlocked_ = false;
};

}  // namespace rb
