// How a stickman looks: coloured lines through its joints, a round head, the white hit
// flash; PartRenderer keeps one line on its joints.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace rb {

class LineRenderer;
class SpriteRenderer;

class CharacterRenderer : public Component {
 public:
  Color baseColor = Color::White();
  std::vector<LineRenderer*> lines;
  SpriteRenderer* headRend = nullptr;
  float lerping = 0;
  Color hitColor = Color::White();
  float hitTime = 0.5f;
  float hitColorReduce = 0.5f;

  void SetColor(const Color& c, bool init);
  void FlashColorOnHit();
  const Color& currentColor() const { return current_; }

 protected:
  void OnFrame() override;

 private:
  Color current_ = Color::White();
};

class PartRenderer : public Component {
 public:
  std::vector<Transform*> transforms;
  LineRenderer* line = nullptr;

 protected:
  void OnStart() override;
  void OnAfterFrame() override;

 private:
  void Draw();
};

}  // namespace rb
