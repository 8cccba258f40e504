/*
 * Finds the content folder and reads text and JSON files from it. The folder is looked up on first
 * use and kept in one static string shared by all the loaders, so SetContentDir affects later
 * loads only. LoadJson goes through LoadText, and each logs its own kind of failure.
 */
#include "core/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Log.h"

namespace rb::resources {

namespace fs = std::filesystem;

namespace {
std::string& Dir() {
  static std::string d;
  return d;
}
std::string FindContentDir() {
  if (const char* env = std::getenv("RAGBRAWL_CONTENT_DIR"); env && *env) return env;
#ifdef RB_CONTENT_DIR
  if (fs::is_directory(RB_CONTENT_DIR)) return RB_CONTENT_DIR;
#endif
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Climbs from the program's folder towards the root, so a program in a nested build folder
    // still finds a content folder higher up.
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
      if (fs::is_directory(p / "content")) return (p / "content").string();
    }
  }
  return "content";
}
}  // namespace

const std::string& ContentDir() {
  if (Dir().empty()) Dir() = FindContentDir();
  return Dir();
}

void SetContentDir(std::string dir) { Dir() = std::move(dir); }

std::optional<std::string> LoadText(std::string_view path) {
  fs::path p = fs::path(ContentDir()) / std::string(path);
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    log::Error("Content file '{}' cannot be read", p.string());
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<nlohmann::json> LoadJson(std::string_view path) {
  std::string rel(path);
  if (rel.size() < 5 || rel.substr(rel.size() - 5) != ".json") rel += ".json";
  auto text = LoadText(rel);
  if (!text) return std::nullopt;
  try {
    // The last two arguments turn on exceptions, which the catch below relies on, and let files
    // contain comments.
    return nlohmann::json::parse(*text, nullptr, true, true);
  } catch (const std::exception& e) {
    log::Error("Content file '{}' is not valid JSON: {}", rel, e.what());
    return std::nullopt;
  }
}

std::vector<std::string> ListJson(std::string_view folder) {
  std::vector<std::string> out;
  fs::path dir = fs::path(ContentDir()) / std::string(folder);
  std::error_code ec;
  // Passing ec makes a missing folder give an empty list instead of an exception.
  for (auto& e : fs::directory_iterator(dir, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".json") {
      out.push_back((fs::path(std::string(folder)) / e.path().filename()).string());
    }
  }
  // Directory iteration order is unspecified; sorting keeps the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace rb::resources
