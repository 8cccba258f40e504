// The on-screen controls over the match. Bottom left: running, either the stick or the
// two arrow buttons; above it the three power-ups. Bottom right: jump, attack (held, with
// the ammunition counter) and throw. Fingers and the mouse press the same named controls
// the keyboard and the gamepad do; the left mouse button anywhere else on the screen
// attacks.
//
// The stick runs the player while its knob leans left or right past a small dead zone.
// It shows on touch screens and the arrows elsewhere, unless a style is chosen.
//
// A control's button can be left off the screen (the tutorial reveals them one by one); the
// stick goes with the running controls.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "engine/input/Pointer.h"
#include "engine/runtime/Renderers.h"
#include "ui/UIGamePad.h"

namespace rb {

class GameControls : public ScreenOverlay {
 public:
  enum class Icon { Left, Right, Jump, Attack, Throw, Heal, Shield, Freeze };
  enum class MoveStyle { Auto, Arrows, Stick };
  struct Button {
    const char* control;
    Icon icon;
    Vec2 center;  // px
    float radius;  // px
  };
  static constexpr int kSource = 4242;  // the controls' virtual-press source of the screen
  static constexpr float kStickDeadZone = 0.2f;  // of the knob's reach, before the player runs

  // The style every match starts with (the command line's choice); Auto: the stick on a
  // touch screen, the arrows elsewhere.
  static inline MoveStyle preferredMoveStyle = MoveStyle::Auto;
  // Parses "stick", "arrows" or "auto".
  static bool ParseMoveStyle(std::string_view text, MoveStyle& out);

  MoveStyle moveStyle = preferredMoveStyle;
  UIGamePad stick;

  // True when running is on the stick now (the style, or Auto on a touch screen).
  bool UsesStick() const;
  // The buttons for a screen of this size, in the order they are drawn; with the stick
  // there are no arrow buttons.
  static std::vector<Button> Layout(float screenW, float screenH, bool withStick = false);
  // The button under a point, or null.
  static const Button* HitTest(const std::vector<Button>& buttons, Vec2 p);

  // Leaves a control's button off the screen, or puts it back.
  void SetButtonShown(std::string_view control, bool shown);
  bool ButtonShown(std::string_view control) const;
  // Where the button that presses a control is on a screen of this size (the stick for the
  // running controls when it is in use); nothing when that button is not on the screen.
  struct Spot {
    Vec2 center;  // px
    float radius;  // px
  };
  std::optional<Spot> SpotOf(std::string_view control, float screenW, float screenH) const;

  void DrawOverlay(Canvas& canvas, float screenW, float screenH) override;
  bool visible() const;

 protected:
  void OnFrame() override;
  void OnDisable() override;

 private:
  void ReleaseAll();
  // The buttons on the screen now: the layout less the buttons left off.
  std::vector<Button> ShownLayout(float screenW, float screenH, bool withStick) const;
  bool StickShown() const;
  // Feeds the stick its pointer; true when the pointer is the stick's (no button sees it).
  bool RouteToStick(const Pointer& p, const std::vector<Button>& layout);
  // Parts of the controls are drawn once into a picture and copied each frame; a picture
  // is redrawn when what it shows changes (a button held, charges run out, the knob moved,
  // another screen size).
  struct Cluster {
    LayerId layer = 0;
    int layerW = 0, layerH = 0;
    RectF area;  // on screen, px
    uint64_t key = 0;
  };
  template <typename DrawFn>
  void DrawCached(Canvas& c, Cluster& cluster, uint64_t key, DrawFn draw);
  Vec2 screen_{1280, 720};
  std::vector<std::string> held_;  // controls this screen holds now
  std::vector<std::string> hidden_;  // controls whose buttons are left off
  std::array<Cluster, 3> clusters_;  // the left buttons, the right buttons, the stick
  Canvas* canvas_ = nullptr;
};

}  // namespace rb
