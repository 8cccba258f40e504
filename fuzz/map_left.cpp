// "MapLeft<style>": the arenas of a style not yet played in the current round, as the
// profile keeps them ("2,0,5,"). Any stored text reads as a list without failing, and the
// list written back reads as the same list (the bag survives every save and load).
//
// Input: one byte choosing the style, then the stored text.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/store/PersistentStore.h"
#include "match/GameController.h"

using namespace rb;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  // Styles 0 to 4 exist; a stored current style outside them is read too.
  const int style = static_cast<int>(static_cast<int8_t>(data[0]));
  PersistentStore::Current().SetString("MapLeft" + std::to_string(style), fuzz::AsText(data + 1, size - 1));

  const std::vector<int> bag = GameController::GetMapLeft(style);
  GameController::SetMapLeft(style, bag);
  RB_FUZZ_CHECK(GameController::GetMapLeft(style) == bag, "a bag written back reads as the same bag");
  return 0;
}
