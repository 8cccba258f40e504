/*
 * Tints a stickman's lines and head together and fades a hit colour back to baseColor over hitTime
 * seconds, while PartRenderer redraws its line from the joints' current positions in OnAfterFrame.
 */
#include "stickman/CharacterRenderer.h"

#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb {

void CharacterRenderer::SetColor(const Color& c, bool init) {
  if (init) baseColor = c;
  current_ = c;
  for (LineRenderer* l : lines) {
    if (!l) continue;
    l->SetColors(c);
    l->sortingLayerName = "Default";
    l->sortingOrder = 1;
  }
  if (headRend) {
    headRend->sortingLayerName = "Default";
    headRend->sortingOrder = 1;
    headRend->color = c;
  }
}

void CharacterRenderer::FlashColorOnHit() {
  lerping = hitTime;
  SetColor(hitColor, false);
}

void CharacterRenderer::OnFrame() {
  if (lerping <= 0) return;
  lerping -= world().time().deltaTime();
  // t falls from 1 to 0: with hitTime 0.5 and 0.25 left it is 0.5, halfway between the two
  // colours. The frame that passes zero clamps to 0, so the fade ends exactly on baseColor.
  float t = hitTime > 0 ? mathf::Clamp01(lerping / hitTime) : 0.0f;
  SetColor(baseColor + (hitColor - baseColor) * t, false);
}

void PartRenderer::OnStart() {
  if (!line) line = GetComponent<LineRenderer>();
  Draw();
}

void PartRenderer::OnAfterFrame() { Draw(); }

void PartRenderer::Draw() {
  if (!line) line = GetComponent<LineRenderer>();
  if (!line) return;
  line->SetPositionCount(static_cast<int>(transforms.size()));
  for (size_t i = 0; i < transforms.size(); ++i) {
    Vec3 p = transforms[i] ? transforms[i]->position() : Vec3();
    line->SetPosition(static_cast<int>(i), Vec3(0, p.y, p.z));
  }
  line->visible = true;
}

}  // namespace rb
