/*
 * Turns polygons, circles, rounded rectangles and thick lines into triangles over indexed points,
 * with the outline as loops of the same indices. The Append functions add behind what a mesh
 * already holds, so several shapes can share one mesh. A polygon is cleaned and turned
 * counter-clockwise by DistinctLoop, then fanned when convex or cut ear by ear. A stroke lays its
 * joins first, then the bodies between them, the caps, and last the outline. The scratch vectors
 * are shared within a thread, so a loop held there is lost once another function here refills it.
 */
#include "engine/render/Tessellation.h"

#include <algorithm>
#include <cmath>

namespace rb {

// Indices move up by the points already here: with 4 points, the other's 0 becomes 4. Sizes are
// counts and stay as they are. `other` must not be this mesh, since the loops read its lists while
// these grow.
void Mesh2D::Append(const Mesh2D& other) {
  const int base = static_cast<int>(points.size());
  points.insert(points.end(), other.points.begin(), other.points.end());
  for (int i : other.indices) indices.push_back(base + i);
  for (int i : other.outline) outline.push_back(base + i);
  outlineSizes.insert(outlineSizes.end(), other.outlineSizes.begin(), other.outlineSizes.end());
}

namespace tess {

namespace {

// Scratch kept between calls so per-frame fills do not allocate after warm-up.
thread_local std::vector<int> tScratchLoop;
thread_local std::vector<int> tScratchSides;

// The longer side of the bounding box. Tolerances are scaled by it, so a sprite 1 unit wide and a
// shape 1000 px wide are judged alike.
float Extent(std::span<const Vec2> pts) {
  if (pts.empty()) return 0;
  Vec2 lo = pts[0], hi = pts[0];
  for (Vec2 p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return std::max(hi.x - lo.x, hi.y - lo.y);
}

// Indices of the distinct points of a closed loop, counter-clockwise (y-up). Returns the
// loop's absolute area (0 when degenerate).
float DistinctLoop(std::span<const Vec2> pts, std::vector<int>& loop) {
  loop.clear();
  const float eps = std::max(Extent(pts) * 1e-6f, 1e-12f);
  for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
    if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return 0;
    // Compared with the last point kept, not the one before, so a run of tiny steps still gets a
    // point once it has moved far enough.
    if (loop.empty() || (pts[i] - pts[loop.back()]).Length() > eps) loop.push_back(i);
  }
  while (loop.size() > 1 && (pts[loop.front()] - pts[loop.back()]).Length() <= eps) loop.pop_back();
  if (loop.size() < 3) return 0;
  float area2 = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    area2 += Vec2::Cross(pts[loop[i]], pts[loop[(i + 1) % loop.size()]]);
  }
  const float scale = Extent(pts);
  // `area2` is twice the area. A loop 100 wide needs more than 0.00001, so a line there and back
  // counts as no area.
  if (std::fabs(area2) <= scale * scale * 1e-9f) return 0;
  if (area2 < 0) std::reverse(loop.begin(), loop.end());
  return std::fabs(area2) * 0.5f;
}

bool LoopIsConvex(std::span<const Vec2> pts, const std::vector<int>& loop) {
  // Same turn everywhere and one full turn in total: rules out self-crossing stars.
  const size_t n = loop.size();
  float total = 0;
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = pts[loop[(i + n - 1) % n]], b = pts[loop[i]], c = pts[loop[(i + 1) % n]];
    Vec2 e1 = b - a, e2 = c - b;
    float cr = Vec2::Cross(e1, e2);
    if (cr < -1e-6f * e1.Length() * e2.Length()) return false;
    total += std::atan2(cr, Vec2::Dot(e1, e2));
  }
  return std::fabs(total - 2 * kPi) < 0.01f;
}

// The corners must run counter-clockwise. Points on an edge count as inside, so an ear is not cut
// across a corner that touches it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float eps) {
  return Vec2::Cross(b - a, p - a) >= -eps && Vec2::Cross(c - b, p - b) >= -eps &&
         Vec2::Cross(a - c, p - c) >= -eps;
}

// Each segment's ends must lie strictly on opposite sides of the other, so touching or overlapping
// on one line is no crossing.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float d1 = Vec2::Cross(b - a, c - a), d2 = Vec2::Cross(b - a, d - a);
  const float d3 = Vec2::Cross(d - c, a - c), d4 = Vec2::Cross(d - c, b - c);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// No two edges that do not share a corner cross each other.
