// The gameplay cameras.
#include "game/core/GameplayCameras.h"

#include "engine/camera/Camera.h"

namespace quiverfall {

namespace {
// The distance goes into the body and the lens alike, because GameManager::Start reads the lens
// size as the starting value for controls that then change the body's distance.
qf::VirtualCamera* Rig(qf::Engine& engine, const char* name, qf::Vector3 euler, float distance, qf::Transform* hero) {
    qf::GameObject* object = engine.CreateGameObject(name);
    object->transform->SetEulerAngles(euler);
    auto* camera = object->AddComponent<qf::VirtualCamera>();
    camera->follow = hero;
    camera->body.cameraDistance = distance;
    camera->lens.orthographicSize = distance;
    return camera;
}
}  // namespace

GameplayCameras BuildGameplayCameras(qf::Engine& engine, qf::Transform* hero) {
    qf::GameObject* main = engine.CreateGameObject("Main Camera");
    main->tag = "MainCamera";
    main->AddComponent<qf::Camera>();
    main->AddComponent<qf::CameraBrain>();
    GameplayCameras cameras;
    cameras.iso = Rig(engine, "CM Iso", {45, 45, 0}, 18, hero);
    cameras.portrait = Rig(engine, "CM Portrait", {55, 0, 0}, 16, hero);
    // Leaves portrait as the one active rig, matching GameManager's isIsoView, which starts false;
    // CameraTransition relies on one being off to swap the two.
    cameras.iso->gameObject->SetActive(false);
    return cameras;
}

}  // namespace quiverfall
