// Dresses a standing stickman in every shipped outfit, draws the sheet headless and saves it
// as outfit_preview.png (in the build folder, or $RB_OUTFIT_PREVIEW_PNG) for a person to
// look at. The checks are coarse: each outfit puts something on the body, pieces sit where
// their anchors are, and a piece marked "behind" stays behind the body lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/store/PersistentStore.h"
#include "progression/GameManager.h"

namespace rb {
namespace {

// The frame of each body part: the middle of its segment, "up" towards its upper end.
std::map<std::string, CostumeFrame> Frames(const StandingPose& p) {
  // There is an entry for every name in kCostumeAnchors. DrawPieces relies on that: it looks
  // frames up with at(), which throws for an anchor outside the list.
  std::map<std::string, CostumeFrame> frames;
  for (std::string_view part : kCostumeAnchors) frames[std::string(part)] = StandingFrame(p, part);
  return frames;
}

// At this scale the body lines are 17.6 pixels wide and the head has a radius of 22 pixels. The
// feet stand 30 pixels above the bottom of a cell, which leaves 260 pixels, or about 2.36 units,
// for the figure and its hat.
constexpr float kPxPerUnit = 110;
constexpr int kCellW = 200, kCellH = 290;
const Color kBackground = Color::Rgb255(221, 227, 234);
// One colour per row of the sheet. The pixel checks look at the first row, so they compare with
// the first colour.
const Color kTeams[] = {Color::Rgb255(46, 134, 222), Color::Rgb255(232, 65, 24)};

// Draws one dressed stickman per cell. It keeps references to the canvas and the sprite library,
// so both must outlive it.
class Sheet {
 public:
  Sheet(Canvas& c, const SpriteLibrary& s) : canvas_(c), sprites_(s) {}
  // World y points up and screen y points down, hence the subtraction. With the cell origin at
  // (100, 260), the world point (0, 1.15) lands at (100, 133.5).
  Vec2 ToScreen(Vec2 cell, Vec2 world) const { return {cell.x + world.x * kPxPerUnit, cell.y - world.y * kPxPerUnit}; }

  void Draw(Vec2 cell, const OutfitData& outfit, Color team) {
    const StandingPose p;
    const auto frames = Frames(p);
    // The order of drawing is the layering: pieces marked as behind, then lines and head, then the
    // front pieces. Moving this call below the lines would put capes over the body.
    DrawPieces(cell, outfit, frames, team, false);
    const float w = 0.16f * kPxPerUnit;
    auto line = [&](Vec2 a, Vec2 b) { canvas_.Line(ToScreen(cell, a), ToScreen(cell, b), w, team); };
    line(p.neck, p.elbowL), line(p.elbowL, p.handL), line(p.hipBottom, p.kneeL), line(p.kneeL, p.ankleL);
    line(p.ankleL, p.toeL), line(p.hipBottom, p.neck), line(p.neck, p.elbowR), line(p.elbowR, p.handR);
    line(p.hipBottom, p.kneeR), line(p.kneeR, p.ankleR), line(p.ankleR, p.toeR);
    canvas_.FillCircle(ToScreen(cell, p.head), 0.2f * kPxPerUnit, team);
    DrawPieces(cell, outfit, frames, team, true);
  }

