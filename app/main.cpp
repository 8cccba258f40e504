// The ragbrawl program: parses the command line, opens the profile and runs the game
// (or one of its tools) in a window or headless.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "Options.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"

using namespace rb;

int main(int argc, char** argv) {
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

  Random::Global().Seed(opt->seed);
  std::string dataDir = opt->dataDir.empty() ? DefaultDataDir() : opt->dataDir;
  PersistentStore::SetCurrent(PersistentStore::Open((std::filesystem::path(dataDir) / "profile.db").string()));

  AppConfig cfg;
  cfg.headless = opt->headless;
  cfg.fullscreen = opt->fullscreen;
  cfg.silent = opt->silent;
  cfg.width = opt->width;
  cfg.height = opt->height;
  cfg.frames = opt->frames;
  cfg.screenshot = opt->screenshot;
  Application app(cfg);
  if (!app.Init()) return 1;
  log::Info("Ragbrawl started ({}), profile in {}", app.headless() ? "headless" : "windowed", dataDir);

  app.world().scenes().Register("PhysicsDemo", [](World& w) { ragbrawl::BuildPhysicsDemo(w); });
  app.world().scenes().LoadScene("PhysicsDemo");
  return app.Run();
}
