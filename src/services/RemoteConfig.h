// Connects the game to the remote-configuration service: versioned in-app defaults, one
// fetch at start, typed values for the gateway's getters, and per-key subscriptions told of
// real-time changes. Its start also runs the readiness check of the analytics platform
// (both come from the same client platform).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Singleton.h"
#include "engine/scene/Object.h"
#include "services/ConstRemoteConfig.h"
#include "services/RemoteConfigClient.h"

namespace rb {

// A subscriber's callback. Subscriptions compare callbacks by identity, so keep the pointer
// to unsubscribe (MakeConfigListener makes one).
using ConfigListener = std::shared_ptr<const std::function<void(const std::string&)>>;
ConfigListener MakeConfigListener(std::function<void(const std::string&)> fn);

class RemoteConfig : public Singleton<RemoteConfig> {
 public:
  static constexpr const char* kVersionKey = "DefaultConfig_Ver";


  std::shared_ptr<RemoteConfigClient> Remote_Config;  // the client (an empty in-memory one if none is set)
  int DefaultConfig_Ver = 1;                          // authored: the app's defaults version
  bool showConfig = false;
  std::map<std::string, std::vector<ConfigListener>> OnNewConfig;  // by upper-cased key
  bool IsLoadDataComplete = false;
  // The in-app default table (content/services/remote_config.json unless set before start).
  RemoteConfigDefaults defaults;
  // A fetch reported as still pending is waited for this long before the start goes on.
  float pendingFetchLimitSeconds = 15;

  bool ContainsKey(const std::string& key) const;
  // A developer override of the key (ConfigOverrides.h) first, then the service's value.
  ConfigValue GetValue(const std::string& key) const;
  // The key as the service or the default table spells it (compared ignoring case), or ""
  // for a key neither knows.
  std::string KnownKey(const std::string& key) const;
  static std::string UpperKey(std::string key);
  void AddChangeConfig(const std::string& key, const ConfigListener& act);
  void RemoveChangeConfig(const std::string& key, const ConfigListener& act = nullptr);
  void ActiveConfig(const std::vector<std::string>& keys);
  Routine FetchDataAsync();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  Routine StartSequence();
  Routine InitRemoteConfig();
  Routine FetchComplete(FetchOutcome outcome);
  void FinishStart();
  ConfigTable InAppTable() const;
  ConfigTable TableFromActive(int version) const;
  std::string ValuesJson() const;
  void OnRealtimeUpdate(const ConfigUpdate& update);
  RemoteConfigClient& Client();

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rb
