// Tally of what the arena's pieces did to fighters and loose objects during a run, by
// the piece's class name ("Saw", "SpikeStrip", "LaserTurret", ...). The match report reads it
// to show which hazards actually took part in the fight.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace rb::arena {

// Counts since the last reset: one per damaging hit or spring launch dealt by a piece.
const std::map<std::string, int, std::less<>>& TrapHits();
void ResetTrapHits();
void RecordTrapHit(std::string_view pieceKind);

}  // namespace rb::arena
