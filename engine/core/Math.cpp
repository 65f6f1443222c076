// Rotation conventions of the engine: Euler angles apply Z, then X, then Y; +Z is forward.
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace qf::math {

namespace {
// Converts between Euler angles, quaternions and directions, and steps or blends values towards a
// target. Angles go in and out in degrees, and lengths near zero are tested before a vector is
// divided by them. EulerAngles passes its results through this wrap, which turns -90 into 270 and
// a value within about 0.0001 of 360 into 0.
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f - 1e-4f) w = 0;
    return w;
}
}  // namespace

Quaternion AngleAxis(float degrees, Vector3 axis) {
    return glm::angleAxis(glm::radians(degrees), Normalized(axis));
}

Quaternion Euler(Vector3 d) {
    return AngleAxis(d.y, Up()) * AngleAxis(d.x, Right()) * AngleAxis(d.z, Forward());
}

Vector3 EulerAngles(Quaternion q) {
    // With R = Ry * Rx * Rz: R12 = -sin x, R02/R22 give y, R10/R11 give z (row, column).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine just past 1, where asin gives NaN. Since asin stays within 90
    // degrees of zero, Euler(100, 0, 0) reads back as (80, 180, 180), the same rotation.
    float sx = glm::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {  // looking straight up or down: fold z into y
        // At x = 90 only y - z matters, so y = 30, z = 10 comes back as y = 20, z = 0.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (glm::length(forward) < kEpsilon) return Identity();
    Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    if (glm::length(x) < kEpsilon) {  // forward parallel to up: any perpendicular right will do
        x = glm::cross(std::abs(z.y) < 0.9f ? Up() : Forward(), z);
    }
    x = glm::normalize(x);
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign is dropped and the angle stays within 0 to 180.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float Angle(Vector3 a, Vector3 b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < kEpsilon || lb < kEpsilon) return 0;
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; the cap at 1 prevents overshoot.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < kEpsilon) return target;
    return current + d / len * maxDelta;
}

float Distance(Vector3 a, Vector3 b) {
    return glm::length(a - b);
}

Vector3 Normalized(Vector3 v) {
    float len = glm::length(v);
    return len < kEpsilon ? Vector3(0) : v / len;
}

// Expects n of unit length: (1, -1, 0) against (0, 1, 0) gives (1, 1, 0).
Vector3 Reflect(Vector3 v, Vector3 n) {
    return v - 2.0f * glm::dot(v, n) * n;
}

}  // namespace qf::math
