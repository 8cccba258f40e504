// All of the game's analytics pass through here. Until the platform is ready and collection
// is on, events wait in a queue that is kept in the preference store across restarts; every
// name is checked against the platform's rules first, and parameters are put in the
// platform's types and limits.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "services/AdsEvent.h"
#include "services/AnalyticsPlatform.h"
#include "services/AnalyticsTypes.h"

namespace rb {

class AnalyticsManager : public Component {
 public:
  static constexpr const char* kQueueKey = "ANALYTICS_EVENT_CACHE";

  bool isAnalyticsEnabled = false;
  std::deque<AnalyticsEventData> eventQueue;
  // The platform client; an in-memory one when none is given.
  std::shared_ptr<AnalyticsPlatform> platform;
  // The platform's readiness check has finished (the gateway's IsCheckFirebase).
  std::function<bool()> isPlatformReady;
  // Told of every collection switch (the gateway mirrors it in AllowAnalyticCollection).
  std::function<void(bool)> onCollectionChanged;
  // A remote-configuration value as text (GetConfigData).
  std::function<std::string(const std::string&)> configValue;

  void LogGameEvent(const std::string& eventName);
  void LogGameEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
  void LogGameEvent(const std::string& eventName, const AnalyticsParams& parameters);
  void LogAdsEvent(AdsEvent eventType, const std::string& placement = "", const std::string& errorMsg = "");
  void LogAdsEvent(AdsEvent eventType, const AnalyticsParams& parameters, const std::string& placement = "",
                   const std::string& errorMsg = "");
  void TryLogOrQueue(const std::string& eventName, const AnalyticsParams& parameters, const std::string& placement,
                     const std::string& errorMsg);
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetUserId(const std::string& userID);
  void SetAnalyticsCollection(bool enabled);
  std::string GetConfigData(const std::string& cfgName) const;

  void LoadQueue();
  void SaveQueue() const;
  void FlushQueue();

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  bool PlatformReady() const { return isPlatformReady && isPlatformReady(); }
  AnalyticsEventData MakeRecord(const std::string& eventName, const AnalyticsParams& parameters,
                                const std::string& placement, const std::string& errorMsg) const;
  void EnqueueEvent(const std::string& eventName, const AnalyticsParams& parameters, const std::string& placement,
                    const std::string& errorMsg);
  void SendEvent(const AnalyticsEventData& data);
  AnalyticsPlatform& Platform();
};

}  // namespace rb
