// The ragbrawl program: parses the command line, opens the profile and runs the game
// (or one of its tools) in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentCheck.h"
#include "DataFolder.h"
#include "DemoScene.h"
#include "Options.h"
#include "arena/MapPreview.h"
#include "core/Log.h"
#include "core/LogHistory.h"
#include "core/Random.h"
#include "engine/device/DeviceInfo.h"
#include "diagnostics/LocomotionProbe.h"
#include "diagnostics/MatchSimulation.h"
#include "diagnostics/TutorialSimulation.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/DevOverlay.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "match/LoadingScene.h"
#include "match/MatchScene.h"
#include "match/MenuVisualEffectController.h"
#include "match/QuickModeController.h"
#include "match/TutorialScene.h"
#include "progression/UserData.h"
#include "services/BridgeController.h"
#include "services/GameFacts.h"
#include "services/ServiceSetup.h"
#include "stickman/InputController.h"
#include "stickman/StickmanTemplate.h"
#include "ui/DevTools.h"
#include "ui/GameControls.h"
#include "ui/LoadingManager.h"
#include "ui/PlayerSettings.h"
#include "ui/ScreenSets.h"
#include "ui/TutorialCompleteUI.h"
#include "ui/UIController.h"

using namespace rb;

namespace {
// Whether a window can be opened: an X or Wayland display, or a video driver chosen by hand.
bool HasDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* s = std::getenv(v);
    if (s && *s) return true;
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  log::History::Program().Attach();  // the on-screen log shows the start-up too
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto opt = ragbrawl::ParseOptions(args, error);
  if (!opt) {
    std::fprintf(stderr, "ragbrawl: %s\n\n%s", error.c_str(), ragbrawl::UsageText().c_str());
    return 2;
  }
  if (opt->help) {
    std::fputs(ragbrawl::UsageText().c_str(), stdout);
    return 0;
  }
  if (opt->version) {
    std::puts(ragbrawl::VersionText().c_str());
    return 0;
  }

  // With nowhere to show a window the game runs headless; with nothing asked of it there,
  // it plays one match with the autopilot and says how it went.
  if (!opt->headless && !HasDisplay()) {
    std::fputs("No display found: starting Ragbrawl headless (see --help for --frames and --screenshot).\n", stderr);
    opt->headless = true;
  }
  const bool headlessWithNoJob = opt->headless && opt->frames < 0 && opt->simMatches == 0 && !opt->quickMatch &&
                                 opt->mapStyle < 0 && opt->demo.empty() && opt->probe.empty() && opt->screen.empty() && !opt->tutorial;
  // A picture of one screen: a short headless run unless told how long.
  if (!opt->screen.empty() && opt->headless && opt->frames < 0) opt->frames = 60;
  // The tutorial headless and with no frame count: the autopilot plays it through to the menu.
  const bool tutorialRun = opt->tutorial && opt->headless && opt->frames < 0;

  GameControls::ParseMoveStyle(opt->controls, GameControls::preferredMoveStyle);
  Random::Global().Seed(opt->seed);
  Random::Cosmetic().Seed(opt->seed * 7919 + 1);
  std::string dataDir = opt->dataDir.empty() ? DefaultDataDir() : opt->dataDir;
  std::optional<ragbrawl::DataFolder> folder = ragbrawl::OpenDataFolder(dataDir, error);
  if (!folder) {
    std::fprintf(stderr, "ragbrawl: %s\n", error.c_str());
    return 2;
  }
  PersistentStore::SetCurrent(PersistentStore::Open((std::filesystem::path(dataDir) / "profile.db").string()));
  // However the run ends: what a busy file kept back is saved, and the exit backup made.
  struct StoreDown {
    ~StoreDown() { PersistentStore::Current().Shutdown(); }
  } storeDown;
  // (After the profile: loading the registry unlocks the starting weapon in it.)
  if (opt->stickmanFile.empty()) {
    if (auto fault = ragbrawl::CheckRequiredContent()) {
      std::fprintf(stderr, "ragbrawl: the game cannot run on its content: %s\n", fault->c_str());
      return 2;
    }
  }
  if (opt->levelGiven) PersistentStore::Current().SetInt("CurrentLevel", opt->level);
  // The player's own choices from the settings, unless the command line made one for this run.
  if (!opt->controlsGiven) GameControls::preferredMoveStyle = playersettings::StoredMoveStyle();
  const playersettings::FrameCap frameCap = playersettings::StoredFrameCap();

