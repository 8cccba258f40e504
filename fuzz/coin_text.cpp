// The coin total as the profile keeps it: the decimal text of a signed 64-bit number, or an
// int or float row written by an older build or a hand edit. Whatever is stored, reading
// never fails, a total written by the game reads back as written, and a reward or a price
// applied on top of what was read leaves a total that reads back as well.
//
// Input: one byte choosing how the row is stored (text, int, float), the stored bytes, and
// after a newline the amount credited (a decimal number, as a reward or a price computes it).
#include <charconv>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "engine/store/PersistentStore.h"
#include "progression/UserData.h"

using namespace rb;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  PersistentStore& store = PersistentStore::Current();
  const auto fields = fuzz::Fields(fuzz::AsText(data + 1, size - 1), 2, '\n');
  const std::string_view stored = fields[0];
  switch (data[0] % 3) {
    case 0: store.SetString(UserData::kCoinKey, stored); break;
    case 1: {
      int v = 0;
      std::memcpy(&v, stored.data(), std::min(sizeof v, stored.size()));
      store.SetInt(UserData::kCoinKey, v);
      break;
    }
    default: {
      float v = 0;
      std::memcpy(&v, stored.data(), std::min(sizeof v, stored.size()));
      store.SetFloat(UserData::kCoinKey, v);
      break;
    }
  }

  const int64_t coins = UserData::Coin();
  RB_FUZZ_CHECK(UserData::Coin() == coins, "reading twice gives the same total");

  int64_t delta = 0;
  const std::string_view amount = fields[1];
  if (std::from_chars(amount.data(), amount.data() + amount.size(), delta).ec != std::errc()) delta = 100;
  UserData::AddCoin(delta);
  const int64_t after = UserData::Coin();
  RB_FUZZ_CHECK(store.GetString(UserData::kCoinKey) == std::to_string(after), "the stored text is the total read");
  if (delta >= 0) RB_FUZZ_CHECK(after >= coins, "a reward never lowers the total");
  if (delta <= 0) RB_FUZZ_CHECK(after <= coins, "a price never raises the total");

  UserData::SetCoin(coins);
  RB_FUZZ_CHECK(UserData::Coin() == coins, "a total written reads back as written");
  return 0;
}
