/*
 * Switches backgrounds by activating one object and deactivating the rest; null entries are
 * skipped.
 */
#include "arena/BackgroundController.h"

#include "engine/scene/GameObject.h"

namespace rb {

void BackgroundController::SetBG(int bgID) {
  const int n = static_cast<int>(bgs.size());
  // With three entries, 3 becomes 0, while -1 matches no index.
  const int chosen = bgID <= n - 1 ? bgID : 0;
  for (int i = 0; i < n; ++i) {
    if (bgs[i]) bgs[i]->SetActive(i == chosen);
  }
}

int BackgroundController::ShownBG() const {
  for (int i = 0; i < static_cast<int>(bgs.size()); ++i) {
    if (bgs[i] && bgs[i]->activeSelf()) return i;
  }
  return -1;
}

}  // namespace rb
