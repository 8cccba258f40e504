// Who sits where in a versus: the keyboard's halves keep seats 1 and 2 when free, a device
// joins once, colours never repeat, outfits come from those owned, an unplugged pad's seat
// waits for a pad (the same kind first), and the last choices come back from the profile,
// damaged or not.
#include <gtest/gtest.h>

#include <set>

#include "engine/store/PersistentStore.h"
#include "ui/VersusRoster.h"

namespace rb::versus {
namespace {

// Each test starts with an empty roster and an empty store, so no earlier choices are read back.
// Seats are numbered from 0 in the code and from 1 in the messages.
struct VersusRoster : ::testing::Test {
  Roster r;
  void SetUp() override { PersistentStore::SetCurrent(PersistentStore::OpenInMemory()); }
  // A set drops repeats, so its size equals the number of taken seats only while no two of them
  // share a colour.
  std::set<int> Colours() const {
    std::set<int> c;
    for (const Seat& s : r.seats) {
      if (s.Taken()) c.insert(s.colour);
    }
    return c;
  }
};

TEST_F(VersusRoster, DevicesJoinOnceInTheirSeatsUntilTheSeatsRunOut) {
  // Join() returns the index of the seat taken, or -1 if refused. The left half prefers seat 0 and
  // the right half seat 1. With the pad in seat 0, the right half still gets 1 and the left half
  // has to move on to 2.
  EXPECT_EQ(r.Join(SeatKind::Gamepad, 5, "g"), 0) << "a pad takes the first free seat";
  EXPECT_EQ(r.Join(SeatKind::KeyboardRight), 1) << "the right half's seat is free";
  EXPECT_EQ(r.Join(SeatKind::KeyboardLeft), 2) << "the left half's seat is taken: the first free one";
  EXPECT_EQ(r.Join(SeatKind::KeyboardLeft), -1) << "the same half twice";
  EXPECT_EQ(r.Join(SeatKind::Gamepad, 5, "g"), -1) << "the same pad twice";
  EXPECT_EQ(r.Join(SeatKind::Touch), 3);
  EXPECT_EQ(r.Join(SeatKind::Gamepad, 6, "g"), -1) << "no seat left";
  EXPECT_EQ(r.AddComputer(), -1);
  EXPECT_EQ(r.Fighters(), 4);
  EXPECT_EQ(Colours().size(), 4u);
  // Leaving frees both the seat and the device, so touch can join again.
  r.Leave(3);
  EXPECT_EQ(r.Join(SeatKind::Touch), 3);
  EXPECT_EQ(r.Join(SeatKind::Touch), -1) << "one touch player at most";
  EXPECT_EQ(r.Join(SeatKind::Gamepad, -1), -1) << "a pad with no id";
}

TEST_F(VersusRoster, ColoursStayDistinctAndOutfitsComeFromThoseOwned) {
  r.Join(SeatKind::KeyboardLeft);
  r.Join(SeatKind::KeyboardRight);
  r.AddComputer();
  ASSERT_EQ(Colours(), (std::set<int>{0, 1, 2}));
  // Stepping skips colours worn by others and wraps round: from 0 past 1 and 2 to 3, then from 3
  // back to 0.
  r.NextColour(0, +1);
  EXPECT_EQ(r.seats[0].colour, 3) << "1 and 2 are taken";
  r.NextColour(0, +1);
  EXPECT_EQ(r.seats[0].colour, 0);
  // Backwards from 1, colour 0 is worn by the first seat, so the step wraps to 3.
  r.NextColour(1, -1);
  EXPECT_EQ(r.seats[1].colour, 3);
  EXPECT_EQ(Colours().size(), 3u);
  const std::vector<int> owned{0, 4, 9};
  // Steps through the owned list and not through the numbers: 0 to 4, back to 0, then round the
  // end to 9.
  r.NextOutfit(2, owned, +1);
  EXPECT_EQ(r.seats[2].outfit, 4);
  r.NextOutfit(2, owned, -1);
  r.NextOutfit(2, owned, -1);
  EXPECT_EQ(r.seats[2].outfit, 9);
  r.seats[1].outfit = 7;  // not owned (any more)
  // An outfit missing from the list has no neighbour there, so the step lands on the first one
  // owned.
  r.NextOutfit(1, owned, +1);
  EXPECT_EQ(r.seats[1].outfit, 0);
}

TEST_F(VersusRoster, AnUnpluggedPadsSeatWaitsAndTheSameKindOfPadComesBackToIt) {
  r.Join(SeatKind::Gamepad, 10, "pad-a");
  r.Join(SeatKind::Gamepad, 11, "pad-b");
  // Made ready first, so that losing the pad can be seen to take it back.
  r.ToggleReady(0);
  EXPECT_EQ(r.PadRemoved(11), 1);
  EXPECT_EQ(r.PadRemoved(10), 0);
  EXPECT_TRUE(r.AnyPadMissing());
  EXPECT_FALSE(r.CanStart());
  EXPECT_FALSE(r.seats[0].ready) << "a player without a pad is not ready";
  // Both seats are waiting and seat 0 comes first, but the matching kind wins over the order.
  EXPECT_EQ(r.PadAdded(20, "pad-b"), 1) << "the kind unplugged from seat 2";
  EXPECT_EQ(r.PadAdded(20, "pad-b"), -1) << "known already";
  EXPECT_EQ(r.PadAdded(21, "pad-c"), 0) << "any pad for the one still waiting";
  EXPECT_EQ(r.PadAdded(22, "pad-a"), -1) << "nobody waits";
  EXPECT_EQ(r.seats[0].pad, 21);
  EXPECT_EQ(r.seats[1].pad, 20);
  // Nobody is ready at this point: CanStart() asks for enough fighters and no missing pad, while
  // readiness is left to AllReady().
  EXPECT_TRUE(r.CanStart());
  EXPECT_EQ(r.PadRemoved(99), -1);
}

TEST_F(VersusRoster, ReadyNeedsEveryPersonAndStartingTwoFighters) {
  r.Join(SeatKind::KeyboardLeft);
  r.ToggleReady(0);
  EXPECT_TRUE(r.AllReady());
  EXPECT_FALSE(r.CanStart()) << "one fighter";
  r.AddComputer();
  EXPECT_TRUE(r.CanStart());
  ASSERT_EQ(r.Join(SeatKind::KeyboardRight), 2) << "the computer has seat 2";
  EXPECT_FALSE(r.AllReady());
  // Toggling the computer's seat must not stand in for the person in seat 2, who is still not
  // ready.
  r.ToggleReady(1);  // the computer's: computers need not be ready
  EXPECT_FALSE(r.AllReady());
  r.ToggleReady(2);
  EXPECT_TRUE(r.AllReady());
}

TEST_F(VersusRoster, TheLastChoicesComeBackAndADamagedOneReadsAsTheDefaults) {
  r.Join(SeatKind::KeyboardLeft);
  r.NextColour(0, +1);  // 1
  r.NextOutfit(0, {0, 3}, +1);
  r.AddComputer();
  r.AddComputer();
  // The defaults are 5 rounds and normal strength, so one step of each gives values that cannot be
  // mistaken for them.
  r.NextRounds();   // 7
  r.NextStrength();  // Hard
  r.SaveLast();
  // A separate roster, so whatever it knows has come through the store.
  Roster back;
  back.LoadLast({0, 3});
  EXPECT_EQ(back.roundsToWin, 7);
  EXPECT_EQ(back.strength, Strength::Hard);
  EXPECT_EQ(back.seats[0].kind, SeatKind::Empty) << "a person joins again";
  EXPECT_EQ(back.seats[1].kind, SeatKind::Computer);
  EXPECT_EQ(back.seats[2].kind, SeatKind::Computer);
  // The person's seat came back empty, but its outfit and colour were kept and apply once someone
  // joins there.
  EXPECT_EQ(back.Join(SeatKind::KeyboardLeft), 0);
  EXPECT_EQ(back.seats[0].outfit, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back.seats[i].colour, r.seats[i].colour) << "seat " << i + 1;
  Roster notOwned;
  notOwned.LoadLast({0});
  notOwned.Join(SeatKind::KeyboardLeft);
  EXPECT_EQ(notOwned.seats[0].outfit, 0) << "an outfit no longer owned is the plain one";

  // Most of these are well-formed JSON with the wrong shape or a value that is not accepted, such
  // as 4 rounds, an unknown strength or five seats. The last is not even valid UTF-8. Each must
  // load as the defaults, without a failure.
  for (const char* bad : {"[1,2]", "{\"roundsToWin\": 4}", "{\"strength\": \"Mighty\"}", "{\"seats\": 3}",
                          "{\"seats\": [1]}", "{\"seats\": [{}, {}, {}, {}, {}]}", "\xff\xfe"}) {
    SCOPED_TRACE(bad);
    PersistentStore::Current().SetString(Roster::kStoreKey, bad);
    Roster d;
    d.LoadLast({0});
    EXPECT_EQ(d.roundsToWin, 5);
    EXPECT_EQ(d.strength, Strength::Normal);
    EXPECT_EQ(d.Fighters(), 0);
  }
}

}  // namespace
}  // namespace rb::versus