bool LoopIsSimple(std::span<const Vec2> pts, const std::vector<int>& loop) {
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = pts[loop[i]], b = pts[loop[(i + 1) % n]];
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      if (SegmentsCross(a, b, pts[loop[j]], pts[loop[(j + 1) % n]])) return false;
    }
  }
  return true;
}

// Splitting into `steps` pieces gives steps - 1 points: a sweep of 90 degrees in 3 steps adds
// those at 30 and 60. A negative sweep turns clockwise.
void EmitArc(Mesh2D& m, Vec2 center, Vec2 fromDir, float sweep, float radius, int steps) {
  // Points strictly between the arc's ends; the ends are the caller's.
  for (int k = 1; k < steps; ++k) {
    float a = sweep * static_cast<float>(k) / static_cast<float>(steps);
    float cs = std::cos(a), sn = std::sin(a);
    Vec2 d{fromDir.x * cs - fromDir.y * sn, fromDir.x * sn + fromDir.y * cs};
    m.points.push_back(center + d * radius);
  }
}

int ArcSteps(float radius, float tolerance, float angle) {
  int full = CircleSegments(radius, tolerance);
  // The angle's share of a full circle, rounded up: 12 segments and 80 degrees give 2.67, so 3.
  return std::max(1, static_cast<int>(std::ceil(static_cast<float>(full) * std::fabs(angle) / (2 * kPi))));
}

void Fan(Mesh2D& m, int center, int first, int between, int betweenCount, int last) {
  // center with first, then `betweenCount` consecutive points from `between`, then last.
  int prev = first;
  for (int k = 0; k < betweenCount; ++k) {
    m.indices.insert(m.indices.end(), {center, prev, between + k});
    prev = between + k;
  }
  m.indices.insert(m.indices.end(), {center, prev, last});
}

}  // namespace

float SignedArea(std::span<const Vec2> pts) {
  float a = 0;
  for (size_t i = 0; i < pts.size(); ++i) a += Vec2::Cross(pts[i], pts[(i + 1) % pts.size()]);
  return a * 0.5f;
}

bool IsConvex(std::span<const Vec2> pts) {
  std::vector<int>& loop = tScratchLoop;
  if (DistinctLoop(pts, loop) <= 0) return false;
  return LoopIsConvex(pts, loop);
}

