// The scene's light: one directional light (the sun) with a shadow map, and the scene-wide
// settings beside it: ambient light, distance fog and how far shadows reach.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qf {

// Shines along its object's forward axis (+Z of its rotation).
class Light final : public Component {
    QF_COMPONENT(Light)
public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
    // 0 leaves shadowed ground fully lit, 1 leaves only the ambient light there.
    float shadowStrength = 0.65f;

    // The light that lights the scene: the first one enabled on an active object, or null (the
    // scene then gets ambient light only).
    static Light* Main();

    static void Reflect(TypeBuilder<Light>& type);

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

// The scene-wide look, read every frame by the renderer.
struct RenderSettings {
    Color ambientLight{0.42f, 0.45f, 0.52f, 1};
    bool fog = true;
    Color fogColor{0.62f, 0.75f, 0.86f, 1};
    // Linear fog between these distances from the camera.
    float fogStartDistance = 30;
    float fogEndDistance = 90;
    // Shadows are cast within this distance of the camera.
    float shadowDistance = 45;
    // Texels along each side of the shadow map.
    int shadowMapSize = 2048;

    static RenderSettings& Current();
    // Back to the defaults above (between tests and scenes that changed them).
    static void Reset();
};

}  // namespace qf
