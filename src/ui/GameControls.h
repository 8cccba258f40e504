// The on-screen controls over the match. Bottom left: running, either the stick or the
// two arrow buttons; above it the three power-ups (keys 1, 2, 3 from the top down).
// Bottom right: jump, attack (held, with the ammunition counter) and throw. Fingers and
// the mouse press the same named controls the keyboard and the gamepad do; the left mouse
// button anywhere else on the screen attacks.
//
// The stick runs the player while its knob leans left or right past a small dead zone.
// It shows on touch screens and the arrows elsewhere, unless a style is chosen.
//
// A player on a keyboard or a gamepad has no use for the buttons: they give way to a small
// HUD of the power-ups' charges and the ammunition until a finger or the mouse presses
// where a button is (that press counts). Room() tells the camera what to keep clear.
// A control's button can be left off the screen (the tutorial reveals them one by one); the
// stick goes with the running controls.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arena/CameraFit.h"
#include "core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/runtime/Renderers.h"
#include "ui/ControlIcons.h"
#include "ui/UIGamePad.h"

namespace rb {

class GameControls : public ScreenOverlay {
 public:
  using Icon = ControlIcon;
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
  // What the camera keeps the arena clear of on a screen of this size: the columns of
  // buttons at the sides and the height of those along the bottom, or, with the buttons
  // given way to the HUD, the HUD's strip along the bottom.
  static ScreenRoom Room(float screenW, float screenH, bool withStick, bool buttonsShown);
  ScreenRoom Room(Vec2 screen) const { return Room(screen.x, screen.y, UsesStick(), buttonsShown_); }

  // False while a keyboard or gamepad player has the small HUD instead of the buttons.
  bool ButtonsShown() const { return buttonsShown_; }
  // Whose names the power-up buttons carry: the pad's while a pad was used last, else the
  // keyboard's on a device with no touch screen or after a key; none on a touch screen.
  static InputDevice LabelDevice();
  // The key or pad button that presses a control, as written on it ("1", "LB"); "" for none.
  static std::string KeyLabel(const char* control, InputDevice device);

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
  // Buttons give way to the HUD at a key or pad press and come back at a touch, or a mouse
  // press on one of them (or the stick).
  void FollowDevice(const std::vector<Button>& layout, bool withStick);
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
  bool buttonsShown_ = true;
  InputDevice seenDevice_ = InputDevice::None;
  std::vector<std::string> held_;  // controls this screen holds now
  std::vector<std::string> hidden_;  // controls whose buttons are left off
  std::array<Cluster, 3> clusters_;  // the left buttons, the right buttons, the stick
  Canvas* canvas_ = nullptr;
};

}  // namespace rb