bool PointInPolygon(std::span<const Vec2> pts, Vec2 p) {
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec2 a = pts[i], b = pts[j];
    // An edge counts when just one end is above p, so a corner shared by two edges is not counted
    // twice and the division never meets b.y == a.y.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

int CircleSegments(float radius, float tolerance) {
  if (!(radius > 0) || !(tolerance > 0) || tolerance >= radius) return 8;
  // A chord spanning `step` lies radius * (1 - cos(step / 2)) inside the circle at its middle, and
  // this is the step at which that equals the tolerance. Radius 10 and tolerance 0.1 give 0.283
  // rad, 22.2 steps, so 23 segments.
  float step = 2.0f * std::acos(1.0f - tolerance / radius);
  int n = static_cast<int>(std::ceil(2 * kPi / step));
  return std::clamp(n, 8, 256);
}

// Adds triangles of indices into `pts`, raised by `base`. False with nothing added means no area;
// false after adding triangles means the outline crosses itself.
bool Triangulate(std::span<const Vec2> pts, std::vector<int>& out, int base) {
  std::vector<int>& v = tScratchLoop;
  if (DistinctLoop(pts, v) <= 0) return false;
  auto emit = [&](int a, int b, int c) { out.insert(out.end(), {base + a, base + b, base + c}); };

  if (LoopIsConvex(pts, v)) {
    for (size_t i = 1; i + 1 < v.size(); ++i) emit(v[0], v[i], v[i + 1]);
    return true;
  }

  const float scale = Extent(pts);
  const float eps = scale * scale * 1e-7f;
  bool simple = LoopIsSimple(pts, v);
  size_t i = 0;
  while (v.size() > 3) {
    const size_t n = v.size();
    bool clipped = false;
    // `i` carries over from ear to ear, so the search goes on round the outline rather than
    // starting again at one corner.
    for (size_t tries = 0; tries < n && !clipped; ++tries, i = (i + 1) % n) {
      const int ip = v[(i + n - 1) % n], ic = v[i], in = v[(i + 1) % n];
      const Vec2 a = pts[ip], b = pts[ic], c = pts[in];
      const float cr = Vec2::Cross(b - a, c - b);
      // Collinear points stay until they become a real corner: every outline point must be
      // a triangle corner, or edge smoothing would meet the fill at a T and leave pinholes.
      if (cr <= eps) continue;  // reflex or collinear
      bool ear = true;
      for (size_t k = 0; k < n && ear; ++k) {
        const int q = v[k];
        if (q == ip || q == ic || q == in) continue;
        const Vec2 p = pts[q];
        // A point at the same place as a corner, where the outline touches itself, does not block
        // the ear.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c, eps)) ear = false;
      }
      if (ear) {
        emit(ip, ic, in);
        v.erase(v.begin() + static_cast<long>(i));
        clipped = true;
        // Leaves before the loop's step, so `i` now names the point that followed the ear.
        break;
      }
    }
    if (!clipped) {
      // No ear: drop a collinear point if there is one (a zero-width spike), otherwise the
      // outline crosses itself; clip anyway so the fill stays bounded and we finish.
      const size_t n2 = v.size();
      size_t pick = n2;
      for (size_t k = 0; k < n2 && pick == n2; ++k) {
        const Vec2 a = pts[v[(k + n2 - 1) % n2]], b = pts[v[k]], c = pts[v[(k + 1) % n2]];
        if (std::fabs(Vec2::Cross(b - a, c - b)) <= eps) pick = k;
      }
      if (pick == n2) {
        simple = false;
        pick = i % n2;
        emit(v[(pick + n2 - 1) % n2], v[pick], v[(pick + 1) % n2]);
      }
      // With an ear or without, a pass takes out one point, so the loop ends.
      v.erase(v.begin() + static_cast<long>(pick));
    }
    if (!v.empty()) i %= v.size();
  }
  if (v.size() == 3) {
    const float cr = Vec2::Cross(pts[v[1]] - pts[v[0]], pts[v[2]] - pts[v[1]]);
    if (std::fabs(cr) > eps) emit(v[0], v[1], v[2]);
  }
  return simple;
}

// On false the mesh may still have grown: a loop without area adds nothing, a crossing one stays
// in with its triangles and outline.
bool AppendPolygon(Mesh2D& mesh, std::span<const Vec2> pts) {
  const int base = static_cast<int>(mesh.points.size());
  const size_t indexStart = mesh.indices.size();
  std::vector<int>& loop = tScratchLoop;
  if (DistinctLoop(pts, loop) <= 0) return false;
  // Repeated points are copied too, so index i of `pts` is base + i in the mesh.
  mesh.points.insert(mesh.points.end(), pts.begin(), pts.end());
  const bool simple = Triangulate(pts, mesh.indices, base);
  if (mesh.indices.size() == indexStart) {
    mesh.points.resize(static_cast<size_t>(base));
    return false;
  }
  DistinctLoop(pts, loop);  // Triangulate reused the scratch
  for (int i : loop) mesh.outline.push_back(base + i);
  mesh.outlineSizes.push_back(static_cast<int>(loop.size()));
  return simple;
}

void AppendCircle(Mesh2D& mesh, Vec2 center, float radius, int segments) {
  if (!(radius > 0)) return;
  segments = std::max(segments, 3);
  const int c = static_cast<int>(mesh.points.size());
  mesh.points.push_back(center);
  for (int k = 0; k < segments; ++k) {
    float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
    mesh.points.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
  }
  for (int k = 0; k < segments; ++k) {
    // The modulo closes the ring: of 8 segments, the last is c, c + 8, c + 1.
    mesh.indices.insert(mesh.indices.end(), {c, c + 1 + k, c + 1 + (k + 1) % segments});
    mesh.outline.push_back(c + 1 + k);
  }
  mesh.outlineSizes.push_back(segments);
}

void AppendRoundedRect(Mesh2D& mesh, Vec2 min, Vec2 max, float radius, int cornerSegments) {
  if (!(max.x > min.x) || !(max.y > min.y)) return;
  // A 10 x 4 rectangle with radius 3 gets 2, where the corner arcs meet.
  const float r = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
  const int base = static_cast<int>(mesh.points.size());
  if (r <= 0) {
    mesh.points.insert(mesh.points.end(), {min, {max.x, min.y}, max, {min.x, max.y}});
  } else {
    const Vec2 centers[4] = {{max.x - r, min.y + r}, {max.x - r, max.y - r}, {min.x + r, max.y - r}, {min.x + r, min.y + r}};
    const int steps = std::max(cornerSegments, 1);
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k <= steps; ++k) {
        // Corner c sweeps from (c - 1) * 90 degrees to c * 90, starting at the bottom right, so
        // the points run counter-clockwise and, the shape being convex, one fan fills it.
        float a = (-0.5f + 0.5f * static_cast<float>(c)) * kPi + 0.5f * kPi * static_cast<float>(k) / static_cast<float>(steps);
        mesh.points.push_back(centers[c] + Vec2{std::cos(a), std::sin(a)} * r);
      }
    }
  }
  const int n = static_cast<int>(mesh.points.size()) - base;
  for (int k = 1; k + 1 < n; ++k) mesh.indices.insert(mesh.indices.end(), {base, base + k, base + k + 1});
  for (int k = 0; k < n; ++k) mesh.outline.push_back(base + k);
  mesh.outlineSizes.push_back(n);
}

