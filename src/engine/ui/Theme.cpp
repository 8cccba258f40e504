/*
 * Hands out one shared, read-only Theme, built from its defaults on the first call.
 */
#include "engine/ui/Theme.h"

namespace rb::gui {

const Theme& CurrentTheme() {
  static const Theme theme;
  return theme;
}

}  // namespace rb::gui
