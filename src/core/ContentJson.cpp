/*
 * Reads typed values and lists of entries out of JSON content, and survives bad data by logging a
 * warning and carrying on. The Read overloads look a key up through Field and write the output
 * only on success, so callers fill in defaults first. ReadList gathers entries given inline, in
 * one file or as a folder, and passes each through ResolveEntry, which follows a file name to its
 * object. A source text travels along so that warnings can say where the bad value stands.
 */
#include "core/ContentJson.h"

#include <cmath>
#include <limits>

#include "core/Log.h"
#include "core/Resources.h"

namespace rb::content {

namespace {
const json* Field(const json& j, std::string_view key) {
  // A missing key, or a j that is no object, gives null, which the Read overloads take as "not
  // set" and pass over without a warning. A key that is present with a JSON null does get one.
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
void Bad(std::string_view source, std::string_view key, const json& v, std::string_view want) {
  log::Warn("{}: \"{}\" is {}, not {}; keeping the default", source, key, v.dump(), want);
}
}  // namespace

bool Read(const json& j, std::string_view key, int& out, std::string_view source) {
  const json* v = Field(j, key);
  if (!v) return false;
  // The range is checked in 64 bits before narrowing, so 3000000000 is refused instead of wrapping
  // to a negative int. A value written as 5.0 is a floating-point number in JSON terms and is
  // refused too.
  if (v->is_number_integer() && v->get<int64_t>() >= std::numeric_limits<int>::min() &&
      v->get<int64_t>() <= std::numeric_limits<int>::max()) {
    out = static_cast<int>(v->get<int64_t>());
    return true;
  }
  Bad(source, key, *v, "a whole number");
  return false;
}

bool Read(const json& j, std::string_view key, int64_t& out, std::string_view source) {
  const json* v = Field(j, key);
  if (!v) return false;
  if (v->is_number_integer()) {
    out = v->get<int64_t>();
    return true;
  }
  Bad(source, key, *v, "a whole number");
  return false;
}

bool Read(const json& j, std::string_view key, float& out, std::string_view source) {
  const json* v = Field(j, key);
  if (!v) return false;
  // Whole numbers pass as well, so 3 is as good as 3.0 here.
  if (v->is_number() && std::isfinite(v->get<double>())) {
    out = v->get<float>();
    return true;
  }
  Bad(source, key, *v, "a number");
  return false;
}

bool Read(const json& j, std::string_view key, bool& out, std::string_view source) {
  const json* v = Field(j, key);
  if (!v) return false;
  if (v->is_boolean()) {
    out = v->get<bool>();
    return true;
  }
  if (v->is_number_integer()) {
    // Zero is false and any other whole number is true, -1 included.
    out = v->get<int64_t>() != 0;
    return true;
  }
  Bad(source, key, *v, "true or false");
  return false;
}

bool Read(const json& j, std::string_view key, std::string& out, std::string_view source) {
  const json* v = Field(j, key);
  if (!v) return false;
  if (v->is_string()) {
    out = v->get<std::string>();
    return true;
  }
  Bad(source, key, *v, "a text");
  return false;
}

// Accepts either the exact, case-sensitive name or the number. A number must also appear in the
// table, so the caller never receives a value outside it.
std::optional<int> ReadEnum(const json& v, std::span<const EnumName> names, std::string_view what, std::string_view source) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    for (const EnumName& n : names) {
      if (n.name == s) return n.value;
    }
  } else if (v.is_number_integer()) {
    const int64_t x = v.get<int64_t>();
    for (const EnumName& n : names) {
      if (n.value == x) return n.value;
    }
  }
  log::Warn("{}: {} is not a known {}", source, v.dump(), what);
  return std::nullopt;
}

std::string_view EnumToName(int value, std::span<const EnumName> names) {
  for (const EnumName& n : names) {
    if (n.value == value) return n.name;
  }
  // An empty view tells the caller that the value has no name.
  return {};
}

// An inline object leaves source alone; a file name replaces it, even when loading then fails, so
// later messages name the file that holds the data.
std::optional<json> ResolveEntry(const json& entry, std::string& source) {
  if (entry.is_object()) return entry;
  if (entry.is_string()) {
    source = entry.get<std::string>();
    auto j = resources::LoadJson(source);  // logs a missing or broken file itself
    if (!j) return std::nullopt;
    // A file must hold the object itself: one that holds another file name is refused, so
    // references cannot chain or loop.
    if (!j->is_object()) {
      log::Warn("{}: expected an object, found {}; skipped", source, j->type_name());
      return std::nullopt;
    }
    return j;
  }
  log::Warn("{}: entry {} is neither an object nor a file name; skipped", source, entry.dump());
  return std::nullopt;
}

// Bad entries are dropped and the rest kept, in order. The result can therefore be shorter than
// the list, and an entry's place in it need not be its index there. If an object has both a "file"
// and a "folder" text, the file wins.
std::vector<Entry> ReadList(const json& list, std::string_view what, std::string_view source) {
  std::vector<Entry> out;
  auto addAll = [&](const json& arr, const std::string& from) {
    for (size_t i = 0; i < arr.size(); ++i) {
      // For the third element of a list called "pieces" in a.json this gives "a.json pieces[2]",
      // the index counted before any entry is dropped.
      std::string src = from + " " + std::string(what) + "[" + std::to_string(i) + "]";
      if (auto e = ResolveEntry(arr[i], src)) out.push_back({std::move(*e), std::move(src)});
    }
  };
  if (list.is_array()) {
    addAll(list, std::string(source));
  } else if (list.is_object() && list.contains("file") && list["file"].is_string()) {
    const std::string file = list["file"].get<std::string>();
    auto j = resources::LoadJson(file);
    if (j && j->is_array()) {
      addAll(*j, file);
    } else if (j) {
      log::Warn("{}: the {} list must be an array; none loaded", file, what);
    }
  } else if (list.is_object() && list.contains("folder") && list["folder"].is_string()) {
    for (const std::string& file : resources::ListJson(list["folder"].get<std::string>())) {
      std::string src = file;
      // Wrapping the name as a JSON string sends it down ResolveEntry's file branch, with the same
      // checks as a name written in a list.
      if (auto e = ResolveEntry(json(file), src)) out.push_back({std::move(*e), std::move(src)});
    }
  } else if (!list.is_null()) {
    // A null list is not reported and simply yields no entries.
    log::Warn("{}: the {} list {} is neither an array, {{\"file\": ...}} nor {{\"folder\": ...}}; none loaded", source, what,
              list.dump());
  }
  return out;
}

}  // namespace rb::content
