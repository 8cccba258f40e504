// The content the game cannot run without, checked at start (once the profile is open,
// before the game runs): the stickman every fighter is built from, and the registry with its
// arenas, weapons, parameters and statistics rows. A damaged one used to start a game that could
// not be played (matches that all timed out, or had no arena) and still exit 0.
#pragma once

#include <optional>
#include <string>

namespace ragbrawl {

// Nothing when the game can run; else what is wrong, naming the file and the position (a
// line and column of a syntax error, or the field that is missing or empty).
std::optional<std::string> CheckRequiredContent();

}  // namespace ragbrawl
