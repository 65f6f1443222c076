// Camera matrices, frustum planes and the conversions between world and screen points.
#include "engine/camera/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Screen.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace qf {

// Turns a camera's fields and its object's pose into view and projection matrices, and derives the
// frustum planes and point conversions from them. Nothing is cached, so each call sees the current
// fields, transform and screen size. Enabled cameras enter a shared list in OnEnable and leave it
// in OnDisable or on destruction; Main and AllCameras read that list. ProjectionMatrix also
// applies an enabled ProjectionAdjuster found on the same object, so culling and picking follow
// the adjusted picture.
void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("aspect", &Camera::aspect)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
}

void ProjectionAdjuster::Reflect(TypeBuilder<ProjectionAdjuster>& type) {
    type.Field("aspectScale", &ProjectionAdjuster::aspectScale)
        .Field("keepReferenceWidth", &ProjectionAdjuster::keepReferenceWidth)
        .Field("referenceAspectRatio", &ProjectionAdjuster::referenceAspectRatio);
}

namespace {
// A function-local static is built on first use, so it does not depend on the order in which other
// globals are initialized.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// Copies the settings only: the copy joins the live list through its own OnEnable. A new field has
// to be added here as well, or copies fall back to its default.
Camera::Camera(const Camera& other)
    : Component(other),
      orthographic(other.orthographic),
      fieldOfView(other.fieldOfView),
      orthographicSize(other.orthographicSize),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      aspect(other.aspect),
      depth(other.depth),
      clearFlags(other.clearFlags),
      backgroundColor(other.backgroundColor),
      cullingMask(other.cullingMask) {}

Camera::~Camera() {
    // The list holds plain pointers, so a camera must be out of it before its memory goes, even if
    // OnDisable did not run; erasing an absent one does nothing.
    std::erase(LiveCameras(), this);
}

void Camera::OnEnable() {
    auto& live = LiveCameras();
    // A repeated enable must not list the camera twice, and it keeps its earlier place in the
    // order.
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Camera::OnDisable() {
    std::erase(LiveCameras(), this);
}

Camera* Camera::Main() {
    const auto& live = LiveCameras();
    // With several tagged cameras, the one enabled first wins.
    for (Camera* c : live)
        if (c->CompareTag("MainCamera")) return c;
    return live.empty() ? nullptr : live.front();
}

const std::vector<Camera*>& Camera::AllCameras() {
    return LiveCameras();
}

float Camera::Aspect() const {
    return aspect > 0 ? aspect : Screen::AspectRatio();
}
int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
}

Matrix4 Camera::ViewMatrix() const {
    // Scale on the camera's object must not stretch the view: only position and rotation count.
    Matrix4 pose = glm::translate(Matrix4(1), transform->GetPosition()) * glm::mat4_cast(transform->GetRotation());
    return glm::inverse(pose);
}

Matrix4 Camera::RawProjection() const {
    // Near, far and size are forced into a range where the matrix stays finite and invertible:
    // near above zero, far beyond near, and a view with some height. The fields themselves keep
    // what was set.
    float nearZ = std::max(nearClipPlane, 1e-4f);
    float farZ = std::max(farClipPlane, nearZ + 1e-3f);
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-4f);
        float w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
    }
    float fov = glm::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), Aspect(), nearZ, farZ);
}

Matrix4 Camera::ProjectionMatrix() const {
    Matrix4 p = RawProjection();
    const auto* adjuster = GetComponent<ProjectionAdjuster>();
    if (adjuster && adjuster->IsEnabled()) {
        // Scaling the first two rows scales clip x and y, so the image shrinks or grows about its centre.
        Vector2 scale = adjuster->ScaleFor(Aspect());
        // The matrix is indexed column first, so p[col][0] walks along the x row. Leaving the w
        // row alone is what makes this a plain scale after the perspective division.
        for (int col = 0; col < 4; ++col) {
            p[col][0] *= scale.x;
            p[col][1] *= scale.y;
        }
    }
    return p;
}

