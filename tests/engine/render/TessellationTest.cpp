/*
 * Checks the triangles and outline loops that fills and strokes are turned into, mostly by area.
 * The summed triangles must match the area of the shape, and so must the signed outline loops, in
 * which holes count as negative. Polygons are measured against their own signed area, strokes
 * against areas worked out by hand. Bad input is passed straight to Triangulate to see what it
 * returns and what it leaves in the output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Tessellation.h"

namespace rb {
namespace {

// `t` is the position of the triangle's first index, not its number, so callers step by 3. The
// sign follows the winding.
float TriangleArea(const Mesh2D& m, size_t t) {
  const Vec2 a = m.points[m.indices[t]], b = m.points[m.indices[t + 1]], c = m.points[m.indices[t + 2]];
  return 0.5f * Vec2::Cross(b - a, c - a);
}

// Sum of unsigned triangle areas: equals the shape's area only without gaps or overlaps.
float MeshArea(const Mesh2D& m) {
  float sum = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) sum += std::fabs(TriangleArea(m, t));
  return sum;
}

// `outline` holds all loops end to end, and `outlineSizes` says where to cut; `off` is the start
// of the current loop. Areas keep their sign.
std::vector<float> LoopAreas(const Mesh2D& m) {
  std::vector<float> out;
  size_t off = 0;
  for (int n : m.outlineSizes) {
    std::vector<Vec2> loop;
    for (int k = 0; k < n; ++k) loop.push_back(m.points[m.outline[off + k]]);
    off += static_cast<size_t>(n);
    out.push_back(tess::SignedArea(loop));
  }
  return out;
}

TEST(Tessellation, PolygonTrianglesCoverExactlyThePolygon) {
  struct Case {
    std::string name;
    std::vector<Vec2> pts;
  } cases[] = {
      {"L shape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"L shape clockwise", {{0, 3}, {1, 3}, {1, 1}, {4, 1}, {4, 0}, {0, 0}}},
      {"star", {{0, 5}, {1.2f, 1.6f}, {4.8f, 1.5f}, {1.9f, -0.6f}, {2.9f, -4}, {0, -2}, {-2.9f, -4}, {-1.9f, -0.6f}, {-4.8f, 1.5f}, {-1.2f, 1.6f}}},
      {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"collinear points on edges", {{1, 0}, {2, 0}, {3, 0}, {3, 2}, {2, 1}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}},
      {"repeated points", {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {2, 2}, {1, 1}, {0, 2}, {0, 0}}},
      {"convex hexagon", {{2, 0}, {1, 1.7f}, {-1, 1.7f}, {-2, 0}, {-1, -1.7f}, {1, -1.7f}}},
  };
  for (const Case& c : cases) {
    Mesh2D m;
    ASSERT_TRUE(tess::AppendPolygon(m, c.pts)) << c.name;
    // Clockwise input has a negative area, hence the fabs. The loop check below takes none, so the
    // outline must come out positive whichever way the input ran.
    const float want = std::fabs(tess::SignedArea(c.pts));
    EXPECT_NEAR(MeshArea(m), want, want * 1e-4f) << c.name;
    std::set<int> used;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      // A triangle across a notch could make up for one missing inside and leave the total right;
      // its centroid gives it away.
      const Vec2 centroid = (m.points[m.indices[t]] + m.points[m.indices[t + 1]] + m.points[m.indices[t + 2]]) / 3.0f;
      EXPECT_TRUE(tess::PointInPolygon(c.pts, centroid)) << c.name << " triangle " << t / 3 << " lies outside";
      used.insert(m.indices.begin() + static_cast<long>(t), m.indices.begin() + static_cast<long>(t) + 3);
    }
    // Every outline point is a triangle corner: edge smoothing meets the fill without Ts.
    for (int i : m.outline) EXPECT_TRUE(used.count(i)) << c.name << " outline point " << i << " is no corner";
    ASSERT_EQ(m.outlineSizes.size(), 1u);
    EXPECT_NEAR(LoopAreas(m)[0], want, want * 1e-4f) << c.name << ": outlines run with the fill on their Perp side";
  }
}

TEST(Tessellation, BadPolygonsAreRefusedOrBounded) {
  std::vector<int> out;
  EXPECT_FALSE(tess::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}}, out));
  EXPECT_FALSE(tess::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, out));
  EXPECT_FALSE(tess::Triangulate(std::vector<Vec2>{{0, 0}, {1, NAN}, {2, 0}}, out));
  EXPECT_TRUE(out.empty());
  // A bow tie crosses itself: reported, and what is filled stays inside its bounds.
  const std::vector<Vec2> bowTie{{0, 0}, {4, 3}, {4, 0}, {0, 2}};
  // Unlike the refusals above, this false comes with triangles in `out`, so false does not mean
  // empty.
  EXPECT_FALSE(tess::Triangulate(bowTie, out));
  EXPECT_FALSE(out.empty());
  for (int i : out) EXPECT_TRUE(i >= 0 && i < 4);
  // It turns the same way at each corner but goes round twice, so comparing turn directions alone
  // would call it convex.
  EXPECT_FALSE(tess::IsConvex(std::vector<Vec2>{{0, 5}, {2.9f, -4}, {-4.8f, 1.5f}, {4.8f, 1.5f}, {-2.9f, -4}}));  // pentagram
}

TEST(Tessellation, StrokesHaveNoGapsOrOverlaps) {
  const float pi = kPi;
  struct Case {
    std::string name;
    std::vector<Vec2> pts;
    float width;
    bool closed;
    // For the right angle, two 10x2 bars give 40, less the 1x1 overlap inside the corner. Two
    // half-circle caps add pi and the rounded outer corner a quarter of pi: 39 + 1.25 pi.
    float area;
    size_t loops;
  } cases[] = {
      {"straight", {{0, 0}, {10, 0}}, 2, false, 20 + pi, 1},
      {"right angle", {{0, 0}, {10, 0}, {10, 10}}, 2, false, 39 + 1.25f * pi, 1},
      {"straight run through collinear points", {{0, 0}, {3, 0}, {7, 0}, {10, 0}}, 2, false, 20 + pi, 1},
      {"single point is a dot", {{3, 3}, {3, 3}}, 2, false, pi, 1},
      {"closed square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, true, 76 + pi, 2},
  };
  for (const Case& c : cases) {
    for (float piece : {0.0f, 3.0f}) {
      Mesh2D m;
      tess::StrokeOptions o;
      o.width = c.width;
      o.closed = c.closed;
      // Round caps are made of straight edges and fall short of the true circle. The dot is all
      // cap, so its error must stay below about 0.006.
      o.tolerance = 0.001f;
      o.maxPieceLength = piece;
      tess::AppendStroke(m, c.pts, o);
      EXPECT_NEAR(MeshArea(m), c.area, c.area * 2e-3f) << c.name << " pieces " << piece;
      ASSERT_EQ(m.outlineSizes.size(), c.loops) << c.name;
      float loopSum = 0;
      for (float a : LoopAreas(m)) loopSum += a;
      EXPECT_NEAR(loopSum, c.area, c.area * 2e-3f) << c.name << ": loops (holes negative) add up to the stroke";
    }
  }
}

}  // namespace
}  // namespace rb
