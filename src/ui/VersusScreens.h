// The versus's screens on the interface toolkit, over the living scene: the join screen
// (four seat cards, the rounds to win, the computers' strength, Back and FIGHT), the
// round's strip of scores and big texts, the "Reconnect the controller" notice, the
// scoreboard between rounds and the results with Rematch and Menu. VersusScreensView shows
// each while VersusUI says so and wires its buttons to VersusUI's operations.
#pragma once

#include <array>

#include "core/Math.h"
#include "ui/ScreenHost.h"
#include "ui/VersusRoster.h"

namespace rb {

namespace gui {
class Button;
class Label;
class Panel;
class Popup;
class Screen;
class Widget;
}  // namespace gui

class VersusScreensView : public ScreenView {
 public:
  // The four player colours, by a seat's colour number (the scene's palette).
  std::array<Color, versus::kColours> colours{};

  gui::Screen& join();
  gui::Screen& roundStrip();
  gui::Popup& paused();
  gui::Popup& scoreboard();
  gui::Popup& results();
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  struct SeatCard {
    gui::Panel* card = nullptr;
    gui::Label *title = nullptr, *device = nullptr, *status = nullptr;
    std::array<gui::Label*, 3> hints{};  // an empty seat's "Press Space", "Press Enter", "Press A"
    gui::Widget* glyph = nullptr;
    gui::Button *colourBack = nullptr, *colour = nullptr, *dress = nullptr, *ready = nullptr, *leave = nullptr;
    gui::Button *tap = nullptr, *computer = nullptr;
  };
  struct ScoreRow {
    gui::Widget* row = nullptr;
    gui::Label *name = nullptr, *wins = nullptr, *kills = nullptr;
    gui::Widget* dot = nullptr;
  };
  void BuildJoin(gui::Widget& top);
  void BuildRound(gui::Widget& top);
  void BuildPopups(gui::Widget& top);
  void RefreshJoin();
  void RefreshRound();
  void FillRows(std::array<ScoreRow, versus::kSeats>& rows);

  gui::Screen* join_ = nullptr;
  gui::Screen* round_ = nullptr;
  gui::Popup* paused_ = nullptr;
  gui::Popup* scoreboard_ = nullptr;
  gui::Popup* results_ = nullptr;
  std::array<SeatCard, versus::kSeats> cards_;
  gui::Button *rounds_ = nullptr, *strength_ = nullptr, *fight_ = nullptr;
  gui::Label* joinStatus_ = nullptr;
  std::array<gui::Widget*, versus::kSeats> chips_{};
  std::array<gui::Label*, versus::kSeats> chipNames_{}, chipWins_{};
  gui::Label* big_ = nullptr;
  gui::Label* roundLabel_ = nullptr;
  gui::Label* pausedWho_ = nullptr;
  gui::Label *scoreTitle_ = nullptr, *resultTitle_ = nullptr;
  std::array<ScoreRow, versus::kSeats> scoreRows_, resultRows_;
};

}  // namespace rb
