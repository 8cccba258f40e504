// Small value types for the game world: vectors, quaternions, colours.
//
// Axes: y is up, z is the screen's horizontal axis with screen right at -z,
// x is depth (the camera looks along +x). The fight stays in the plane x = 0.
// Euler angles are in degrees and applied z first, then x, then y
// (q = qy * qx * qz), so authored angles mean what they say.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rb {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Vectors no longer than this normalise to zero instead of being divided by a tiny length.
constexpr float kEpsilon = 1e-5f;

namespace mathf {
// Expects lo <= hi. NaN fails both comparisons and passes through unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a above b: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. Equal ends give 0
// rather than a division by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Lands exactly on the target without overshooting: from 0 towards 10 in steps of 3 gives 3, 6, 9,
// 10.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + Sign(target - cur) * maxDelta;
}
inline float SmoothStep(float a, float b, float t) {
  t = Clamp01(t);
  // Eases in and out, with zero slope at both ends: t = 0.25 becomes 0.15625.
  t = t * t * (3.0f - 2.0f * t);
  return a + (b - a) * t;
}
// Difference b - a wrapped into (-180, 180].
inline float DeltaAngle(float a, float b) {
  // fmod leaves d strictly between -360 and 360, so one correction is enough: from 350 to 10, -340
  // becomes 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
inline bool Approximately(float a, float b) {
  // The tolerance is 1e-6 for values up to 1 and grows with size beyond that, to about 0.001 at
  // 1000.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace mathf

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const { float l = Length(); return l > kEpsilon ? Vec2{x / l, y / l} : Vec2{}; }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // The z part of the 3D cross product: positive when b lies counter-clockwise from a, zero when
  // they are parallel.
  static float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = mathf::Clamp01(t); return a + (b - a) * t; }
  // A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
  Vec2 Perp() const { return {-y, x}; }
};
inline Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  // Right is +x, which is depth in this world; screen right is -z, the same as Back().
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }

  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  bool operator==(const Vec3&) const = default;
  // Any index other than 0 or 1 reads z; there is no range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrLength() const { return x * x + y * y + z * z; }
  // A (nearly) zero vector gives exactly zero, which callers such as AngleAxis and LookRotation
  // test for with SqrLength() == 0.
  Vec3 Normalized() const {
    float l = Length();
    return l > kEpsilon ? Vec3{x / l, y / l, z / l} : Vec3{};
  }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping the arguments flips the sign. Right x Up gives Forward.
  static Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
  static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { t = mathf::Clamp01(t); return a + (b - a) * t; }
  static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
  static Vec3 Min(const Vec3& a, const Vec3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static Vec3 Max(const Vec3& a, const Vec3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
  // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
  static float Angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(a.SqrLength() * b.SqrLength());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can take the cosine slightly past 1, where acos returns NaN.
    float d = mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
  }
  // Signed angle from a to b about axis, in degrees.
  static float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float ang = Angle(a, b);
    // The cross product's side of the axis gives the sign; parallel or opposite vectors come out
    // positive.
    return Dot(axis, Cross(a, b)) < 0.0f ? -ang : ang;
  }
  // `onto` need not be unit length, since the squared length is divided out. A (nearly) zero one
  // gives zero, so ProjectOnPlane then returns v unchanged.
  static Vec3 Project(const Vec3& v, const Vec3& onto) {
    float s = onto.SqrLength();
    return s < 1e-15f ? Vec3{} : onto * (Dot(v, onto) / s);
  }
  static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) { return v - Project(v, normal); }
  // Compares squares, so the root is taken only when shortening; maxLen must not be negative. (0,
  // 3, 4) limited to 2 is scaled by 2 / 5 to (0, 1.2, 1.6).
  static Vec3 ClampLength(const Vec3& v, float maxLen) {
    float l2 = v.SqrLength();
    if (l2 > maxLen * maxLen && l2 > 0) return v * (maxLen / std::sqrt(l2));
    return v;
  }
  static Vec3 MoveTowards(const Vec3& cur, const Vec3& target, float maxDelta) {
    Vec3 d = target - cur;
    float l = d.Length();
    // Returning the target itself avoids overshoot and rounding drift; the zero test also prevents
    // dividing by a zero length when maxDelta is negative.
    if (l <= maxDelta || l == 0.0f) return target;
    return cur + d / l * maxDelta;
  }
};
inline Vec3 operator*(float s, const Vec3& v) { return v * s; }

