// The on-screen controls over the match: run left and right at the bottom left; jump,
// attack (held), throw and the three power-ups at the bottom right; the ammunition counter
// on the attack button. Fingers and the mouse press the same named controls the keyboard
// and the gamepad do; the left mouse button anywhere else on the screen attacks.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/runtime/Renderers.h"

namespace rb {

class UIGamePad : public ScreenOverlay {
 public:
  enum class Icon { Left, Right, Jump, Attack, Throw, Heal, Shield, Freeze };
  struct Button {
    const char* control;
    Icon icon;
    Vec2 center;  // px
    float radius;  // px
  };
  static constexpr int kSource = 4242;  // the controls' virtual-press source of the screen

  // The buttons for a screen of this size, in the order they are drawn.
  static std::vector<Button> Layout(float screenW, float screenH);
  // The button under a point, or null.
  static const Button* HitTest(const std::vector<Button>& buttons, Vec2 p);

  void DrawOverlay(Canvas& canvas, float screenW, float screenH) override;
  bool visible() const;

 protected:
  void OnFrame() override;
  void OnDisable() override;

 private:
  void ReleaseAll();
  // The buttons are drawn once into a picture per side of the screen and copied each
  // frame; a picture is redrawn when what it shows changes (a button held, charges run
  // out, another screen size).
  struct Cluster {
    LayerId layer = 0;
    RectF area;  // on screen, px
    uint64_t key = 0;
  };
  void DrawCluster(Canvas& c, Cluster& cluster, const std::vector<Button>& buttons, float h);
  Vec2 screen_{1280, 720};
  std::vector<std::string> held_;  // controls this screen holds now
  std::array<Cluster, 2> clusters_;
  Canvas* canvas_ = nullptr;
};

}  // namespace rb
