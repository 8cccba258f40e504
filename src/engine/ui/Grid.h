// Equal cells in rows or columns: the children (the visible ones, in order) are placed in
// the cells and the grid takes the size they fill. A list is a grid of one column (or,
// sideways, of one row).
#pragma once

#include "engine/ui/Widget.h"

namespace rb::gui {

class Grid : public Widget {
 public:
  enum class Flow : uint8_t {
    Rows,     // `lines` cells across, then the next row down (scrolls vertically)
    Columns,  // `lines` cells down, then the next column to the right (scrolls sideways)
  };
  explicit Grid(std::string name = {});
  Flow flow = Flow::Rows;
  int lines = 1;
  Vec2 cell{240, 160};  // reference px
  Vec2 spacing{16, 16};
  Vec2 padding{0, 0};   // around the cells

  // Reference px from one cell to the next along the way the grid grows.
  float Pitch() const { return flow == Flow::Rows ? cell.y + spacing.y : cell.x + spacing.x; }

 protected:
  void PrepareLayout() override;
};

}  // namespace rb::gui