 private:
  void DrawPieces(Vec2 cell, const OutfitData& outfit, const std::map<std::string, CostumeFrame>& frames, Color team,
                  bool front) {
    for (const CostumePiece& piece : outfit.pieces) {
      const VectorSprite* sprite = sprites_.Find(piece.sprite);
      // Each call draws one layer and passes over pieces of the other layer, as well as pieces
      // whose sprite is not in the library.
      if (piece.front != front || !sprite) continue;
      const CostumePose pose = PlaceCostumePiece(piece, frames.at(piece.anchor));
      // The pose is in world units, so its scale is multiplied by the pixels per unit, just like
      // the position.
      DrawSprite(canvas_, *sprite, ToScreen(cell, pose.position), pose.angleDeg, pose.scale * kPxPerUnit, team);
    }
  }
  Canvas& canvas_;
  const SpriteLibrary& sprites_;
};

// Counts the pixels that differ within one cell whose top left corner is (x0, y0). Both images
// must cover the whole cell.
int DifferingPixels(const Image& a, const Image& b, int x0, int y0) {
  int n = 0;
  for (int y = y0; y < y0 + kCellH; ++y) {
    for (int x = x0; x < x0 + kCellW; ++x) n += a.Argb(x, y) != b.Argb(x, y);
  }
  return n;
}

TEST(CostumePlacement, FollowsThePartAndMirrorsWhenFacingLeft) {
  CostumePiece piece;
  piece.offset = {0.1f, 0.05f};
  piece.rotation = 20;
  // The frame is given as origin, up direction and facing. With up along y and facing 1, the
  // offset is simply added: 1.6 + 0.05 is 1.65.
  CostumePose right = PlaceCostumePiece(piece, {{0, 1.6f}, {0, 1}, 1});
  EXPECT_NEAR(right.position.x, 0.1f, 1e-6);
  EXPECT_NEAR(right.position.y, 1.65f, 1e-6);
  EXPECT_NEAR(right.angleDeg, 20, 1e-4);
  CostumePose left = PlaceCostumePiece(piece, {{0, 1.6f}, {0, 1}, -1});
  EXPECT_NEAR(left.position.x, -0.1f, 1e-6);
  EXPECT_NEAR(left.angleDeg, -20, 1e-4);
  // A negative x scale flips the sprite itself; mirroring only position and angle would leave its
  // picture facing right.
  EXPECT_LT(left.scale.x, 0);
  // A thigh swung forward and up: "forward" turns with it.
  CostumePose thigh = PlaceCostumePiece(piece, {{0, 0}, {-1, 0}, 1});
  // Up is now (-1, 0), so the 0.05 along it moves the piece left, and forward has turned to (0,
  // 1), so the 0.1 moves it up.
  EXPECT_NEAR(thigh.position.x, -0.05f, 1e-6);
  EXPECT_NEAR(thigh.position.y, 0.1f, 1e-6);
}

TEST(OutfitPreview, EveryOutfitDressesTheStickmanAndCapesStayBehind) {
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  SingletonScriptableObject<GameManager>::Unload();
  GameManager* gm = GameManager::gInstance();
  ASSERT_NE(gm, nullptr);
  SpriteLibrary sprites;
  ASSERT_GT(sprites.LoadFolder(resources::ContentDir() + "/sprites"), 0);
  const int n = static_cast<int>(gm->outfitPools.size());
  RenderConfig cfg;
  cfg.headless = true;
  // One column per outfit and one row per team colour.
  cfg.width = n * kCellW;
  cfg.height = 2 * kCellH;
  auto dev = RenderDevice::Create(cfg);
  ASSERT_NE(dev, nullptr);

  // The plain stickman in every cell, then the dressed sheet.
  auto drawSheet = [&](bool dressed) {
    dev->BeginFrame(kBackground);
    Sheet sheet(dev->GetCanvas(), sprites);
    for (int row = 0; row < 2; ++row) {
      for (int i = 0; i < n; ++i) {
        // The middle of the cell, 30 pixels above its bottom edge: (100, 260) for the first one.
        const Vec2 cell{static_cast<float>(i * kCellW + kCellW / 2), static_cast<float>(row * kCellH + kCellH - 30)};
        sheet.Draw(cell, dressed ? gm->outfitPools[i] : gm->outfitPools[0], kTeams[row]);
      }
    }
    dev->EndFrame();
    Image img;
    // A non-fatal check, because the fatal kind returns without a value and cannot be used in a
    // lambda that returns an image.
    EXPECT_TRUE(dev->ReadFrame(img));
    return img;
  };
  const Image plain = drawSheet(false);
  const Image dressed = drawSheet(true);
  // An empty variable counts as not set, so the default path is used.
  const char* env = std::getenv("RB_OUTFIT_PREVIEW_PNG");
  const std::string out = env && *env ? std::string(env)
                                      : (std::filesystem::path(RB_PROGRAM).parent_path() / "outfit_preview.png").string();
  EXPECT_TRUE(dev->SavePng(out));

  for (int i = 0; i < n; ++i) {
    // Only the first row is compared. The body is the same in both sheets, so every differing
    // pixel comes from a costume piece.
    const int changed = DifferingPixels(plain, dressed, i * kCellW, 0);
    if (gm->outfitPools[i].pieces.empty()) {
      EXPECT_EQ(changed, 0) << gm->outfitPools[i].outfitName;
    } else {
      EXPECT_GT(changed, 150) << gm->outfitPools[i].outfitName << " hardly shows";
    }
  }
  // Capes hang behind: the torso line's middle keeps the team colour.
  for (int i = 0; i < n; ++i) {
    const OutfitData& o = gm->outfitPools[i];
    bool cape = false;
    // A piece counts as a cape when it hangs on the torso and is drawn in the back layer.
    for (const CostumePiece& p : o.pieces) cape |= p.anchor == "torso" && !p.front;
    if (!cape) continue;
    // Made only for its coordinate conversion; nothing is drawn, and the pixel is read from the
    // image saved earlier.
    const Sheet sheet(dev->GetCanvas(), sprites);
    const Vec2 cell{static_cast<float>(i * kCellW + kCellW / 2), static_cast<float>(kCellH - 30)};
    const Vec2 torso = sheet.ToScreen(cell, {0, 1.15f});
    const Color c = dressed.At(static_cast<int>(torso.x), static_cast<int>(torso.y));
    EXPECT_NEAR(c.b, kTeams[0].b, 0.02f) << o.outfitName;
    EXPECT_NEAR(c.r, kTeams[0].r, 0.02f) << o.outfitName;
  }
}

}  // namespace
}  // namespace rb
