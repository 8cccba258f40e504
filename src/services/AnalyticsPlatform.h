// The analytics service's client as the game uses it: a collection switch, a user id, user
// properties and events with typed parameters. The desktop writes them to a file (and may
// upload them); the in-memory one records them for tests.
#pragma once

#include <string>
#include <vector>

#include "services/AnalyticsTypes.h"

namespace rb {

class AnalyticsPlatform {
 public:
  virtual ~AnalyticsPlatform() = default;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  // Game thread, every frame: background work such as uploads.
  virtual void Update() {}
  // Whether what is recorded may leave the device (the player's consent to sending usage
  // statistics). Recording goes on either way; only the sending stops.
  virtual void SetUploadAllowed(bool allowed) { uploadAllowed_ = allowed; }
  bool UploadAllowed() const { return uploadAllowed_; }
  // Nothing recorded until now is ever sent (what was kept while the player said no).
  virtual void SkipUnsent() {}
  // Deletes what is kept on the device.
  virtual void ClearRecorded() {}
  // Last chance before the game exits: everything kept is on disk when this returns.
  virtual void Shutdown() {}

 private:
  bool uploadAllowed_ = true;
};

class MemoryAnalyticsPlatform : public AnalyticsPlatform {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    const AnalyticsParameter* Find(std::string_view n) const {
      for (const auto& p : parameters) {
        if (p.name == n) return &p;
      }
      return nullptr;
    }
  };
  void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
  void SetUserId(const std::string& id) override { userId = id; }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    properties.emplace_back(name, value);
  }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
    events.push_back({name, parameters});
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
  }

  void SkipUnsent() override { ++skips; }
  void ClearRecorded() override {
    ++clears;
    events.clear();
  }

  bool collectionEnabled = false;
  int skips = 0, clears = 0;
  std::string userId;
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<Event> events;
};

}  // namespace rb