// A rotation with its scalar part in w; the default is no rotation. Rotating a vector assumes unit
// length, so normalise after arithmetic that may drift.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }

  // The right-hand rotation acts first: (a * b) * v equals a * (b * v). Swapping the operands
  // generally changes the result.
  Quat operator*(const Quat& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y,
            w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x,
            w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vec3 operator*(const Vec3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
  }
  // Compares components, so q and -q differ here although they rotate alike; Angle() reports 0 for
  // that pair.
  bool operator==(const Quat&) const = default;

  // Equals the inverse only for a unit quaternion; Inverse() also divides by the squared length
  // and so handles other lengths.
  Quat Conjugate() const { return {-x, -y, -z, w}; }
  Quat Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n < 1e-20f) return Identity();
    return {-x / n, -y / n, -z / n, w / n};
  }
  Quat Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of almost no length has no direction to keep, so it becomes the identity.
    if (n < 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
  }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }

  static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    if (n.SqrLength() == 0.0f) return Identity();
    // Quaternions hold the half angle: 90 degrees about up gives roughly (0, 0.707, 0, 0.707).
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // z first, then x, then y.
  static Quat Euler(float ex, float ey, float ez) {
    // The rightmost factor acts first, so this product order sets the z, x, y order that
    // EulerAngles() undoes.
    return AngleAxis(ey, Vec3::Up()) * AngleAxis(ex, Vec3::Right()) * AngleAxis(ez, Vec3::Forward());
  }
  static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
  // Inverse of Euler(): angles in [0, 360).
  Vec3 EulerAngles() const;
  static Quat FromToRotation(const Vec3& from, const Vec3& to);
  // Rotation whose +z looks along forward and whose +y is as close to up as possible.
  static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
  // Angle in degrees between two rotations.
  static float Angle(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as one rotation, which keeps the result within 0 to 180
    // degrees.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // acos magnifies rounding near 1, so rotations less than about 0.16 degrees apart count as
    // equal. RotateTowards then goes straight to its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
  }
  // Angle (degrees) and unit axis of this rotation.
  void ToAngleAxis(float& degrees, Vec3& axis) const;
};

// Channels are nominally 0 to 1, but arithmetic does not clamp them; only the conversions to bytes
// do. The default is opaque white.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Rgb255(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // "#RRGGBB", "RRGGBB", "#RRGGBBAA"; false (and white) when malformed.
  static bool FromHex(const char* text, Color& out);
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Scales alpha as well; Scaled() changes the brightness and keeps alpha.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  bool operator==(const Color&) const = default;
  Color WithAlpha(float na) const { return {r, g, b, na}; }
  Color Scaled(float k) const { return {r * k, g * k, b * k, a}; }
  static Color Lerp(const Color& x, const Color& y, float t) {
    t = mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // Clamping keeps the cast in byte range, and adding 0.5 rounds to nearest: 0.5 becomes 128.
  uint8_t R8() const { return static_cast<uint8_t>(mathf::Clamp01(r) * 255.0f + 0.5f); }
  uint8_t G8() const { return static_cast<uint8_t>(mathf::Clamp01(g) * 255.0f + 0.5f); }
  uint8_t B8() const { return static_cast<uint8_t>(mathf::Clamp01(b) * 255.0f + 0.5f); }
  uint8_t A8() const { return static_cast<uint8_t>(mathf::Clamp01(a) * 255.0f + 0.5f); }
};

// A rigid placement: rotation then translation (scale is kept separately by transforms).
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 TransformPoint(const Vec3& p) const { return position + rotation * p; }
  // Undoes TransformPoint in reverse order: the translation comes off first, then the rotation.
  Vec3 InverseTransformPoint(const Vec3& p) const { return rotation.Inverse() * (p - position); }
  // Places a child pose in this pose's outer space, so (a * b).TransformPoint(p) matches
  // a.TransformPoint(b.TransformPoint(p)).
  Pose operator*(const Pose& child) const { return {TransformPoint(child.position), rotation * child.rotation}; }
  // The offset must be turned by the inverse rotation too, because the inverse pose rotates before
  // it translates.
  Pose Inverse() const { Quat inv = rotation.Inverse(); return {inv * (-position), inv}; }
};

// An axis-aligned box that starts inside out, with min above max, so the first point encapsulated
// becomes both corners.
struct Bounds {
  Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  // Testing x is enough for boxes grown by Encapsulate, which updates all three axes together.
  bool Valid() const { return min.x <= max.x; }
  // Center and Size mean something only once the box is valid.
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  void Encapsulate(const Vec3& p) { min = Vec3::Min(min, p); max = Vec3::Max(max, p); }
  // An empty box is skipped, as its extreme corners would stretch this one over the whole float
  // range.
  void Encapsulate(const Bounds& b) { if (b.Valid()) { Encapsulate(b.min); Encapsulate(b.max); } }
  bool Contains(const Vec3& p) const {
    // Points on the faces count as inside; an empty box contains nothing.
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
};

}  // namespace rb
