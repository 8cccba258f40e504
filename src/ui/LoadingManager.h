// The loading scene's splash: the game's name over a living backdrop, the animated
// "Loading" text and the progress bar while the services come up. It loads the first scene
// in the background, waits for the connectivity checker, remote configuration and the
// analytics platform (the waits on the services are theirs to end; the wait for a
// connection and the one for a splash advertisement are bounded), may show a splash
// advertisement, and only then lets the scene activate and tells the gateway the game has
// loaded (IsLoadGameSuccess).
//
// Every step of the chain logs "[QX LOADING] " + its number. Stored key: "Amount_Open",
// one more at every start of the loading scene.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Singleton.h"

namespace rb {

struct SceneLoad;
class AdsAdapter;

// Whether the splash tries an advertisement, and why not.
enum class SplashAd {
  Offline,     // no connection: "[QX LOADING] 1"
  NotAllowed,  // "allowShowAOA" is off: "[QX LOADING] 2"
  TooEarly,    // "Amount_Open" < "countShowAOA": "[QX LOADING] 3"
  Try,         // poll for one and show it
};
SplashAd DecideSplashAd(bool online, bool allowShowAOA, int amountOpen, int countShowAOA);

class LoadingManager : public Singleton<LoadingManager> {
 public:
  static constexpr const char* kAmountOpenKey = "Amount_Open";
  // The bounded waits: for a connection, and for a splash advertisement to be loaded
  // (real seconds; polled every 0.01 s and at least once a frame).
  static constexpr float kConnectionWait = 2.0f;
  static constexpr float kSplashAdWait = 3.0f;
  static constexpr int kPolls = 300;

  // How long the bar takes on its way: to its first mark while the scene loads (real time)
  // and on to 0.99 once the services are up (game time). Short, so an offline start
  // reaches the menu in well under a second.
  float firstFillSeconds = 0.15f;
  float lastFillSeconds = 0.15f;
  // The scene to load; empty: the one LoadUIAsync picks for a first start.
  std::string nextScene;
  // Stays on the splash with the scene held back (a picture of the splash).
  bool hold = false;

  // Shown by the splash.
  float process = 0;                 // 0 .. 1
  std::string labelLoading = "Loading";
  std::string txtProcess = "0%";

  void DisplayProcess(float value);
  // Starts the chain (once; the scene's start does it).
  void LoadScene();
  // Called by the services when the advertising adapters are ready; the chain waits for it
  // (remembered for a manager that does not exist yet).
  static void AdsReady();
  static void ResetAdsReady();  // a new run (tests)

  // Where the chain is (tests and the splash read it).
  bool started() const { return started_; }
  bool splashClosed() const { return splashClosed_; }
  bool activated() const { return activated_; }
  // Which way the splash advertisement went, once decided.
  SplashAd splashDecision() const { return decision_; }
  // Real seconds the chain waited for a connection.
  double connectionWaited() const { return connectionWaited_; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  Routine AnimateText();
  Routine Fill(float to, float seconds, bool realTime);
  Routine LoadAsyncGame(std::string scene);
  Routine WaitForConnection();
  Routine SplashAdvertisement();
  void CloseSplash() { splashClosed_ = true; }
  void Step(int n);

  std::shared_ptr<SceneLoad> op_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool started_ = false, splashClosed_ = false, activated_ = false;
  SplashAd decision_ = SplashAd::Offline;
  double connectionWaited_ = 0;
};

}  // namespace rb
