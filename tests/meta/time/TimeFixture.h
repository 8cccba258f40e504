// A world holding a TimeService on a fake device clock, restartable on the same profile.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/device/DeviceClock.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "meta/time/TimeService.h"

namespace rb::timetest {

struct TimeFixture : ::testing::Test {
  std::unique_ptr<World> world;
  std::unique_ptr<device::FakeClock> clock;
  TimeService* time = nullptr;
  std::vector<std::string> retentionSent;
  int checkerRequests = 0;

  void SetUp() override { PersistentStore::SetCurrent(PersistentStore::OpenInMemory()); }
  void TearDown() override {
    world.reset();
    clock.reset();
  }

  // Starts the game at local time `local` in a zone `offset` minutes east of UTC. The
  // profile is kept from the last start, as on a phone.
  void Boot(DateTime local, int offset = 420, std::function<void(TimeService&)> configure = {}) {
    world.reset();
    clock.reset();
    clock = std::make_unique<device::FakeClock>(local.AddMinutes(-offset), offset, 0);
    world = std::make_unique<World>();
    BuildScope scope(*world);
    time = &world->CreateObject("My Time").AddComponent<TimeService>();
    time->isAllowGetTimeOnline = false;
    time->links.setPropertyRetentionDay = [this](const std::string& v) { retentionSent.push_back(v); };
    time->links.ensureConnectivityChecker = [this] { ++checkerRequests; };
    if (configure) configure(*time);
  }

  // Frames of 1/60 s of device and world time; with `realPace` each frame also waits a
  // little real time so that network answers can arrive.
  void Run(double seconds, bool realPace = false) {
    const float dt = 1.0f / 60.0f;
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) Frame(dt, realPace);
  }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds, bool realPace = false) {
    const float dt = 1.0f / 60.0f;
    for (int i = 0, n = static_cast<int>(maxSeconds * 60); i < n && !done(); ++i) Frame(dt, realPace);
    return done();
  }
  void Frame(float dt, bool realPace) {
    if (realPace) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    clock->Advance(dt);
    world->Step(dt);
    net::PumpMainThread();
  }
  PersistentStore& store() { return PersistentStore::Current(); }
};

}  // namespace rb::timetest
