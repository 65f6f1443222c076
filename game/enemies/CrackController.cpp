// The crack's placement, opening and removal.
#include "game/enemies/CrackController.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"

namespace quiverfall {

// Shows a flat warning strip that points from the start point to the hero, and opens a crack aimed
// at where the hero stands at that moment. ShowPreview builds the strip on first use and starts a
// countdown, Update re-aims it until the time runs out, and GenerateCrack hides it and spawns the
// prefab, which spreads out and is removed later.
void CrackController::Reflect(qf::TypeBuilder<CrackController>& t) {
    t.Field("crackPrefab", &CrackController::crackPrefab)
        .Field("position", &CrackController::position)
        .Field("scaleDuration", &CrackController::scaleDuration)
        .Method("DestroyCrack", &CrackController::DestroyCrack);
}

namespace {
constexpr float kPreviewLength = 12;  // the crack template's reach, world units

// Callers pass their own start point as the fallback, so without a hero the direction has no
// length, the yaw is 0 and the height is that of the start point.
qf::Vector3 HeroAt(qf::Vector3 fallback) {
    const qf::GameObject* hero = GameManager::Hero();
    return hero ? hero->transform->GetPosition() : fallback;
}

// Only the yaw: the crack lies flat on the ground whatever the heights.
float YawToward(qf::Vector3 from, qf::Vector3 to) {
    const qf::Vector3 d = to - from;
    // Yaw is measured from +Z, so x goes first: a hero straight along +Z gives 0 degrees, one
    // along +X gives 90. Points that almost coincide on the ground have no usable direction and
    // give 0.
    return std::hypot(d.x, d.z) > qf::math::kEpsilon ? std::atan2(d.x, d.z) * 180.0f / 3.14159265f : 0.0f;
}
}  // namespace

qf::Vector3 CrackController::StartPoint() const {
    return position ? position->GetPosition() : transform->GetPosition();
}

void CrackController::MakePreview() {
    if (preview) return;
    auto look = std::make_shared<qf::Material>("CrackPreview", qf::Color(1, 0.2f, 0.1f, 0.45f));
    look->unlit = true;
    look->emission = {0.5f, 0.08f, 0.03f, 1};
    qf::GameObject* root = qf::Engine::Current().CreateGameObject("CrackPreview");
    // The box is centred on its own origin, so moving it forward by 6, half its length, makes it
    // span 0 to 12 from the root. Turning the root then swings the strip around the start point.
    qf::MeshRenderer* strip = qf::CreatePrimitive(qf::PrimitiveType::Box, look, root->transform, "Strip",
                                                  {0, 0.02f, kPreviewLength * 0.5f}, {1.2f, 0.01f, kPreviewLength});
    strip->castShadows = false;
    strip->receiveShadows = false;
    root->SetActive(false);
    preview = root;
}

void CrackController::ShowPreview(float seconds) {
    MakePreview();
    previewLeft = seconds;
    // Placed before it is activated, so it does not appear for a moment where it was last shown.
    PlacePreview();
    preview->SetActive(true);
}

void CrackController::PlacePreview() {
    const qf::Vector3 p = StartPoint();
    const qf::Vector3 heroAt = HeroAt(p);
    preview->transform->SetPosition({p.x, heroAt.y, p.z});
    preview->transform->SetRotation(qf::math::Euler({0, YawToward(p, heroAt), 0}));
}

void CrackController::Update() {
    if (!PreviewShown()) return;
    previewLeft -= qf::Time::DeltaTime();
    if (previewLeft <= 0) {
        preview->SetActive(false);
        return;
    }
    PlacePreview();
}

void CrackController::OnDisable() {
    // The strip is a separate object, not a child of this one, and the countdown stops while this
    // component is disabled, so it has to be hidden here.
    if (preview) preview->SetActive(false);
}

void CrackController::GenerateCrack(qf::Vector3 p) {
    if (preview) preview->SetActive(false);
    const qf::GameObject* prefab = crackPrefab.Get();
    if (!prefab) return;
    const qf::Vector3 heroAt = HeroAt(p);
    const float yaw = YawToward(p, heroAt);
    qf::GameObject* copy =
        qf::Engine::Current().Instantiate(*prefab, {p.x, heroAt.y, p.z}, qf::math::Euler({0, yaw, 0}));
    const float height = copy->transform->GetLocalScale().y;
    // The height is kept while X and Z start at zero, so the crack spreads across the ground as
    // the two tweens bring them to 1.
    copy->transform->SetLocalScale({0, height, 0});
    qf::Tweens::ScaleAxis(*copy->transform, qf::Axis::X, 1, scaleDuration);
    qf::Tweens::ScaleAxis(*copy->transform, qf::Axis::Z, 1, scaleDuration);
    crack = copy;
    // Each crack goes 3 s after it was made: removing only the last one would leave earlier
    // cracks, still hurting, for the rest of the level.
    qf::Engine::Current().Destroy(copy, kCrackSeconds);
}

void CrackController::DestroyCrack() {
    // Reaches just the latest crack; earlier ones are left to their own timed removal.
    if (crack) qf::Engine::Current().Destroy(crack.Get());
}

}  // namespace quiverfall
