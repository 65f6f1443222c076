// Cameras: the view and projection of the scene (perspective or orthographic), the frustum and
// its box test used for on-screen checks, and conversions between world and screen points.
// Screen points are pixels of Screen, origin at the bottom-left corner, y up.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/camera/Geometry.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qf {

class ProjectionAdjuster;

// Makes the cameras, the virtual cameras, the brain and the projection adjuster known to
// templates, with their fields. Called once by the program at start.
void RegisterCameraTypes();

// What a camera clears before it draws.
enum class CameraClear { Color, DepthOnly, Nothing };
constexpr std::array<std::string_view, 3> QfEnumNames(CameraClear*) {
    return {"Color", "DepthOnly", "Nothing"};
}

class Camera final : public Component {
    QF_COMPONENT(Camera)
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    bool orthographic = false;
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    // Half the vertical extent of the view in world units (orthographic).
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Width over height; 0 follows the screen.
    float aspect = 0;
    // Cameras draw in ascending depth, so a higher depth draws over a lower one.
    int depth = 0;
    CameraClear clearFlags = CameraClear::Color;
    Color backgroundColor{0.55f, 0.72f, 0.86f, 1};
    // Bit i set: objects of layer i are drawn.
    uint32_t cullingMask = 0xFFFFFFFFu;

    // The camera on a live object tagged "MainCamera"; failing that the first live camera;
    // null when there is none.
    static Camera* Main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    // World to view space: the camera looks along +Z of view space, +X right, +Y up.
    Matrix4 ViewMatrix() const;
    // View to clip space (OpenGL depth range), including the projection adjuster's scale.
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    FrustumPlanes GetFrustumPlanes() const;
    // True when the world box lies at least partly inside the view volume.
    bool IsVisible(const Aabb& worldBounds) const;
    // The same for a box given by its lowest and highest corners.
    bool IsVisible(Vector3 min, Vector3 max) const { return IsVisible(Aabb::FromMinMax(min, max)); }

    // x and y in screen pixels; z is the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // x and y from 0 to 1 across the view; z as above.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The world point at screen x, y and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through the screen point, for picking.
    Ray ScreenPointToRay(Vector2 screen) const;

    // Every field above by its own name (cullingMask as a number).
    static void Reflect(TypeBuilder<Camera>& type);
    void OnEnable() override;
    void OnDisable() override;

private:
    Matrix4 RawProjection() const;
};

// Scales a camera's projection by a 2-D aspect factor, so a view framed for a reference screen
// shape keeps its framing on other shapes. Sits on the camera's object.
class ProjectionAdjuster final : public Component {
    QF_COMPONENT(ProjectionAdjuster)
public:
    // Multiplies the projection's horizontal and vertical scale: below 1 shows more of the scene.
    Vector2 aspectScale{1, 1};
    // Keeps the width a screen of `referenceAspectRatio` (width / height) shows: on a narrower
    // screen the projection scales further by aspect / reference, so the same width stays in
    // view and more shows above and below; on a wider one nothing changes (more at the sides).
    bool keepReferenceWidth = false;
    float referenceAspectRatio = 9.0f / 16.0f;

    // The scale applied to a projection for this camera aspect (width / height).
    Vector2 ScaleFor(float aspect) const;

    // baseScale scaled by (width / height) / baseAspectRatio: a screen of the reference shape
    // keeps baseScale, narrower screens scale the projection down in proportion.
    static Vector2 AspectScaleFor(Vector2 baseScale, float baseAspectRatio, int width, int height);

    static void Reflect(TypeBuilder<ProjectionAdjuster>& type);
};

}  // namespace qf