// Joins come before bodies because the bodies take their end corners from them by index; shared
// points leave no crack between the two. A width that is zero, negative or not finite adds
// nothing.
void AppendStroke(Mesh2D& m, std::span<const Vec2> in, const StrokeOptions& opt) {
  const float hw = opt.width * 0.5f;
  if (!(hw > 0) || !std::isfinite(hw)) return;
  const float tol = opt.tolerance > 0 ? opt.tolerance : 0.25f;

  // Distinct points (thread-local scratch: no allocation once warm).
  thread_local std::vector<Vec2> P;
  P.clear();
  const float eps = hw * 1e-3f;
  for (Vec2 p : in) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // Dropping near repeats keeps the segment lengths above 0, which the division by len[i] relies
    // on.
    if (P.empty() || (p - P.back()).Length() > eps) P.push_back(p);
  }
  bool closed = opt.closed;
  if (closed && P.size() > 2 && (P.front() - P.back()).Length() <= eps) P.pop_back();
  if (closed && P.size() < 3) closed = false;
  if (P.empty()) return;
  if (P.size() == 1) {
    AppendCircle(m, P[0], hw, CircleSegments(hw, tol));
    return;
  }

  const int n = static_cast<int>(P.size());
  const int S = closed ? n : n - 1;
  thread_local std::vector<Vec2> dir, nrm;
  thread_local std::vector<float> len;
  dir.resize(S);
  nrm.resize(S);
  len.resize(S);
  for (int i = 0; i < S; ++i) {
    Vec2 d = P[(i + 1) % n] - P[i];
    len[i] = d.Length();
    dir[i] = d / len[i];
    nrm[i] = dir[i].Perp();
  }

  // Per join vertex: corner indices for the incoming segment's end and the outgoing one's start.
  struct Join {
    bool active = false, straight = false, miter = false;
    int side = 1;  // +1: turns towards the Perp side (inner = left)
    int center = -1;
    int inL = -1, inR = -1, outL = -1, outR = -1;
    int arcFirst = 0, arcCount = 0;  // outer arc points between the outer corners
  };
  thread_local std::vector<Join> joins;
  joins.assign(n, Join{});
  auto withoutMiter = [](const Join& J) { return J.active && !J.straight && !J.miter; };
  auto add = [&](Vec2 p) {
    m.points.push_back(p);
    return static_cast<int>(m.points.size()) - 1;
  };

  for (int j = 0; j < n; ++j) {
    if (!closed && (j == 0 || j == n - 1)) continue;
    const int si = (j - 1 + S) % S, so = j % S;
    Join& J = joins[j];
    J.active = true;
    const Vec2 p = P[j];
    const float cr = Vec2::Cross(dir[si], dir[so]);
    const float dt = Vec2::Dot(dir[si], dir[so]);
    // A U-turn has a cross product near 0 as well; the dot product tells it from going straight
    // on.
    if (std::fabs(cr) < 1e-4f && dt > 0) {
      J.straight = true;
      J.inL = J.outL = add(p + nrm[so] * hw);
      J.inR = J.outR = add(p - nrm[so] * hw);
      continue;
    }
    const int s = cr >= 0 ? 1 : -1;
    J.side = s;
    const float theta = std::atan2(std::fabs(cr), dt);  // turning angle, 0..pi
    const float half = theta * 0.5f;
    // How far back along each segment the inner corner reaches. Width 10 at a right angle gives 5;
    // a segment with joins at both ends may give half its length to each, so it must be at least
    // 10 long, while one ending in a cap may give it all.
    const float along = hw * std::tan(half);
    const float limitIn = (!closed && si == 0) ? len[si] : 0.5f * len[si];
    const float limitOut = (!closed && so == S - 1) ? len[so] : 0.5f * len[so];
    J.miter = theta < kPi - 1e-3f && along <= std::min(limitIn, limitOut);
    J.center = add(p);
    int innerIn, innerOut;
    if (J.miter) {
      Vec2 bis = (nrm[si] + nrm[so]).Normalized() * static_cast<float>(s);
      innerIn = innerOut = add(p + bis * (hw / std::cos(half)));
    } else {
      // Too sharp or too short for a shared inner corner: the bodies get one each and overlap.
      innerIn = add(p + nrm[si] * (hw * static_cast<float>(s)));
      innerOut = add(p + nrm[so] * (hw * static_cast<float>(s)));
    }
    const Vec2 u0 = nrm[si] * static_cast<float>(-s);
    const int outerIn = add(p + u0 * hw);
    const int outerOut = add(p + nrm[so] * (hw * static_cast<float>(-s)));
    const float sweep = theta * static_cast<float>(s);
    const int steps = ArcSteps(hw, tol, theta);
    // Taken just before EmitArc, so the arc's points follow on from it in one run, as Fan and the
    // outline need.
    J.arcFirst = static_cast<int>(m.points.size());
    EmitArc(m, p, u0, sweep, hw, steps);
    J.arcCount = steps - 1;
    // From here on corners go by left and right, so the bodies need not know which way the line
    // turned.
    if (s > 0) {
      J.inL = innerIn; J.outL = innerOut; J.inR = outerIn; J.outR = outerOut;
    } else {
      J.inR = innerIn; J.outR = innerOut; J.inL = outerIn; J.outL = outerOut;
    }
    // Join triangles: the outer fan, and around the centre up to the inner miter point.
    Fan(m, J.center, outerIn, J.arcFirst, J.arcCount, outerOut);
    if (J.miter) {
      m.indices.insert(m.indices.end(), {J.center, innerIn, outerIn});
      m.indices.insert(m.indices.end(), {J.center, outerOut, innerIn});
    }
  }

  // Segment bodies, split into pieces; side point lists are kept for the outline.
  std::vector<int>& sides = tScratchSides;  // per segment: pieces+1 left, then pieces+1 right
  sides.clear();
  thread_local std::vector<int> sideStart, sidePieces;
  sideStart.resize(S);
  sidePieces.resize(S);
  int capStartL = -1, capStartR = -1, capEndL = -1, capEndR = -1;
  for (int i = 0; i < S; ++i) {
    const int ja = i, jb = (i + 1) % n;
    int sL, sR, eL, eR;
    if (joins[ja].active) { sL = joins[ja].outL; sR = joins[ja].outR; }
    else { sL = add(P[i] + nrm[i] * hw); sR = add(P[i] - nrm[i] * hw); capStartL = sL; capStartR = sR; }
    if (joins[jb].active) { eL = joins[jb].inL; eR = joins[jb].inR; }
    else { eL = add(P[jb] + nrm[i] * hw); eR = add(P[jb] - nrm[i] * hw); capEndL = eL; capEndR = eR; }
    int pieces = 1;
    if (opt.maxPieceLength > 0) {
      pieces = std::clamp(static_cast<int>(std::ceil(len[i] / opt.maxPieceLength)), 1, 256);
    }
    sideStart[i] = static_cast<int>(sides.size());
    sidePieces[i] = pieces;
    // Copies, since `add` may move the mesh's points.
    const Vec2 a0 = m.points[sL], a1 = m.points[eL], b0 = m.points[sR], b1 = m.points[eR];
    sides.push_back(sL);
    for (int k = 1; k < pieces; ++k) sides.push_back(add(Vec2::Lerp(a0, a1, static_cast<float>(k) / static_cast<float>(pieces))));
    sides.push_back(eL);
    sides.push_back(sR);
    for (int k = 1; k < pieces; ++k) sides.push_back(add(Vec2::Lerp(b0, b1, static_cast<float>(k) / static_cast<float>(pieces))));
    sides.push_back(eR);
    const int* L = &sides[sideStart[i]];
    const int* R = L + pieces + 1;
    // A join without a miter puts its centre on this segment's end edge: the piece must
    // have it as a corner, or the join's fan would meet the edge at a T.
    const int c0 = withoutMiter(joins[ja]) ? joins[ja].center : -1;
    const int c1 = withoutMiter(joins[jb]) ? joins[jb].center : -1;
    for (int k = 0; k < pieces; ++k) {
      int poly[6];
      int count = 0;
      // Corners in counter-clockwise order: four for a plain piece, five or six when a join centre
      // sits on an end edge.
      poly[count++] = L[k];
      if (k == 0 && c0 >= 0) poly[count++] = c0;
      poly[count++] = R[k];
      poly[count++] = R[k + 1];
      if (k == pieces - 1 && c1 >= 0) poly[count++] = c1;
      poly[count++] = L[k + 1];
      // Fan from a join centre when there is one, so no triangle is flat.
      int from = 0;
      // Starting at the left corner would make left, centre, right a triangle, and those three lie
      // on one line.
      for (int q = 0; q < count; ++q) {
        if ((poly[q] == c0 && c0 >= 0) || (poly[q] == c1 && c1 >= 0)) {
          from = q;
          break;
        }
      }
      for (int q = 1; q + 1 < count; ++q) {
        m.indices.insert(m.indices.end(), {poly[from], poly[(from + q) % count], poly[(from + q + 1) % count]});
      }
    }
  }

  // Round caps, fanned from a corner of the segment's end edge so that edge is shared
  // whole (a fan from the cap's centre would meet it at a T).
  int startCapFirst = 0, startCapCount = 0, endCapFirst = 0, endCapCount = 0;
  if (!closed) {
    // CircleSegments gives at least 8, so a half turn has at least 4 steps and 3 points, and the
    // counts less one below stay positive.
    const int steps = ArcSteps(hw, tol, kPi);
    startCapFirst = static_cast<int>(m.points.size());
    // From the left corner round the back to the right one; the end cap goes from right round the
    // front to left.
    EmitArc(m, P[0], nrm[0], kPi, hw, steps);
    startCapCount = steps - 1;
    Fan(m, capStartR, capStartL, startCapFirst, startCapCount - 1, startCapFirst + startCapCount - 1);
    endCapFirst = static_cast<int>(m.points.size());
    EmitArc(m, P[n - 1], -nrm[S - 1], kPi, hw, steps);
    endCapCount = steps - 1;
    Fan(m, capEndL, capEndR, endCapFirst, endCapCount - 1, endCapFirst + endCapCount - 1);
  }

  // Outline loops: right side forwards, then (open) the end cap, the left side backwards
  // and the start cap; a closed stroke has the right loop and the reversed left loop.
  size_t loopStart = m.outline.size();
  // A corner shared by two segments comes up twice in a row; it is kept once.
  auto push = [&](int idx) {
    if (m.outline.size() > loopStart && m.outline.back() == idx) return;
    m.outline.push_back(idx);
  };
  auto finishLoop = [&]() {
    // The loop closes by itself, so a last point equal to the first is dropped; fewer than 3
    // points are no loop and are taken back.
    if (m.outline.size() - loopStart > 1 && m.outline[loopStart] == m.outline.back()) m.outline.pop_back();
    const int count = static_cast<int>(m.outline.size() - loopStart);
    if (count >= 3) m.outlineSizes.push_back(count);
    else m.outline.resize(loopStart);
    loopStart = m.outline.size();
  };
  for (int i = 0; i < S; ++i) {
    const int* R = &sides[sideStart[i]] + sidePieces[i] + 1;
    for (int k = 0; k <= sidePieces[i]; ++k) push(R[k]);
    const Join& J = joins[(i + 1) % n];
    // A left turn has its round outside on the right, so its arc belongs to this loop.
    if (J.active && !J.straight && J.side > 0) {
      for (int k = 0; k < J.arcCount; ++k) push(J.arcFirst + k);
    }
  }
  if (!closed) {
    for (int k = 0; k < endCapCount; ++k) push(endCapFirst + k);
  } else {
    // Ends the right loop, so the left side starts one of its own, running the other way round.
    finishLoop();
  }
  for (int i = S - 1; i >= 0; --i) {
    const int* L = &sides[sideStart[i]];
    for (int k = sidePieces[i]; k >= 0; --k) push(L[k]);
    const Join& J = joins[i];
    if (J.active && !J.straight && J.side < 0) {
      // The arc was laid in the direction of travel and is read backwards here.
      for (int k = J.arcCount - 1; k >= 0; --k) push(J.arcFirst + k);
    }
  }
  if (!closed) {
    for (int k = 0; k < startCapCount; ++k) push(startCapFirst + k);
  }
  finishLoop();
}

}  // namespace tess
}  // namespace rb
