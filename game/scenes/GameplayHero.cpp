// The hero of the gameplay scene: the archer from its template, with its look of primitive parts.
#include "game/scenes/GameplayHero.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Pose.h"
#include "engine/ui/Joystick.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAbilities.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthEffects.h"

namespace quiverfall {

namespace {

std::shared_ptr<qf::Material> Paint(const char* name, qf::Color color) {
    return std::make_shared<qf::Material>(name, color);
}

qf::Transform* Limb(qf::Transform* parent, const char* name, qf::Vector3 pivot, qf::Vector3 scale,
                    const std::shared_ptr<qf::Material>& material) {
    qf::GameObject* joint = qf::Engine::Current().CreateGameObject(name, parent);
    joint->transform->SetLocalPosition(pivot);
    qf::CreatePrimitive(qf::PrimitiveType::Capsule, material, joint->transform, std::string(name) + "Mesh",
                        {0, -scale.y, 0}, scale);
    return joint->transform;
}

// A longbow of the archer's own height in the left hand: the grip, two limbs whose tips bend
// back toward the string, and the string behind the grip. It hangs along the arm at rest; the
// attack lifts the arm forward and the "ArmL/Bow" motion turns the bow back upright against it.
void BuildBow(qf::Transform* arm, const std::shared_ptr<qf::Material>& wood) {
    using qf::PrimitiveType;
    qf::GameObject* bow = qf::Engine::Current().CreateGameObject("Bow", arm);
    bow->transform->SetLocalPosition({0, -0.62f, 0.06f});
    qf::Transform* t = bow->transform;
    qf::CreatePrimitive(PrimitiveType::Box, Paint("Grip", {0.28f, 0.16f, 0.1f, 1}), t, "Grip", {0, 0, 0},
                        {0.13f, 0.3f, 0.13f});
    qf::CreatePrimitive(PrimitiveType::Box, wood, t, "UpperLimb", {0, 0.44f, -0.07f}, {0.12f, 0.64f, 0.12f},
                        {-14, 0, 0});
    qf::CreatePrimitive(PrimitiveType::Box, wood, t, "LowerLimb", {0, -0.44f, -0.07f}, {0.12f, 0.64f, 0.12f},
                        {14, 0, 0});
    qf::CreatePrimitive(PrimitiveType::Box, Paint("String", {0.95f, 0.95f, 0.9f, 1}), t, "String", {0, 0, -0.15f},
                        {0.03f, 1.5f, 0.03f});
}

// A leather quiver slung across the back, feathered arrows showing at its top, so the hero reads
// as an archer from behind.
void BuildQuiver(qf::Transform* root) {
    using qf::PrimitiveType;
    auto leather = Paint("Quiver", {0.42f, 0.24f, 0.12f, 1});
    qf::GameObject* quiver = qf::Engine::Current().CreateGameObject("Quiver", root);
    quiver->transform->SetLocalPosition({0.14f, 1.3f, -0.36f});
    quiver->transform->SetLocalEulerAngles({-12, 0, -22});
    qf::Transform* t = quiver->transform;
    qf::CreatePrimitive(PrimitiveType::Cylinder, leather, t, "Case", {0, 0, 0}, {0.26f, 0.34f, 0.26f});
    auto feather = Paint("Fletching", {0.9f, 0.22f, 0.2f, 1});
    for (float x : {-0.08f, 0.0f, 0.08f})
        qf::CreatePrimitive(PrimitiveType::Box, feather, t, "Arrow", {x, 0.44f, x * 0.5f}, {0.05f, 0.24f, 0.11f});
    qf::CreatePrimitive(PrimitiveType::Box, leather, root, "Strap", {0, 1.12f, -0.27f}, {0.07f, 0.95f, 0.04f},
                        {0, 0, 35});
}

// The archer's look: parts named as the pose driver bends them, the bow in the left hand.
void BuildHeroLook(qf::GameObject& hero) {
    using qf::PrimitiveType;
    qf::Transform* root = hero.transform;
    auto tunic = Paint("Tunic", {0.22f, 0.45f, 0.85f, 1});
    auto skin = Paint("Skin", {0.96f, 0.8f, 0.66f, 1});
    auto boots = Paint("Boots", {0.3f, 0.22f, 0.18f, 1});
    auto wood = Paint("Bow", {0.55f, 0.33f, 0.16f, 1});
    qf::CreatePrimitive(PrimitiveType::Capsule, tunic, root, "Body", {0, 1.05f, 0}, {0.62f, 0.42f, 0.5f});
    qf::CreatePrimitive(PrimitiveType::Sphere, skin, root, "Head", {0, 1.78f, 0}, qf::Vector3(0.48f));
    qf::CreatePrimitive(PrimitiveType::Sphere, Paint("Hair", {0.45f, 0.28f, 0.15f, 1}), root, "Hair",
                        {0, 1.86f, -0.04f}, {0.5f, 0.36f, 0.48f});
    BuildBow(Limb(root, "ArmL", {-0.42f, 1.32f, 0}, {0.17f, 0.3f, 0.17f}, skin), wood);
    Limb(root, "ArmR", {0.42f, 1.32f, 0}, {0.17f, 0.3f, 0.17f}, skin);
    Limb(root, "LegL", {-0.17f, 0.62f, 0}, {0.2f, 0.32f, 0.2f}, boots);
    Limb(root, "LegR", {0.17f, 0.62f, 0}, {0.2f, 0.32f, 0.2f}, boots);
    BuildQuiver(root);
    // The hero's animator names its death "Defeat": it falls as the character's death does.
    std::vector<qf::PoseMotion> motions = qf::PoseDriver::CharacterMotions();
    for (size_t i = 0, n = motions.size(); i < n; ++i)
        if (motions[i].state == "Death") {
            qf::PoseMotion defeat = motions[i];
            defeat.state = "Defeat";
            motions.push_back(defeat);
        }
    // The bow stands upright while the attack holds the arm out.
    motions.push_back({"Attack", "ArmL/Bow", {80, 0, 0}, {}, qf::PoseCurve::Rise, 1, 0});
    hero.AddComponent<qf::PoseDriver>()->motions = std::move(motions);
}

// A hero without its template can still be steered; it neither aims nor shoots.
qf::GameObject* BareHero(qf::Engine& engine) {
    qf::GameObject* hero = engine.CreateGameObject("Player");
    hero->tag = "Player";
    hero->layer = qf::Layers::Player;
    hero->AddComponent<qf::CharacterController>()->SetCenter({0, 1, 0});
    hero->AddComponent<PlayerAnimationController>();
    hero->AddComponent<IdentifyEnemy>();
    hero->AddComponent<PlayerController>();
    engine.CreateGameObject("ArrowPoint", hero->transform)->transform->SetLocalPosition({0, 1.2f, 0});
    return hero;
}

// Arrows fly on their own layer, which never meets the hero (else an arrow's first contact is
// the archer), the other arrows or the dead.
void KeepArrowsOffTheHero() {
    const int arrows = ArrowLayer();
    qf::Physics::IgnoreLayerCollision(arrows, qf::Layers::Player);
    qf::Physics::IgnoreLayerCollision(arrows, arrows);
    qf::Physics::IgnoreLayerCollision(arrows, qf::Layers::IgnoreBullet);
}

}  // namespace

int ArrowLayer() {
    return qf::Layers::Define("Arrow");
}

void BindJoystick(qf::GameObject* joystick, qf::GameObject& hero) {
    auto* stick = joystick ? joystick->GetComponent<qf::Joystick>() : nullptr;
    if (!stick) return;
    qf::EventBinding binding;
    binding.target = &hero;
    binding.component = "PlayerController";
    binding.method = "SetRawInput";
    binding.passValue = true;
    stick->onValueChanged.bindings.push_back(std::move(binding));
}

std::optional<float> HeroHealth() {
    PlayerHealthEffects* health = PlayerHealthEffects::Instance.Get();
    if (!health || !health->playerHealth) return std::nullopt;
    return health->playerHealth->Value();
}

Hero BuildHero(qf::Engine& engine, qf::GameObject* abilityCanvas) {
    Hero hero;
    KeepArrowsOffTheHero();
    qf::TemplateResult hero_template = qf::Resources::Load(kHeroTemplate);
    if (hero_template) {
        hero.object = engine.Instantiate(*hero_template.Get());
    } else {
        qf::PlatformLog::Error("Quiverfall: the hero cannot be read, it plays without aiming or arrows: " +
                               hero_template.Error());
        hero.object = BareHero(engine);
    }
    hero.object->name = "Player";
    hero.object->AddComponent<PlayerAbilities>()->abilityCanvas = abilityCanvas;
    hero.arrowPoint = hero.object->transform->Find("ArrowPoint");
    BuildHeroLook(*hero.object);
    return hero;
}

}  // namespace quiverfall
