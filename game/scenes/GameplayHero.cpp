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

// The archer's look: parts named as the pose driver bends them, the bow held on the body.
void BuildHeroLook(qf::GameObject& hero) {
    using qf::PrimitiveType;
    qf::Transform* root = hero.transform;
    auto tunic = Paint("Tunic", {0.22f, 0.45f, 0.85f, 1});
    auto skin = Paint("Skin", {0.96f, 0.8f, 0.66f, 1});
    auto boots = Paint("Boots", {0.3f, 0.22f, 0.18f, 1});
    auto wood = Paint("Bow", {0.55f, 0.33f, 0.16f, 1});
    auto* body = qf::CreatePrimitive(PrimitiveType::Capsule, tunic, root, "Body", {0, 1.05f, 0}, {0.62f, 0.42f, 0.5f});
    qf::CreatePrimitive(PrimitiveType::Cylinder, wood, body->transform, "Quiver", {0.2f, 0.4f, -0.55f},
                        {0.35f, 0.8f, 0.35f}, {-20, 0, 0});
    qf::CreatePrimitive(PrimitiveType::Sphere, skin, root, "Head", {0, 1.78f, 0}, qf::Vector3(0.48f));
    qf::CreatePrimitive(PrimitiveType::Sphere, Paint("Hair", {0.45f, 0.28f, 0.15f, 1}), root, "Hair",
                        {0, 1.86f, -0.04f}, {0.5f, 0.36f, 0.48f});
    Limb(root, "ArmL", {-0.42f, 1.32f, 0}, {0.17f, 0.3f, 0.17f}, skin);
    Limb(root, "ArmR", {0.42f, 1.32f, 0}, {0.17f, 0.3f, 0.17f}, skin);
    Limb(root, "LegL", {-0.17f, 0.62f, 0}, {0.2f, 0.32f, 0.2f}, boots);
    Limb(root, "LegR", {0.17f, 0.62f, 0}, {0.2f, 0.32f, 0.2f}, boots);
    qf::GameObject* bow = qf::Engine::Current().CreateGameObject("Bow", body->transform);
    bow->transform->SetLocalPosition({-0.9f, 0.3f, 1.1f});
    qf::CreatePrimitive(PrimitiveType::Box, wood, bow->transform, "Limb", {0, 0, 0}, {0.12f, 1.9f, 0.12f});
    qf::CreatePrimitive(PrimitiveType::Box, Paint("String", {0.95f, 0.95f, 0.9f, 1}), bow->transform, "String",
                        {0, 0, -0.12f}, {0.03f, 1.8f, 0.03f});
    // The hero's animator names its death "Defeat": it falls as the character's death does.
    std::vector<qf::PoseMotion> motions = qf::PoseDriver::CharacterMotions();
    for (size_t i = 0, n = motions.size(); i < n; ++i)
        if (motions[i].state == "Death") {
            qf::PoseMotion defeat = motions[i];
            defeat.state = "Defeat";
            motions.push_back(defeat);
        }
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

int ArrowLayer() { return qf::Layers::Define("Arrow"); }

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
