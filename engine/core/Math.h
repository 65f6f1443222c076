// Vectors, rotations and colours of the engine, on GLM, in the engine's space: Y up, +Z forward,
// +X right (left-handed). Angles are degrees at this API; quaternions are used inside.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qf {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Linear colour with alpha, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

inline constexpr float kEpsilon = 1e-5f;

inline Vector3 Forward() {
    return {0, 0, 1};
}
inline Vector3 Up() {
    return {0, 1, 0};
}
inline Vector3 Right() {
    return {1, 0, 0};
}
inline Quaternion Identity() {
    return {1, 0, 0, 0};
}

// Rotation from Euler angles in degrees, applied Z first, then X, then Y.
Quaternion Euler(Vector3 degrees);
// Euler angles in degrees (each in [0, 360)) that Euler() turns back into q.
Vector3 EulerAngles(Quaternion q);
// Rotation that maps +Z onto forward and keeps +Y as close to up as possible; identity for a
// zero forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = Up());
// Rotation of `degrees` about `axis`.
Quaternion AngleAxis(float degrees, Vector3 axis);
Quaternion Slerp(Quaternion a, Quaternion b, float t);
// Turns from towards to by at most maxDegrees.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
// Angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);
// Angle in degrees between two directions, 0..180.
float Angle(Vector3 a, Vector3 b);

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}
inline float Clamp01(float v) {
    return glm::clamp(v, 0.0f, 1.0f);
}
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
float Distance(Vector3 a, Vector3 b);
// A unit vector along v, or zero when v is (nearly) zero.
Vector3 Normalized(Vector3 v);
// v reflected about a surface with the given unit normal.
Vector3 Reflect(Vector3 v, Vector3 normal);

}  // namespace math
}  // namespace qf