  if (!opt->probe.empty()) {
    log::SetMinLevel(LogLevel::Warning);
    StickmanDef def = StickmanDef::Default();
    if (!opt->stickmanFile.empty()) {
      std::ifstream in(opt->stickmanFile);
      if (!in || std::filesystem::is_directory(opt->stickmanFile)) {
        std::fprintf(stderr, "ragbrawl: the stickman file %s cannot be read\n", opt->stickmanFile.c_str());
        return 2;
      }
      nlohmann::json j;
      try {
        in >> j;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "ragbrawl: %s is not valid JSON: %s\n", opt->stickmanFile.c_str(), e.what());
        return 2;
      }
      def = StickmanDef::FromJson(j);
    }
    if (!opt->screenshot.empty() && !probe::RenderStrip(def, opt->screenshot)) return 1;
    auto results = probe::RunLocomotion(def);
    auto report = probe::ToJson(results);
    bool all = true;
    for (const auto& r : results) all = all && r.pass;
    if (!opt->report.empty()) {
      std::ofstream out(opt->report);
      out << report.dump(2) << "\n";
    } else {
      std::puts(report.dump(2).c_str());
    }
    return all ? 0 : 3;
  }

  bool simulate = opt->simMatches > 0 || (opt->quickMatch && opt->headless) || headlessWithNoJob;
  AppConfig cfg;
  cfg.headless = opt->headless || simulate || tutorialRun;
  cfg.fullscreen = opt->fullscreen || UserData::Is(playersettings::kFullscreen);
  cfg.pacing = playersettings::PacingFor(frameCap, 60);
  cfg.silent = opt->silent;
  cfg.width = opt->width;
  cfg.height = opt->height;
  cfg.frames = opt->frames;
  cfg.screenshot = opt->screenshot;
  Application app(cfg);
  if (!app.Init()) return 1;
  if (frameCap == playersettings::FrameCap::Display) app.SetFramePacing(playersettings::PacingFor(frameCap, app.DisplayRefreshRate()));
  log::Info("Ragbrawl started ({}), profile in {}", app.headless() ? "headless" : "windowed", dataDir);
  DevToolsOptions dev;
  dev.showFps = opt->showFps;
  dev.showLog = opt->showLog;
  dev.showColliders = opt->showColliders;
  dev.fpsLogPath = opt->fpsLog;
  dev.recordDir = opt->recordDir;
  dev.screenshotDir = (std::filesystem::path(dataDir) / "screenshots").string();
  dev.recordingsDir = (std::filesystem::path(dataDir) / "recordings").string();
  DevOverlay::Install(app, dev);

  // The outside services live for the whole run. Simulated matches never touch the
  // network: their numbers must not depend on what a server answers.
  GameFacts& facts = GameFacts::Get();
  facts.currentLevel = [] { return UserData::CurrentPlayingLevel(); };
  facts.quitApplication = [&app] { app.RequestQuit(); };
  facts.showFrameRate = [](bool on) {
    if (DevOverlay* tools = DevOverlay::gInstance()) tools->showFps = on;
  };
  if (!app.headless()) {
    // A desktop has no in-app review: rating opens the game's store page in the browser.
    facts.openUrl = [](const std::string& url) { device::OpenUrl(url); };
    facts.requestInAppReview = [] {
      if (BridgeController* g = BridgeController::gInstance()) device::OpenUrl(g->community.storePageUrl);
    };
  }
  // The advertising adapters are ready: the loading splash may go on to the first scene.
  facts.loadNextScene = [] { LoadingManager::AdsReady(); };
  ServiceOptions so = ServiceOptions::FromEnvironment(dataDir, opt->timeUrls);
  // Looking at one arena or one screen needs no network either, nor the tutorial's autopilot.
  so.offline = opt->offline || simulate || opt->mapStyle >= 0 || !opt->screen.empty() || tutorialRun;
  so.headless = app.headless();
  so.askConsent = !app.headless();  // the game scene's pop-up asks
  ServiceHandles services = StartServices(app.world(), so);
  struct ServicesDown {
    ServiceHandles& h;
    ~ServicesDown() { ShutdownServices(h); }
  } servicesDown{services};

  if (simulate) {
    if (!opt->showLog) log::SetMinLevel(LogLevel::Warning);  // the on-screen log wants every line
    sim::Options sim;
    sim.matches = std::max(1, opt->simMatches);
    if (opt->quickMatch && opt->simMatches == 0) {
      sim.stopAfterFrames = opt->frames >= 0 ? opt->frames : 600;
      sim.screenshot = opt->screenshot;
      sim.holdScreen = opt->holdScreen;
    }
    sim.level = opt->levelGiven ? opt->level : UserData::CurrentPlayingLevel();
    sim.seed = opt->seed;
    sim.report = opt->report;
    sim.maxMinutes = opt->simMinutes;
    if (headlessWithNoJob) {
      sim.printSummary = true;
      sim.fightShot = opt->screenshot.empty() ? (std::filesystem::path(dataDir) / "screenshots" / "headless-match.png").string()
                                              : opt->screenshot;
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(sim.fightShot).parent_path(), ec);
      std::puts("Playing one match with the autopilot (there is no window to play in).");
    }
    const int code = sim::Run(app, sim);
    if (headlessWithNoJob && code == 0) std::printf("A picture of the fight: %s\n", sim.fightShot.c_str());
    return code;
  }

  if (tutorialRun) {
    log::SetMinLevel(LogLevel::Warning);
    sim::TutorialOptions run;
    run.seed = opt->seed;
    run.report = opt->report;
    run.screenshot = opt->screenshot;
    return sim::RunTutorial(app, run);
  }

  if (opt->mapStyle >= 0) {
    int style = opt->mapStyle, id = opt->mapId;
    bool missing = false;
    app.world().scenes().Register("MapPreview", [style, id, &missing, &app](World& w) {
      if (arena::BuildMapPreview(w, style, id)) return;
      missing = true;
      app.RequestQuit();
    });
    app.world().scenes().LoadScene("MapPreview");
    const int code = app.Run();
    if (missing) {
      std::fprintf(stderr, "ragbrawl: there is no arena %d:%d\n", style, id);
      return 2;
    }
    return code;
  }
  if (opt->demo == "physics") {
    app.world().scenes().Register("PhysicsDemo", [](World& w) { ragbrawl::BuildPhysicsDemo(w); });
    app.world().scenes().LoadScene("PhysicsDemo");
    return app.Run();
  }
  if (opt->demo == "menu") {  // the fight behind the main menu, on its own
    app.world().scenes().Register("Menu", [](World& w) { matchscene::Build(w); });
    app.world().scenes().LoadScene("Menu");
    app.StepFrame(1.0f / 60.0f, false);
    if (UIController* ui = UIController::gInstance()) ui->SwitchState(GameUIState::Menu);
    if (MenuVisualEffectController* show = MenuVisualEffectController::gInstance()) show->CheckShowMenuVisual(true);
    return app.Run();
  }
  if (!opt->demo.empty()) {
    std::fprintf(stderr, "ragbrawl: unknown demo '%s'\n", opt->demo.c_str());
    return 2;
  }

  // The game: the loading splash, then the menu (or the tutorial on a first start);
  // --quick-match goes straight into a match, --screen opens one screen for a picture.
  controls::DefineDefaultBindings();
  // --dev: the developer's entries show, and the override screen opens with the game scene.
  screens::SetDeveloperMode(opt->dev);
  if (opt->dev && opt->screen.empty()) screens::OpenConfigOverridesAtStart();  // --screen shows its own
  SceneManager& scenes = app.world().scenes();
  loadingscene::RegisterScenes(scenes);
  tutorialscene::RegisterScenes(scenes);  // after the menu's: it adds "Tutorial"
  if (opt->tutorial) {
    scenes.LoadScene(tutorialscene::kSceneName);
    return app.Run();
  }
  if (opt->screen == "loading") {
    scenes.LoadScene("Loading");
    app.StepFrame(1.0f / 60.0f, false);
    if (LoadingManager* m = LoadingManager::gInstance()) m->hold = true;  // stays on the splash
    return app.Run();
  }
  if (!opt->screen.empty()) {
    scenes.Register("Screen", [](World& w) { matchscene::Build(w); });
    scenes.LoadScene("Screen");
    app.StepFrame(1.0f / 60.0f, false);
    if (!screens::OpenScreen(opt->screen)) {
      std::fprintf(stderr, "ragbrawl: the screen '%s' is not in this build yet (--screen knows %s)\n",
                   opt->screen.c_str(), ragbrawl::ScreenNamesText().c_str());
      return 2;
    }
    return app.Run();
  }
  scenes.LoadScene(opt->quickMatch ? "QuickMode" : "Loading");
  return app.Run();
}
