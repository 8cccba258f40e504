// Reading authored progression data: fields that are missing keep their defaults, fields
// of the wrong kind are logged (naming the file) and keep them too, so one bad number in a
// content file never stops the game.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rb::content {

using nlohmann::json;

// Each returns true when the field was present and read.
bool Read(const json& j, std::string_view key, int& out, std::string_view source);
bool Read(const json& j, std::string_view key, int64_t& out, std::string_view source);
bool Read(const json& j, std::string_view key, float& out, std::string_view source);
bool Read(const json& j, std::string_view key, bool& out, std::string_view source);
bool Read(const json& j, std::string_view key, std::string& out, std::string_view source);

// An enumeration written as a member name ("Heal") or as its number. `names` lists the
// members with their values; nothing (and a log line) for anything else.
struct EnumName {
  std::string_view name;
  int value;
};
std::optional<int> ReadEnum(const json& v, std::span<const EnumName> names, std::string_view what, std::string_view source);
std::string_view EnumToName(int value, std::span<const EnumName> names);

// One entry of an authored list: an object, or a text naming a content file that holds one.
// `source` becomes the file's name when the entry names a file.
std::optional<json> ResolveEntry(const json& entry, std::string& source);
// An authored list: an inline array of entries, {"file": path} for a file holding such an
// array, or {"folder": path} for a folder with one entry per file (in name order).
// Each result carries the text to name it by in log lines.
struct Entry {
  json value;
  std::string source;
};
std::vector<Entry> ReadList(const json& list, std::string_view what, std::string_view source);

}  // namespace rb::content
