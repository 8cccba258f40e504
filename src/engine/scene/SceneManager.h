// Scenes by name and build index. A scene is a builder that fills the world with its
// objects; loading one destroys the objects of the last (except persistent ones) and runs
// the builder. Background loading reports progress over a few frames and can hold back
// the switch until the caller allows it, so a loading screen can wait for its services.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"

namespace rb {

class World;

struct SceneLoad {
  std::string name;
  float progress = 0;               // 0 .. 0.9 while preparing, 1 when active
  bool allowSceneActivation = true;
  bool isDone = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(World&)>;
  explicit SceneManager(World& w) : world_(w) {}

  // Scenes get build indices in the order they are added.
  void Register(std::string name, Builder builder);
  int BuildIndexOf(std::string_view name) const;
  std::string NameOf(int buildIndex) const;
  int SceneCount() const { return static_cast<int>(scenes_.size()); }

  // Switches at the end of the current frame. False (with a log line) for an unknown scene.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Prepares over a few frames; activates once allowSceneActivation is true.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);

  const std::string& activeSceneName() const { return active_; }
  int activeSceneIndex() const { return BuildIndexOf(active_); }
  // Raised after a scene's builder ran (name of the scene).
  Event<const std::string&> onSceneLoaded;

  // Called by the world at the end of every frame.
  void Update();

 private:
  struct Entry {
    std::string name;
    Builder build;
  };
  void Activate(const Entry& e);
  const Entry* FindEntry(std::string_view name) const;

  World& world_;
  std::vector<Entry> scenes_;
  std::string active_;
  std::shared_ptr<SceneLoad> pending_;
  int pendingFrames_ = 0;
  int nextSceneId_ = 1;
};

}  // namespace rb
