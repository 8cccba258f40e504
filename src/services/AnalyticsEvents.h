// The analytics events the game sends through the gateway: plain events, advertising
// life-cycle events, user properties, level start / win / loss with their once-per-level
// events (the first 50 levels only), and currency spent and earned. Everything goes to the
// analytics manager, which queues, checks and sends.
#pragma once

#include <functional>
#include <string>

#include "services/AdsEvent.h"
#include "services/AnalyticsTypes.h"

namespace rb {

class AnalyticsManager;

class AnalyticsEvents {
 public:
  // The manager of the moment (null: events are lost with a line).
  explicit AnalyticsEvents(std::function<AnalyticsManager*()> manager) : manager_(std::move(manager)) {}

  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const AnalyticsParams& parameters);
  void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
  void LogAdsEvent(AdsEvent eventType, const std::string& placement, const std::string& errorMsg);
  void LogAdsEvent(AdsEvent eventType, const AnalyticsParams& parameters);
  void LogAdsEvent(AdsEvent eventType, const AnalyticsParams& parameters, const std::string& placement,
                   const std::string& errorMsg);

  void SetUserProperty(const std::string& name, const std::string& value);
  void SetPropertyRetentionDay(const std::string& value);  // "retent_type"
  void SetPropertyDayPlayed(const std::string& value);  // "days_playing"
  void SetPropertyPayPlayed(const std::string& value);  // "paying_type"
  void SetPropertyLevel(const std::string& value);      // "level_reach"
  void SetPropertyAppVersion();                         // "app_version"
  void SetPropertyCoinSpend(const std::string& value);  // "total_spent"
  void SetPropertyCoinEarn(const std::string& value);   // "total_earn"

  void LogLevelStartWithParameter(int level);
  void LogLevelCompleteWithParameter(int level);
  void LogLevelFailWithParameter(int level);
  void LogLevelStartWithParameter(const std::string& gamename, int level);
  void LogLevelCompleteWithParameter(const std::string& gamename, int level);
  void LogLevelFailWithParameter(const std::string& gamename, int level);

  void LogSpendCurrency(const std::string& typeCurrency, int amountSpend, const std::string& itemName);
  void LogEarnCurrency(const std::string& typeCurrency, int amountEarn, const std::string& source);

 private:
  AnalyticsManager* Manager() const { return manager_ ? manager_() : nullptr; }

  std::function<AnalyticsManager*()> manager_;
};

}  // namespace rb
