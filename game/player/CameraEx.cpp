// The on-screen test.
#include "game/player/CameraEx.h"

#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace quiverfall {

// Tests the renderer's whole world box, so an object only partly inside the view already counts as
// visible.
bool CameraEx::IsObjectVisible(const qf::Camera& camera, const qf::MeshRenderer& renderer) {
    return camera.IsVisible(renderer.GetBounds());
}

}  // namespace quiverfall
