// The versus's rules as a table: the last one standing wins a round once the last death is
// 0.1 s old, the last two falling within 0.1 s of each other draw it, and the match goes to
// whoever first has the round wins asked for.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "match/VersusRules.h"

namespace rb::versus {
namespace {

struct Death {
  int seat;
  double at;
};

struct RoundCase {
  const char* what;
  std::vector<int> seats;
  std::vector<Death> deaths;
  double decidedAt;                     // when the referee is asked
  std::optional<RoundResult> expected;  // nothing: the round goes on
};

TEST(VersusRules, TheRoundGoesToTheLastStandingAndTwoFallingTogetherDraw) {
  const RoundResult draw{true, -1};
  const RoundCase cases[] = {
      {"two standing: on", {0, 1, 2}, {{0, 1.0}}, 5.0, std::nullopt},
      {"one standing, the last death fresh: on", {0, 1}, {{0, 2.0}}, 2.05, std::nullopt},
      {"one standing past the window: theirs", {0, 1}, {{0, 2.0}}, 2.2, RoundResult{false, 1}},
      {"four seats, three fall: the fourth's", {0, 1, 2, 3}, {{2, 1}, {0, 3}, {3, 4}}, 4.2, RoundResult{false, 1}},
      {"the last two in the same step: a draw", {0, 1}, {{0, 3.0}, {1, 3.0}}, 3.0, draw},
      {"the last two 0.08 s apart: a draw", {0, 1, 2}, {{2, 1.0}, {0, 3.0}, {1, 3.08}}, 3.08, draw},
      {"the last two 0.1 s apart: still a draw", {0, 1}, {{0, 3.0}, {1, 3.1}}, 3.1, draw},
      {"the last falls later, asked late: the last one outlasted", {0, 1}, {{0, 3.0}, {1, 3.5}}, 3.5, RoundResult{false, 1}},
      {"a seat dying twice counts once", {0, 1, 2}, {{0, 1.0}, {0, 2.0}}, 9.0, std::nullopt},
      {"a death of a seat not fighting is ignored", {0, 1}, {{3, 1.0}}, 9.0, std::nullopt},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.what);
    RoundReferee referee(c.seats);
    for (const Death& d : c.deaths) referee.Died(d.seat, d.at);
    EXPECT_EQ(referee.Decide(c.decidedAt), c.expected);
  }
}

TEST(VersusRules, FirstToTheRoundsAskedWinsTheMatchAndDrawsCountForNobody) {
  struct Case {
    int roundsToWin;
    std::vector<RoundResult> rounds;
    int winner;
  };
  const RoundResult p0{false, 0}, p2{false, 2}, draw{true, -1};
  const Case cases[] = {
      {3, {p0, p2, p0}, -1},
      {3, {p0, p2, p0, draw, draw, p0}, 0},
      {5, {p2, p2, p2, p2, draw, p2}, 2},
      {1, {draw, draw, {true, -1, true}}, -1},
      {1, {p2}, 2},
  };
  for (const Case& c : cases) {
    MatchScore score;
    score.roundsToWin = c.roundsToWin;
    for (const RoundResult& r : c.rounds) score.Add(r);
    EXPECT_EQ(score.Winner(), c.winner) << "first to " << c.roundsToWin << " after " << c.rounds.size();
    EXPECT_EQ(score.rounds, static_cast<int>(c.rounds.size()));
  }
}

}  // namespace
}  // namespace rb::versus
