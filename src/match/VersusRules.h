// The rules of a versus, apart from any scene: a round is won by the last fighter standing,
// drawn when the last two fall within the same 0.1 s, and the match by whoever first wins
// the rounds asked for. A fighter who leaves the arena (falls off it, or stays out of view
// for 3 s) has died like any other.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace rb::versus {

// Two deaths this close together (seconds) leave nobody standing: a draw.
constexpr double kDrawWindow = 0.1;

struct RoundResult {
  bool draw = false;
  int winner = -1;  // the winner's seat; -1 for a draw
  bool timeUp = false;  // the round ran out of time (a draw)
  bool operator==(const RoundResult&) const = default;
};

class RoundReferee {
 public:
  // The seats fighting this round.
  explicit RoundReferee(std::vector<int> seats = {});
  // A fighter's death at game time `time` (a second one of the same seat is ignored).
  void Died(int seat, double time);
  // The round's result at game time `now`, or nothing while it goes on: with one fighter
  // standing it is theirs once kDrawWindow has passed since the death before; with none, a
  // draw when the last two deaths were that close, else the last to fall outlasted the
  // others and won.
  std::optional<RoundResult> Decide(double now) const;
  int Standing() const;
  bool Alive(int seat) const;
  const std::vector<int>& seats() const { return seats_; }

 private:
  std::vector<int> seats_;
  std::vector<std::pair<int, double>> deaths_;  // in the order they came
};

// Round wins per seat, and the match they make.
struct MatchScore {
  int roundsToWin = 5;
  std::array<int, 4> wins{};
  int rounds = 0;
  int draws = 0;
  void Add(const RoundResult& r);
  // The seat that reached roundsToWin, or -1 while the match goes on.
  int Winner() const;
  bool Over() const { return Winner() >= 0; }
};

}  // namespace rb::versus
