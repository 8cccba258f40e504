/*
 * Turns the JSON table of in-app remote-config defaults into typed entries. Loading fetches the
 * document and hands it to the parser, which checks each entry by itself, so one bad entry costs
 * only that entry. Schema and Find then answer from the parsed list.
 */
#include "services/ConstRemoteConfig.h"

#include "core/Log.h"
#include "core/Resources.h"

namespace rb {

std::map<std::string, ConfigType> RemoteConfigDefaults::Schema() const {
  std::map<std::string, ConfigType> s;
  for (const auto& k : keys) s[k.key] = k.type;
  return s;
}

// Linear search. The pointer refers into keys, so it lasts only while this table lives and its
// list is unchanged; an unknown key gives nullptr.
const RemoteConfigKey* RemoteConfigDefaults::Find(const std::string& key) const {
  for (const auto& k : keys) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

RemoteConfigDefaults ParseRemoteConfigDefaults(const nlohmann::json& j) {
  RemoteConfigDefaults d;
  if (!j.is_object()) {
    log::Error("remote_config.json: not an object; no in-app defaults");
    return d;
  }
  // A missing or non-integer version leaves the struct's initial 1 in place and does not stop the
  // parsing.
  if (j.contains("DefaultConfig_Ver") && j["DefaultConfig_Ver"].is_number_integer()) d.version = j["DefaultConfig_Ver"].get<int>();
  if (!j.contains("keys") || !j["keys"].is_array()) {
    log::Error("remote_config.json: \"keys\" must be a list");
    return d;
  }
  for (const auto& e : j["keys"]) {
    if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || !e.contains("type") || !e["type"].is_string()) {
      log::Error("remote_config.json: an entry without a key or a type was skipped");
      continue;
    }
    RemoteConfigKey k;
    k.key = e["key"].get<std::string>();
    const std::string type = e["type"].get<std::string>();
    if (type == "bool") k.type = ConfigType::Bool;
    else if (type == "integer") k.type = ConfigType::Integer;
    else if (type == "real") k.type = ConfigType::Real;
    else if (type == "text") k.type = ConfigType::Text;
    else {
      log::Error("remote_config.json: \"{}\" has the unknown type \"{}\"; skipped", k.key, type);
      continue;
    }
    // A default of the wrong type costs only the value: the key is still added, so Schema keeps
    // its type while value stays empty.
    if (e.contains("default")) {
      const auto& v = e["default"];
      bool ok = true;
      switch (k.type) {
        case ConfigType::Bool: ok = v.is_boolean(); if (ok) k.value = v.get<bool>(); break;
        case ConfigType::Integer: ok = v.is_number_integer(); if (ok) k.value = v.get<int64_t>(); break;
        // is_number also accepts whole numbers, so a default of 3 becomes 3.0 here, whereas the
        // Integer case refuses 3.0.
        case ConfigType::Real: ok = v.is_number(); if (ok) k.value = v.get<double>(); break;
        case ConfigType::Text: ok = v.is_string(); if (ok) k.value = v.get<std::string>(); break;
      }
      if (!ok) log::Error("remote_config.json: the default of \"{}\" is not of its type; left out", k.key);
    }
    d.keys.push_back(std::move(k));
  }
  return d;
}

RemoteConfigDefaults LoadRemoteConfigDefaults() {
  auto j = resources::LoadJson("services/remote_config");
  if (!j) {
    log::Error("Remote config: no in-app defaults (content/services/remote_config.json)");
    return {};
  }
  return ParseRemoteConfigDefaults(*j);
}

}  // namespace rb
