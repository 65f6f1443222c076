// The gameplay cameras.
#include "game/scenes/GameplayCameras.h"

#include "engine/camera/Camera.h"
#include "engine/render/Lighting.h"

namespace quiverfall {

namespace {
constexpr float kPortraitDistance = 36;
constexpr float kPortraitLookAhead = 5.4f;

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
    return camera;
}
}  // namespace

GameplayCameras BuildGameplayCameras(qf::Engine& engine, qf::Transform* hero) {
    qf::GameObject* main = engine.CreateGameObject("Main Camera");
    main->tag = "MainCamera";
    // The sky takes the fog's colour, so the far ground fades into it without a seam.
    main->AddComponent<qf::Camera>()->backgroundColor = qf::RenderSettings::Current().fogColor;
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
