// The blows of enemy weapons: the damage component on a swinging weapon's trigger (and the
// older weapon component of the second enemy set). Reached through the hero's contacts.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "game/player/IDamage.h"

namespace quiverfall {

class MeleeDamage : public qf::Component, public IDamage {
    QF_COMPONENT(MeleeDamage)
public:
    static void Reflect(qf::TypeBuilder<MeleeDamage>& t);
    float damage = 0;  // authored
    void GiveDamage() override;
};

class MeleeWeaponEnemy : public qf::Component, public IDamage {
    QF_COMPONENT(MeleeWeaponEnemy)
public:
    static void Reflect(qf::TypeBuilder<MeleeWeaponEnemy>& t);
    float damage = 10;
    void GiveDamage() override;
};

}  // namespace quiverfall
