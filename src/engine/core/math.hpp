/*
 * Provides the value types for positions, rotations, colours and transforms, with scalar helpers
 * in mathf; short operations are inline and longer ones only declared. Quaternions turn vectors,
 * and Matrix4x4::TRS packs a translation, a rotation and a scale into one matrix. Quaternion and
 * matrix products apply the right factor first. The Lerp functions differ in whether they clamp t,
 * so one cannot be swapped for another without checking the range of t.
 */
#pragma once
// Plain math types of the game: y up, z forward, x right; angles in degrees at the
// API. A positive turn about y takes forward (0,0,1) towards right (1,0,0).
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
// The standard trigonometric functions work in radians: 90 * kDeg2Rad is about 1.5708.
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const {
    float m = magnitude();
    // A vector too short to have a reliable direction gives zero instead of a division by almost
    // nothing, so callers can get a result whose length is not 1.
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // t is not clamped here, unlike in Vector3::Lerp: t = 2 goes as far again past b.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    float m = v.magnitude();
    // Shortens without turning: (3,4) has length 5, so a limit of 2 scales it by 0.4 to (1.2,
    // 1.6). Shorter vectors pass unchanged.
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  // Compares components exactly, with no tolerance, so two results reached by different sums may
  // differ.
  constexpr bool operator==(const Vector3&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    // Length 1e-5 or less gives zero; LookRotation relies on this to notice a missing direction.
    return m > 1e-5f ? *this / m : Vector3{};
  }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: up crossed with forward gives right, forward crossed
  // with up gives left. Parallel vectors give zero.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    // Keeps the result between a and b even when a timer overshoots.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // Returns the target itself once it is within reach, so repeated steps arrive exactly and
    // never swing past it. From 0 to 10 along x with maxDelta 4 the steps are 4, 8, 10. The m == 0
    // test keeps the division from running on equal points.
    return m <= maxDelta || m == 0 ? target : current + d / m * maxDelta;
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
  }
  // Blends a towards b as vectors from the origin: the direction turns by the fraction t
  // (clamped to 0..1) of the angle between them, the length changes linearly.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  // Unsigned angle between two directions, in degrees.
  static float Angle(Vector3 a, Vector3 b) {
    // One root over the product of the squared lengths replaces two separate ones. A zero vector
    // makes this 0 and the angle is then reported as 0.
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0;
    // Rounding can take the cosine of parallel vectors slightly above 1, where acos returns NaN.
    return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
  }
};

inline constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

struct Quaternion {
  // w = 1 makes the default the identity, a turn by nothing; all zeros would not be a rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {}; }

  // Applies o first, then this rotation. Swapping the factors generally gives a different turn.
  constexpr Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Rotates v without building a matrix, and needs a unit quaternion. For 90 degrees about up and
  // v = forward, t is (1.414, 0, 0); t * w adds (1,0,0) and the last cross product adds (0,0,-1),
  // leaving right.
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // Compares the four numbers, so q and -q are unequal although they turn vectors alike; use Angle
  // to compare rotations.
  constexpr bool operator==(const Quaternion&) const = default;
  // Flipping the axis undoes the turn only for a unit quaternion, as there is no division by the
  // squared length.
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 1e-8f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
  }

  // Applies z, then x, then y (degrees).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // The blends go the shorter way round; unit quaternions in give a unit quaternion out.
  // Spherical blend, t clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // Spherical blend that carries on past the ends for t outside 0..1.
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear blend, t clamped to 0..1: cheaper, and close to Slerp for near
  // rotations.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Angle(Quaternion a, Quaternion b);
};

struct Color {
  // A default colour is opaque white, which leaves whatever it multiplies unchanged.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    // Maps 0..255 to 0..1, so 51 becomes 0.2; values outside that range are not clamped.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // Alpha is blended like the other channels, and t is not clamped.
  static constexpr Color Lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
  }
};

// Column-major 4x4 matrix: m[column * 4 + row].
struct Matrix4x4 {
  // Starts as the identity. The translation sits in the last column, m[12] to m[14].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  Matrix4x4 operator*(const Matrix4x4& o) const;
  // Includes the translation, and assumes a bottom row of 0, 0, 0, 1, as TRS makes it, since there
  // is no division by w.
  Vector3 MultiplyPoint(Vector3 p) const;
  // Leaves the translation out, for directions and offsets; scale still applies, so a unit vector
  // may not stay one.
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;
};

namespace mathf {
inline constexpr float Clamp(float v, float lo, float hi) {
  // Expects lo <= hi. A NaN fails both comparisons and comes back as NaN.
  return v < lo ? lo : (v > hi ? hi : v);
}
inline constexpr float Clamp01(float v) {
  return Clamp(v, 0, 1);
}
inline constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Reaching the target is tested first, so a step cannot overshoot: from 5 to 3 with maxDelta 1.5
  // it gives 3.5, then 3.
  return std::abs(target - current) <= maxDelta
             ? target
             : current + std::copysign(maxDelta, target - current);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
inline bool Approximately(float a, float b) {
  // The tolerance is 1e-6 for values up to 1 and grows with the larger one beyond that: at 1000 it
  // is 0.001.
  return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}
}  // namespace mathf

}  // namespace engine
