// The hero of the gameplay scene: the archer object from its template, with its look.
#pragma once

#include <optional>

#include "engine/core/Engine.h"

namespace quiverfall {

struct Hero {
    qf::GameObject* object = nullptr;
    qf::Transform* arrowPoint = nullptr;
};

// The hero's template: mover, animator, controllers, target finder, launcher and their points.
inline constexpr const char* kHeroTemplate = "prefabs/Hero";

// Makes the hero ("Player") in the running scene from its template, with its look; a template
// that cannot be read is reported once and a bare hero that can only walk stands in. The
// ability panel is the HUD's.
Hero BuildHero(qf::Engine& engine, qf::GameObject* abilityCanvas);

// The HUD's joystick steers the hero: its value-changed notification calls the hero's
// PlayerController.SetRawInput with the stick's value. Nothing happens without a joystick.
void BindJoystick(qf::GameObject* joystick, qf::GameObject& hero);

// The live hero's health, once it has a health bar.
std::optional<float> HeroHealth();

// The layer the arrow templates fly on (named "Arrow").
int ArrowLayer();

}  // namespace quiverfall
