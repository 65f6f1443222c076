// The gameplay cameras.
#include "game/scenes/GameplayCameras.h"

#include "engine/camera/Camera.h"
#include "engine/render/Lighting.h"
#include "game/shared/Constant.h"

namespace quiverfall {

namespace {
constexpr float kPortraitDistance = 36;
constexpr float kPortraitLookAhead = 5.4f;

// A device that ran very low on memory draws less of the distance: the hero's camera then ends
// at the far distance the memory handling chose (unset while it is not positive).
float HeroCameraFar(float authored) {
    return Constant::explicitPlayerCameraFar > 0 ? Constant::explicitPlayerCameraFar : authored;
}

// A narrow lens from far away keeps the yard's walls upright; the rig looks at a point ahead of
// the hero, so the hero stands a little below the middle of the picture (the thumb and the
// joystick go under it) with the platform and its enemies above.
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
    camera->lens.farClipPlane = HeroCameraFar(camera->lens.farClipPlane);
    return camera;
}
}  // namespace

GameplayCameras BuildGameplayCameras(qf::Engine& engine, qf::Transform* hero) {
    qf::GameObject* main = engine.CreateGameObject("Main Camera");
    main->tag = "MainCamera";
    // The sky takes the fog's colour, so the far ground fades into it without a seam.
    auto* camera = main->AddComponent<qf::Camera>();
    camera->backgroundColor = qf::RenderSettings::Current().fogColor;
    camera->farClipPlane = HeroCameraFar(camera->farClipPlane);
    main->AddComponent<qf::CameraBrain>();
    // The rigs are framed for a 9:16 screen; a longer phone shows more above and below the yard,
    // never less of its width.
    main->AddComponent<qf::ProjectionAdjuster>()->keepReferenceWidth = true;
    GameplayCameras cameras;
    cameras.iso = Rig(engine, "CM Iso", {45, 45, 0}, 28, {0, 1, 7}, hero);
    // Far enough back that the yard's side walls are in view at the hero's depth on a 9:16 screen
    // (a 50 degree lens sees 0.26 of the depth to each side), looking 5 units ahead of the hero.
    cameras.portrait = Rig(engine, "CM Portrait", {50, 0, 0}, kPortraitDistance, {0, 1, kPortraitLookAhead}, hero);
    cameras.iso->gameObject->SetActive(false);
    return cameras;
}

}  // namespace quiverfall
