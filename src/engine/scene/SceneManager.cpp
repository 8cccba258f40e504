/*
 * Keeps the list of scene builders and carries out at most one pending scene switch. A load
 * request only records a SceneLoad; Update, run once per frame, counts down the preparation, waits
 * for allowSceneActivation and then calls Activate. The caller follows the same shared SceneLoad
 * to read progress and to hold back the switch.
 */
#include "engine/scene/SceneManager.h"

#include "core/Log.h"
#include "engine/scene/World.h"

namespace rb {

namespace {
// Frames a background load takes to "prepare" before it can activate. Our scenes are
// built from code and data already in memory, so this only keeps the loading flow honest.
constexpr int kPrepareFrames = 3;
}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
  for (auto& e : scenes_) {
    if (e.name == name) {
      // Registering a name again swaps the builder in place, so existing build indices stay valid.
      e.build = std::move(builder);
      return;
    }
  }
  scenes_.push_back({std::move(name), std::move(builder)});
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string SceneManager::NameOf(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) return {};
  return scenes_[buildIndex].name;
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
  for (auto& e : scenes_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

bool SceneManager::LoadScene(std::string_view name) {
  auto op = LoadSceneAsync(name);
  if (!op) return false;
  pendingFrames_ = 0;  // no preparation: switch at the end of this frame
  return true;
}

bool SceneManager::LoadScene(int buildIndex) { return LoadScene(NameOf(buildIndex)); }

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!FindEntry(name)) {
    log::Error("Scene '{}' is not in the build", name);
    return nullptr;
  }
  // A new request replaces one still waiting; the earlier handle then never becomes done.
  pending_ = std::make_shared<SceneLoad>();
  pending_->name = std::string(name);
  pendingFrames_ = kPrepareFrames;
  return pending_;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
  std::string n = NameOf(buildIndex);
  if (n.empty()) {
    log::Error("No scene has build index {}", buildIndex);
    return nullptr;
  }
  return LoadSceneAsync(n);
}

void SceneManager::Update() {
  if (!pending_) return;
  if (pendingFrames_ > 0) {
    --pendingFrames_;
    // With 3 frames, successive updates report 0.3, 0.6 and 0.9; the fourth can activate.
    pending_->progress = 0.9f * (1.0f - static_cast<float>(pendingFrames_) / kPrepareFrames);
    return;
  }
  pending_->progress = 0.9f;
  if (!pending_->allowSceneActivation) return;
  auto op = pending_;
  // Cleared before activation, so a load requested by the builder or an onSceneLoaded listener
  // becomes the next pending one instead of being wiped.
  pending_.reset();
  if (const Entry* e = FindEntry(op->name)) Activate(*e);
  op->progress = 1.0f;
  op->isDone = true;
}

void SceneManager::Activate(const Entry& e) {
  world_.DestroySceneObjects();
  // Set before the builder runs, because each GameObject copies the current scene id when
  // constructed.
  world_.SetCurrentSceneId(nextSceneId_++);
  active_ = e.name;
  {
    // The inner block ends this scope before onSceneLoaded is raised.
    BuildScope scope(world_);
    if (e.build) e.build(world_);
  }
  onSceneLoaded.Invoke(active_);
}

}  // namespace rb
