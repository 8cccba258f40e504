/*
 * Keeps one process-wide count per piece kind, created on first use and shared by the three public
 * functions.
 */
#include "arena/TrapHits.h"

namespace rb::arena {

namespace {
std::map<std::string, int, std::less<>>& Tally() {
  static std::map<std::string, int, std::less<>> t;
  return t;
}
}  // namespace

const std::map<std::string, int, std::less<>>& TrapHits() { return Tally(); }

void ResetTrapHits() { Tally().clear(); }

void RecordTrapHit(std::string_view pieceKind) {
  auto& t = Tally();
  // The transparent comparator lets find take the view without building a string.
  auto it = t.find(pieceKind);
  if (it == t.end()) {
    t.emplace(std::string(pieceKind), 1);
  } else {
    ++it->second;
  }
}

}  // namespace rb::arena
