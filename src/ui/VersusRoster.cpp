/*
 * Keeps the seats of a versus match: who or what sits where, in which colour and outfit, and
 * whether the match can start. Taken seats get distinct colours, since joining, adding a computer,
 * changing colour and loading all go through the same check for a free one. Each seat also
 * remembers its last colour and outfit apart from the seat itself, so they survive a player
 * leaving. An unplugged gamepad keeps its seat and blocks the start until a pad is plugged in for
 * it or the player leaves. The settings are stored as JSON and checked piece by piece when read
 * back.
 */
#include "ui/VersusRoster.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/store/PersistentStore.h"

namespace rb::versus {

int StrengthLevel(Strength s) {
  switch (s) {
    case Strength::Easy: return 5;
    case Strength::Normal: return 20;
    case Strength::Hard: return 60;
  }
  return 20;
}

// Fixed at the Normal level, 20; the strength chosen in the roster has no part in it.
int PlayerLevel() { return StrengthLevel(Strength::Normal); }

const char* StrengthName(Strength s) {
  switch (s) {
    case Strength::Easy: return "Easy";
    case Strength::Normal: return "Normal";
    case Strength::Hard: return "Hard";
  }
  return "";
}

const char* SeatKindName(SeatKind k) {
  switch (k) {
    case SeatKind::KeyboardLeft: return "Keyboard left";
    case SeatKind::KeyboardRight: return "Keyboard right";
    case SeatKind::Gamepad: return "Gamepad";
    case SeatKind::Touch: return "Touch";
    case SeatKind::Computer: return "Computer";
    case SeatKind::Empty: break;
  }
  return "";
}

Roster::Roster() {
  for (int i = 0; i < kSeats; ++i) seats[i].colour = i;
}

// Only taken seats block a colour. The seat that asks is passed as the exception, or its own
// colour would count against it.
bool Roster::ColourFree(int colour, int except) const {
  for (int i = 0; i < kSeats; ++i) {
    if (i != except && seats[i].Taken() && seats[i].colour == colour) return false;
  }
  return true;
}

// Tries the preferred colour, then the ones after it, wrapping round: if kColours - 1 is taken, 0
// comes next.
int Roster::FreeColour(int preferred, int except) const {
  for (int k = 0; k < kColours; ++k) {
    const int c = (preferred + k) % kColours;
    if (ColourFree(c, except)) return c;
  }
  return preferred;  // cannot happen with as many colours as seats
}

// The pad number matters for gamepads only; for other kinds the first seat of that kind is the
// answer.
int Roster::SeatOf(SeatKind kind, int pad) const {
  for (int i = 0; i < kSeats; ++i) {
    if (seats[i].kind == kind && (kind != SeatKind::Gamepad || seats[i].pad == pad)) return i;
  }
  return -1;
}

int Roster::Join(SeatKind kind, int pad, const std::string& padGuid) {
  if (kind == SeatKind::Empty || kind == SeatKind::Computer) return -1;
  // A negative number is what a seat with an unplugged pad holds, so it would match that seat in
  // the search below.
  if (kind == SeatKind::Gamepad && pad < 0) return -1;
  if (SeatOf(kind, pad) >= 0) return -1;  // that device plays already (one touch player at most)
  int seat = -1;
  // The keyboard halves prefer seats 0 and 1. When that seat is taken they get the first free one
  // like any other device: with a pad in seat 0, the left half lands in seat 1 if it is free.
  if (kind == SeatKind::KeyboardLeft && !seats[0].Taken()) seat = 0;
  if (kind == SeatKind::KeyboardRight && !seats[1].Taken()) seat = 1;
  for (int i = 0; seat < 0 && i < kSeats; ++i) {
    if (!seats[i].Taken()) seat = i;
  }
  if (seat < 0) return -1;
  Seat& s = seats[seat];
  s = Seat{};
  s.kind = kind;
  s.pad = kind == SeatKind::Gamepad ? pad : -1;
  s.padGuid = kind == SeatKind::Gamepad ? padGuid : std::string();
  // A substitute colour found here is not remembered, so the seat asks for its own choice again
  // next time.
  s.colour = FreeColour(lastColour_[seat], seat);
  s.outfit = lastOutfit_[seat];
  return seat;
}

void Roster::Leave(int seat) {
  if (seat < 0 || seat >= kSeats) return;
  // Only the colour stays on the empty seat; the outfit comes back from lastOutfit_ when the seat
  // is filled again.
  const int colour = seats[seat].colour;
  seats[seat] = Seat{};
  seats[seat].colour = colour;
}

int Roster::AddComputer() {
  for (int i = 0; i < kSeats; ++i) {
    if (seats[i].Taken()) continue;
    seats[i] = Seat{};
    seats[i].kind = SeatKind::Computer;
    seats[i].colour = FreeColour(lastColour_[i], i);
    seats[i].outfit = lastOutfit_[i];
    return i;
  }
  return -1;
}

void Roster::NextColour(int seat, int direction) {
  if (seat < 0 || seat >= kSeats || !seats[seat].Taken()) return;
  // Stepping back is written as kColours - 1 forward, because % on a negative number would give a
  // negative colour: from 0 it leads to the last one.
  const int step = direction < 0 ? kColours - 1 : 1;
  // Stops before a full circle, which would be the seat's own colour; with no other colour free
  // nothing changes.
  for (int k = 1; k < kColours; ++k) {
    const int c = (seats[seat].colour + step * k) % kColours;
    if (ColourFree(c, seat)) {
      seats[seat].colour = c;
      lastColour_[seat] = c;
      return;
    }
  }
}

void Roster::NextOutfit(int seat, const std::vector<int>& owned, int direction) {
  if (seat < 0 || seat >= kSeats || !seats[seat].Taken() || owned.empty()) return;
  auto it = std::find(owned.begin(), owned.end(), seats[seat].outfit);
  const int n = static_cast<int>(owned.size());
  int at = it == owned.end() ? -1 : static_cast<int>(it - owned.begin());
  // An outfit that is not owned moves to the first owned one in either direction. With {0, 3, 7}
  // owned, forward from 7 gives (2 + 1) % 3 = 0, outfit 0; back from 0 gives (0 + 2) % 3 = 2,
  // outfit 7.
  at = at < 0 ? 0 : (at + (direction < 0 ? n - 1 : 1)) % n;
  seats[seat].outfit = owned[static_cast<size_t>(at)];
  lastOutfit_[seat] = seats[seat].outfit;
}

void Roster::NextRounds() {
  const auto* end = std::end(kRoundChoices);
  const auto* it = std::find(std::begin(kRoundChoices), end, roundsToWin);
  // After the last choice, or from a number that is no choice, it starts again at the first.
  roundsToWin = (it == end || it + 1 == end) ? kRoundChoices[0] : *(it + 1);
}

// The 3 is the number of strengths; a new one also needs its place in the switches above and in
// the list LoadLast searches.
void Roster::NextStrength() { strength = static_cast<Strength>((static_cast<int>(strength) + 1) % 3); }

void Roster::ToggleReady(int seat) {
  if (seat >= 0 && seat < kSeats && seats[seat].Human()) seats[seat].ready = !seats[seat].ready;
}

int Roster::Fighters() const {
  return static_cast<int>(std::count_if(seats.begin(), seats.end(), [](const Seat& s) { return s.Taken(); }));
}

int Roster::Humans() const {
  return static_cast<int>(std::count_if(seats.begin(), seats.end(), [](const Seat& s) { return s.Human(); }));
}

bool Roster::AnyPadMissing() const {
  return std::any_of(seats.begin(), seats.end(), [](const Seat& s) { return s.kind == SeatKind::Gamepad && s.padMissing; });
}

// Computers count as fighters, so one human and one computer are enough.
bool Roster::CanStart() const { return Fighters() >= 2 && !AnyPadMissing(); }

bool Roster::AllReady() const {
  // Computers are passed over, so without the first test a roster of computers alone would count
  // as ready.
  return Humans() > 0 && std::all_of(seats.begin(), seats.end(), [](const Seat& s) { return !s.Human() || s.ready; });
}

int Roster::PadRemoved(int pad) {
  const int seat = SeatOf(SeatKind::Gamepad, pad);
  if (seat >= 0) {
    // The player keeps the seat and its padGuid, by which PadAdded can find it again. The number
    // is cleared because another pad may get it, and the player has to ready up anew.
    seats[seat].padMissing = true;
    seats[seat].pad = -1;
    seats[seat].ready = false;
  }
  return seat;
}

int Roster::PadAdded(int pad, const std::string& padGuid) {
  if (SeatOf(SeatKind::Gamepad, pad) >= 0) return -1;  // known already
  int seat = -1;
  // The same kind of pad first (the one unplugged, most likely), else whoever waits first.
  for (int pass = 0; pass < 2 && seat < 0; ++pass) {
    for (int i = 0; i < kSeats && seat < 0; ++i) {
      const Seat& s = seats[i];
      // If seats 1 and 2 wait for pads A and B, plugging in B fills seat 2 in the first pass,
      // while an unknown pad C fills seat 1 in the second.
      if (s.kind == SeatKind::Gamepad && s.padMissing && (pass == 1 || s.padGuid == padGuid)) seat = i;
    }
  }
  if (seat >= 0) {
    seats[seat].pad = pad;
    seats[seat].padGuid = padGuid;
    seats[seat].padMissing = false;
  }
  // With no seat waiting this is -1: a new pad does not take a seat by itself, that is left to
  // Join.
  return seat;
}

void Roster::SaveLast() const {
  nlohmann::ordered_json j;
  j["roundsToWin"] = roundsToWin;
  j["strength"] = StrengthName(strength);
  j["seats"] = nlohmann::ordered_json::array();
  for (const Seat& s : seats) {
    // Of the kinds only "computer" is stored. A human's seat loads as empty, with its colour and
    // outfit kept for whoever joins there.
    j["seats"].push_back({{"computer", s.kind == SeatKind::Computer}, {"colour", s.colour}, {"outfit", s.outfit}});
  }
  PersistentStore::Current().SetString(kStoreKey, j.dump());
}

// Starts from a fresh roster, so whatever the stored text does not mention has its default.
void Roster::LoadLast(const std::vector<int>& owned) {
  *this = Roster{};
  PersistentStore& store = PersistentStore::Current();
  if (!store.HasKey(kStoreKey)) return;
  const std::string text = store.GetString(kStoreKey, "");
  // Parsing without exceptions: broken text gives a discarded value, which fails the object test
  // below.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // Starts over from the defaults, since earlier fields may have been applied already; a bad entry
  // must not leave half of the settings in place.
  auto bad = [&](const char* what) {
    log::Warn("Profile key \"{}\" {} ({}); the versus starts from its defaults", kStoreKey, what, log::Clip(text));
    *this = Roster{};
  };
  if (!j.is_object()) return bad("is no versus settings");
  if (auto r = j.find("roundsToWin"); r != j.end()) {
    // Compared as 64-bit before it is narrowed: 4294967299 cut to 32 bits would become 3.
    const bool known = r->is_number_integer() &&
                       std::find(std::begin(kRoundChoices), std::end(kRoundChoices), r->get<int64_t>()) != std::end(kRoundChoices);
    if (!known) return bad("asks for a number of rounds the game has no choice of");
    roundsToWin = static_cast<int>(r->get<int64_t>());
  }
  if (auto st = j.find("strength"); st != j.end()) {
    bool found = false;
    for (Strength s : {Strength::Easy, Strength::Normal, Strength::Hard}) {
      if (st->is_string() && st->get<std::string>() == StrengthName(s)) strength = s, found = true;
    }
    if (!found) return bad("names no strength");
  }
  const auto list = j.find("seats");
  if (list == j.end()) return;
  // The upper limit also keeps the index within the seat arrays below. A shorter list is fine; the
  // remaining seats keep their defaults.
  if (!list->is_array() || list->size() > kSeats) return bad("lists no seats");
  // Colours are taken in seat order; a colour met twice is the next free one.
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& e = (*list)[i];
    if (!e.is_object()) return bad("lists a seat that is none");
    const auto colour = e.find("colour"), outfit = e.find("outfit"), computer = e.find("computer");
    // A colour out of range is passed over and the seat keeps its default, without giving up the
    // rest of the settings.
    if (colour != e.end() && colour->is_number_integer() && colour->get<int64_t>() >= 0 && colour->get<int64_t>() < kColours) {
      lastColour_[i] = static_cast<int>(colour->get<int64_t>());
    }
    if (outfit != e.end() && outfit->is_number_integer()) {
      const int64_t o = outfit->get<int64_t>();
      // An outfit the player does not own is replaced by outfit 0.
      lastOutfit_[i] = std::find(owned.begin(), owned.end(), o) != owned.end() ? static_cast<int>(o) : 0;
    }
    seats[i].colour = lastColour_[i];
    if (computer != e.end() && computer->is_boolean() && computer->get<bool>()) {
      seats[i].kind = SeatKind::Computer;
      seats[i].colour = FreeColour(lastColour_[i], static_cast<int>(i));
      seats[i].outfit = lastOutfit_[i];
    }
  }
}

}  // namespace rb::versus
