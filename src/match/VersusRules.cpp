/*
 * Keeps a round as an ordered list of deaths and works everything else out from it: who is alive,
 * how many stand and whether there is a result. Died has to be called in time order, since Decide
 * compares the last two entries. A decided result then goes to MatchScore, which shares no state
 * with the referee.
 */
#include "match/VersusRules.h"

#include <algorithm>

namespace rb::versus {

namespace {
// Within the window, its end included (game times are sums of steps, a hair off).
bool Together(double earlier, double later) { return later - earlier <= kDrawWindow + 1e-9; }
}  // namespace

RoundReferee::RoundReferee(std::vector<int> seats) : seats_(std::move(seats)) {}

bool RoundReferee::Alive(int seat) const {
  if (std::find(seats_.begin(), seats_.end(), seat) == seats_.end()) return false;
  return std::none_of(deaths_.begin(), deaths_.end(), [&](const auto& d) { return d.first == seat; });
}

void RoundReferee::Died(int seat, double time) {
  // A seat that isn't in this round counts as not alive, so its death is dropped too.
  if (Alive(seat)) deaths_.emplace_back(seat, time);
}

int RoundReferee::Standing() const {
  return static_cast<int>(std::count_if(seats_.begin(), seats_.end(), [&](int s) { return Alive(s); }));
}

std::optional<RoundResult> RoundReferee::Decide(double now) const {
  const int standing = Standing();
  if (standing >= 2 || seats_.size() < 2) return std::nullopt;
  const size_t n = deaths_.size();
  if (standing == 1) {
    const double lastDeath = n > 0 ? deaths_[n - 1].second : now;
    // After a death at 10.00 s, a call at 10.05 returns nothing. A second fall at 10.08 then makes
    // a draw, while without one a call at 10.11 gives the round to the survivor.
    if (Together(lastDeath, now)) return std::nullopt;  // the last one may still fall with it
    for (int s : seats_) {
      if (Alive(s)) return RoundResult{false, s};
    }
  }
  // Nobody stands.
  if (n >= 2 && !Together(deaths_[n - 2].second, deaths_[n - 1].second)) return RoundResult{false, deaths_[n - 1].first};
  return RoundResult{true, -1};
}

void MatchScore::Add(const RoundResult& r) {
  ++rounds;
  // The range test keeps the index below within wins; a result without a usable seat counts as a
  // draw, so rounds stays the sum of wins and draws.
  if (r.draw || r.winner < 0 || r.winner >= static_cast<int>(wins.size())) {
    ++draws;
    return;
  }
  ++wins[static_cast<size_t>(r.winner)];
}

int MatchScore::Winner() const {
  for (size_t i = 0; i < wins.size(); ++i) {
    if (wins[i] >= roundsToWin) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace rb::versus
