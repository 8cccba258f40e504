/*
 * CanClick keeps its locks in one static list that outlives worlds and screens. Each call first
 * drops the locks that have ended, then looks for the button among the rest, and only a press that
 * gets through adds a lock. DelayCallBack does not use that list: it hands a coroutine to the
 * current world's routines.
 */
#include "ui/App.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "ui/SoundAndMusicController.h"

namespace rb {

namespace {

struct Lock {
  const void* button;
  const World* world;  // whose clock `until` is on
  double until;        // real seconds
};
std::vector<Lock>& Locks() {
  static std::vector<Lock> locks;
  return locks;
}


// Takes the action by value so that the coroutine's frame owns it during the wait.
Routine AfterRealSeconds(std::function<void()> action, float seconds) {
  co_await WaitRealSeconds(seconds);
  if (action) action();
}

}  // namespace

bool App::CanClick(const void* button, float timeDelay) {
  const World* world = World::CurrentOrNull();
  const double now = world ? world->time().realtimeSinceStartup() : 0;
  auto& locks = Locks();
  // A lock ends with its delay, or with the world whose clock it was on.
  std::erase_if(locks, [now, world](const Lock& l) { return l.world != world || l.until <= now; });
  if (std::any_of(locks.begin(), locks.end(), [button](const Lock& l) { return l.button == button; })) return false;
  // Cut to whole milliseconds: 0.2505 s locks for 0.25 s.
  locks.push_back({button, world, now + static_cast<int>(timeDelay * 1000) / 1000.0});
  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) snd->PlayClick();
  return true;
}

void App::DelayCallBack(std::function<void()> action, float time) {
  World* w = World::CurrentOrNull();
  const float seconds = static_cast<int>(time * 1000) / 1000.0f;
  if (!w || seconds <= 0) {
    if (action) action();
    return;
  }
  w->routines().Start(nullptr, AfterRealSeconds(std::move(action), seconds));
}

void App::Reset() { Locks().clear(); }

}  // namespace rb
