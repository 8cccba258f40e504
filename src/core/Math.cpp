/*
 * Converts rotations between quaternions, axes and angles, blends them, and parses hex colours.
 * LookRotation builds three perpendicular axes and passes them to FromBasis, while RotateTowards
 * turns a degree limit into a fraction for Slerp. Degenerate input, such as a zero direction, gets
 * a fixed answer instead of a division by zero.
 */
#include "core/Math.h"

#include <cstring>

namespace rb {

namespace {
Quat FromBasis(const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis) {
  // Columns are the rotated unit axes.
  float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
  float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
  float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch solves first for a component that is large enough, as s is four times that
  // component and divides the others. A half turn about y has trace -1 and takes the m11 branch: s
  // = 4, q = (0, 1, 0, 0).
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  Quat q = Normalized();
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // Rounding may push the sine just past 1, where asin gives NaN.
  float sx = mathf::Clamp(-m12, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  // With x near 90 or -90 degrees, y and z turn about the same line, so y takes the whole turn:
  // Euler(90, 50, 20) reads back as (90, 30, 0).
  if (std::fabs(sx) < 0.99999f) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    ay = std::atan2(-m20, m00);
    az = 0.0f;
  }
  return {Wrap360(ax * kRad2Deg), Wrap360(ay * kRad2Deg), Wrap360(az * kRad2Deg)};
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrLength() == 0.0f || b.SqrLength() == 0.0f) return Identity();
  float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return Identity();
  // Opposite directions have a zero cross product, so any perpendicular axis serves; Up steps in
  // when a lies along x.
  if (d <= -1.0f + 1e-6f) {
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // The cross product and 1 + cosine are in the ratio of the half angle's sine and cosine, so
  // normalising suffices.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0.0f) return Identity();
  Vec3 r = Vec3::Cross(up, f);
  if (r.SqrLength() < 1e-10f) {
    // Forward parallel to up: pick any perpendicular right axis.
    r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
  }
  r = r.Normalized();
  Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t) {
  t = mathf::Clamp01(t);
  Quat b = bIn;
  float cosom = Dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (cosom < 0.0f) { b = {-b.x, -b.y, -b.z, -b.w}; cosom = -cosom; }
  float k0, k1;
  // The sine below nears zero here, so plain linear weights are used.
  if (cosom > 0.9995f) {
    k0 = 1.0f - t;
    k1 = t;
  } else {
    float om = std::acos(cosom);
    float so = std::sin(om);
    k0 = std::sin((1.0f - t) * om) / so;
    k1 = std::sin(t * om) / so;
  }
  return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}.Normalized();
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float ang = Angle(from, to);
  if (ang == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / ang));
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
  Quat q = Normalized();
  // A non-negative w keeps the angle within 180 degrees: 270 about up becomes 90 about down.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
  degrees = 2.0f * std::acos(mathf::Clamp(q.w, -1.0f, 1.0f)) * kRad2Deg;
  axis = s < 1e-6f ? Vec3::Right() : Vec3{q.x / s, q.y / s, q.z / s};
}

bool Color::FromHex(const char* text, Color& out) {
  // Set first, so every failure leaves white.
  out = White();
  if (!text) return false;
  if (*text == '#') ++text;
  size_t n = std::strlen(text);
  if (n != 6 && n != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[i * 2 + k];
      unsigned d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = 10 + c - 'a';
      else if (c >= 'A' && c <= 'F') d = 10 + c - 'A';
      else return false;
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  out = Rgb255(v[0], v[1], v[2], v[3]);
  return true;
}

}  // namespace rb
