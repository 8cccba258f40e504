// Authored data under content/: where it lives and how it is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rb {

namespace resources {
// $RAGBRAWL_CONTENT_DIR, else the source tree's content/ (development builds), else
// content/ beside the program, else ./content.
const std::string& ContentDir();
void SetContentDir(std::string dir);
// content/<path>.json (or <path> when it already ends in .json). Missing or broken files
// give nothing and one log line naming the file and the fault.
std::optional<nlohmann::json> LoadJson(std::string_view path);
std::optional<std::string> LoadText(std::string_view path);
// Every .json file of a content folder, sorted by name.
std::vector<std::string> ListJson(std::string_view folder);
}  // namespace resources

}  // namespace rb
