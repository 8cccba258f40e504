/*
 * DrawControlIcon builds each glyph from a few polygons, lines, arcs or rectangles around the
 * centre o. Their sizes are fractions of the radius, so one set of numbers serves both large
 * buttons and small chips. Since y grows downward, subtracting from o.y moves a point up. Nothing
 * is kept between calls.
 */
#include "ui/ControlIcons.h"

#include <cmath>

#include "ui/Widgets.h"

namespace rb {

namespace {

void Triangle(Canvas& c, Vec2 a, Vec2 b, Vec2 d, Color col) {
  const Vec2 pts[3] = {a, b, d};
  c.FillPolygon(pts, col);
}

}  // namespace

void DrawControlIcon(Canvas& c, ControlIcon icon, Vec2 o, float r, float alpha) {
  Color ic = Color(1, 1, 1, 0.9f);
  // The caller's alpha scales the glyph's own opacity: 0.5 gives 0.45. Heal, Shield and Freeze
  // scale their own colours in the same way.
  ic.a *= alpha;
  // The unit of the shapes below: a radius of 40 gives 16.8.
  const float k = r * 0.42f;
  switch (icon) {
    case ControlIcon::Left:
      // The tip lies k to the left and the back edge 0.7k to the right; Right is its mirror image.
      Triangle(c, {o.x - k, o.y}, {o.x + k * 0.7f, o.y - k}, {o.x + k * 0.7f, o.y + k}, ic);
      break;
    case ControlIcon::Right:
      Triangle(c, {o.x + k, o.y}, {o.x - k * 0.7f, o.y - k}, {o.x - k * 0.7f, o.y + k}, ic);
      break;
    case ControlIcon::Jump: {
      const Vec2 a[3] = {{o.x - k, o.y + k * 0.2f}, {o.x, o.y - k * 0.75f}, {o.x + k, o.y + k * 0.2f}};
      c.Polyline(a, r * 0.16f, ic);
      // The second chevron's feet are 0.7k below the first's, so the two read as one upward arrow.
      const Vec2 b[3] = {{o.x - k, o.y + k * 0.9f}, {o.x, o.y}, {o.x + k, o.y + k * 0.9f}};
      c.Polyline(b, r * 0.16f, ic);
      break;
    }
    case ControlIcon::Attack: {
      // A burst: the impact of a blow.
      Vec2 pts[16];
      for (int i = 0; i < 16; ++i) {
        // Sixteen points 22.5 degrees apart, alternately at 1.1k and 0.5k, make eight spikes. The
        // whole burst sits 0.12r above the centre.
        float a = static_cast<float>(i) * 3.14159265f / 8.0f;
        float rr = (i % 2 == 0) ? k * 1.1f : k * 0.5f;
        pts[i] = {o.x + std::cos(a) * rr, o.y - r * 0.12f + std::sin(a) * rr};
      }
      c.FillPolygon(pts, ic);
      break;
    }
    case ControlIcon::Throw: {
      c.Arc({o.x - k * 0.2f, o.y + k * 0.35f}, k * 0.8f, 200, 340, r * 0.14f, ic);
      Triangle(c, {o.x + k * 1.05f, o.y - k * 0.05f}, {o.x + k * 0.25f, o.y - k * 0.45f},
               {o.x + k * 0.6f, o.y + k * 0.45f}, ic);
      break;
    }
    case ControlIcon::Heal: {
      Color g = Color::Rgb255(92, 230, 120);
      g.a *= alpha;
      // Two bars 1.6k long and 0.5k thick cross at the centre.
      c.FillRect({o.x - k * 0.25f, o.y - k * 0.8f, k * 0.5f, k * 1.6f}, g);
      c.FillRect({o.x - k * 0.8f, o.y - k * 0.25f, k * 1.6f, k * 0.5f}, g);
      break;
    }
    case ControlIcon::Shield: {
      Color g = ui::Palette::Coin();
      g.a *= alpha;
      // The points run round the outline from the top, and the left side mirrors the right; change
      // them in pairs.
      const Vec2 pts[6] = {{o.x, o.y - k * 0.9f}, {o.x + k * 0.8f, o.y - k * 0.55f}, {o.x + k * 0.65f, o.y + k * 0.35f},
                           {o.x, o.y + k * 0.95f},  {o.x - k * 0.65f, o.y + k * 0.35f}, {o.x - k * 0.8f, o.y - k * 0.55f}};
      c.FillPolygon(pts, g);
      break;
    }
    case ControlIcon::Freeze: {
      Color g = Color::Rgb255(150, 220, 255);
      g.a *= alpha;
      for (int i = 0; i < 3; ++i) {
        // Lines at 90, 150 and 210 degrees, each drawn through the centre, give six arms.
        float a = static_cast<float>(i) * 3.14159265f / 3.0f + 3.14159265f / 2.0f;
        Vec2 d{std::cos(a) * k * 0.9f, std::sin(a) * k * 0.9f};
        c.Line({o.x - d.x, o.y - d.y}, {o.x + d.x, o.y + d.y}, r * 0.12f, g);
      }
      break;
    }
  }
}

}  // namespace rb
