// The gameplay cameras.
#include "game/scenes/GameplayCameras.h"

#include "engine/camera/Camera.h"
#include "engine/render/Lighting.h"

namespace quiverfall {

namespace {
// A narrow lens from far away keeps the yard's walls upright; the rig looks at a point ahead of
// the hero, so the hero stands low in the picture with the platform and its enemies above.
qf::VirtualCamera* Rig(qf::Engine& engine, const char* name, qf::Vector3 euler, float distance, qf::Vector3 ahead,
                       qf::Transform* hero) {
    qf::GameObject* object = engine.CreateGameObject(name);
    object->transform->SetEulerAngles(euler);
    auto* camera = object->AddComponent<qf::VirtualCamera>();
    camera->follow = hero;
    camera->body.cameraDistance = distance;
    camera->body.followOffset = ahead;
    camera->lens.fieldOfView = 50;
    camera->lens.orthographicSize = distance;
    return camera;
}
}  // namespace

GameplayCameras BuildGameplayCameras(qf::Engine& engine, qf::Transform* hero) {
    qf::GameObject* main = engine.CreateGameObject("Main Camera");
    main->tag = "MainCamera";
    // The sky takes the fog's colour, so the far ground fades into it without a seam.
    main->AddComponent<qf::Camera>()->backgroundColor = qf::RenderSettings::Current().fogColor;
    main->AddComponent<qf::CameraBrain>();
    GameplayCameras cameras;
    cameras.iso = Rig(engine, "CM Iso", {45, 45, 0}, 28, {0, 1, 7}, hero);
    cameras.portrait = Rig(engine, "CM Portrait", {50, 0, 0}, 26, {0, 1, 8}, hero);
    cameras.iso->gameObject->SetActive(false);
    return cameras;
}

}  // namespace quiverfall
