/*
 * Gives each visible child a cell by its running index, then sizes the grid to the cells used, so
 * a hidden child leaves no gap.
 */
#include "engine/ui/Grid.h"

#include <algorithm>

namespace rb::gui {

Grid::Grid(std::string n) : Widget(std::move(n)) {}

void Grid::PrepareLayout() {
  const int across = std::max(1, lines);
  int i = 0;
  for (auto& c : children()) {
    if (!c->visible) continue;
    const int major = i / across, minor = i % across;
    const int col = flow == Flow::Rows ? minor : major;
    const int row = flow == Flow::Rows ? major : minor;
    c->layout = Layout::At(0, 0, cell, {padding.x + static_cast<float>(col) * (cell.x + spacing.x),
                                        padding.y + static_cast<float>(row) * (cell.y + spacing.y)});
    ++i;
  }
  // Rounds up, so a part-filled line counts: 7 children at 3 across give (7 + 2) / 3 = 3 rows.
  // With less than one full line, the other count is just i.
  const int majors = (i + across - 1) / across;
  const int cols = i == 0 ? 0 : (flow == Flow::Rows ? std::min(i, across) : majors);
  const int rows = i == 0 ? 0 : (flow == Flow::Rows ? majors : std::min(i, across));
  auto extent = [](int n, float cellLen, float gap, float pad) {
    return n > 0 ? 2 * pad + static_cast<float>(n) * cellLen + static_cast<float>(n - 1) * gap : 2 * pad;
  };
  layout.size = {extent(cols, cell.x, spacing.x, padding.x), extent(rows, cell.y, spacing.y, padding.y)};
}

}  // namespace rb::gui
