/*
 * Draws the pieces of the current outfit on the stickman's body parts. CharacterOutfit only keeps
 * a pointer to the outfit, so that data must outlive its use here. Each OutfitLayer reads outfit,
 * anchors, facing and colour from it at every draw, so a change shows at the next one.
 */
#include "stickman/CharacterOutfit.h"

#include "engine/render/SpriteLibrary.h"
#include "engine/scene/GameObject.h"
#include "progression/OutfitData.h"
#include "stickman/CharacterRenderer.h"
#include "stickman/Locomotion.h"

namespace rb {

void CharacterOutfit::SetOutfit(const OutfitData* outfit) { current_ = outfit; }

int CharacterOutfit::pieceCount() const { return current_ ? static_cast<int>(current_->pieces.size()) : 0; }

void OutfitLayer::Draw(RenderContext& ctx) {
  const OutfitData* od = outfit ? outfit->current() : nullptr;
  if (!od || od->pieces.empty() || !ctx.sprites) return;
  float facing = (outfit->rotation && outfit->rotation->lookingRight) ? 1.0f : -1.0f;
  Color tint = outfit->body ? outfit->body->currentColor() : Color::White();
  for (const CostumePiece& piece : od->pieces) {
    // Each piece belongs to one side of the body, so the back and front layers never both draw it.
    if (piece.front != frontLayer) continue;
    auto it = outfit->anchors.find(piece.anchor);
    if (it == outfit->anchors.end() || !it->second) continue;
    const VectorSprite* sprite = ctx.sprites->Find(piece.sprite);
    if (!sprite) continue;
    // The costume rules work in the plane as seen from the camera: x to the right (-z).
    Transform* part = it->second;
    Vec3 p = part->position();
    Vec3 up = part->up();
    CostumeFrame frame;
    frame.origin = {-p.z, p.y};
    frame.up = Vec2(-up.z, up.y).Normalized();
    // A part whose up axis has no length in the play plane gives no direction, so the piece stands
    // upright.
    if (frame.up.SqrLength() == 0) frame.up = {0, 1};
    frame.facing = facing;
    CostumePose pose = PlaceCostumePiece(piece, frame);
    Vec2 screen = ctx.view.WorldToScreen(Vec3(0, pose.position.y, -pose.position.x));
    DrawSprite(ctx.canvas, *sprite, screen, pose.angleDeg, pose.scale * ctx.ppu, tint, 1.0f);
  }
}

}  // namespace rb
