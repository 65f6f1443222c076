// The on-screen test the ranged enemies use: whether a renderer's box is in a camera's view.
#pragma once

namespace qf {
class Camera;
class MeshRenderer;
}  // namespace qf

namespace quiverfall {

class CameraEx {
public:
    // True when the renderer's world box meets the camera's view volume (its six planes).
    static bool IsObjectVisible(const qf::Camera& camera, const qf::MeshRenderer& renderer);
};

}  // namespace quiverfall