FrustumPlanes Camera::GetFrustumPlanes() const {
    // Rows of the clip matrix combine into the six planes (Gribb and Hartmann).
    Matrix4 m = ViewProjectionMatrix();
    // Gathers one row from the four columns, as m[c][r] is column c, row r.
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x <= w, and likewise for y and z. The left plane is thus w + x
    // >= 0, or r3 + r0, which makes all six normals point inwards.
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    FrustumPlanes planes;
    for (int i = 0; i < 6; ++i) {
        Vector3 n(raw[i]);
        // Dividing normal and offset by the same length turns the plane value into a true distance
        // in world units, which TestPlanesAABB compares with the box's extents.
        float len = glm::length(n);
        if (len < 1e-12f) len = 1;
        planes[size_t(i)] = {n / len, raw[i].w / len};
    }
    return planes;
}

bool Camera::IsVisible(const Aabb& worldBounds) const {
    // The planes are rebuilt on every call; to test many boxes in one frame, take GetFrustumPlanes
    // once and call TestPlanesAABB.
    return TestPlanesAABB(GetFrustumPlanes(), worldBounds);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = Vector3(ViewMatrix() * Vector4(world, 1));
    Vector4 clip = ProjectionMatrix() * Vector4(view, 1);
    // Avoids a division by zero for points level with the camera. Behind a perspective camera w is
    // negative and x and y come out mirrored, so check that z is positive before using them.
    float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    // Maps -1..1 to 0..1, so the view's centre lands on 0.5. The depth is taken from view space,
    // as clip depth is not a distance.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(PixelWidth()), v.y * float(PixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // Any point on the pixel's line of sight, then along it to the asked forward distance.
    Vector2 ndc{screen.x / float(PixelWidth()) * 2 - 1, screen.y / float(PixelHeight()) * 2 - 1};
    // Unprojects the pixel at both ends of the clip depth range, which works for perspective and
    // orthographic cameras alike.
    Matrix4 inverseProjection = glm::inverse(ProjectionMatrix());
    Vector4 nearView = inverseProjection * Vector4(ndc, -1, 1);
    Vector4 farView = inverseProjection * Vector4(ndc, 1, 1);
    Vector3 a = Vector3(nearView) / nearView.w;
    Vector3 b = Vector3(farView) / farView.w;
    // Places the point by view depth, not by length along the line: with a.z = 1, b.z = 101 and
    // screen.z = 26, t is 0.25. Depths outside the clip range extrapolate along the same line.
    float t = std::abs(b.z - a.z) < 1e-12f ? 0 : (screen.z - a.z) / (b.z - a.z);
    Vector3 view = a + (b - a) * t;
    return Vector3(glm::inverse(ViewMatrix()) * Vector4(view, 1));
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // Two points one unit of depth apart give the direction. In an orthographic view the origin
    // moves with the pixel and the rays stay parallel.
    Vector3 a = ScreenToWorldPoint({screen, nearClipPlane});
    Vector3 b = ScreenToWorldPoint({screen, nearClipPlane + 1});
    return {a, math::Normalized(b - a)};
}

Vector2 ProjectionAdjuster::ScaleFor(float aspect) const {
    if (!keepReferenceWidth || referenceAspectRatio <= 0 || aspect <= 0) return aspectScale;
    // For a reference of 0.5625, an aspect of 0.45 scales both axes by 0.8, while 0.75 is capped
    // at 1 and leaves aspectScale as it is.
    return aspectScale * std::min(1.0f, aspect / referenceAspectRatio);
}

Vector2 ProjectionAdjuster::AspectScaleFor(Vector2 baseScale, float baseAspectRatio, int width, int height) {
    if (baseAspectRatio <= 0 || width <= 0 || height <= 0) return baseScale;
    float ratio = float(width) / float(height);
    // Unlike ScaleFor this has no cap, so a screen wider than the reference scales the result
    // above baseScale.
    return baseScale * (ratio / baseAspectRatio);
}

}  // namespace qf
