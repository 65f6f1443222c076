// A weapon's blow on the hero.
#include "game/player/MeleeDamage.h"

#include "engine/content/Content.h"
#include "game/player/HeroHit.h"

namespace quiverfall {

void MeleeDamage::Reflect(qf::TypeBuilder<MeleeDamage>& t) {
    t.Field("damage", &MeleeDamage::damage).Method("GiveDamage", &MeleeDamage::GiveDamage);
}

void MeleeWeaponEnemy::Reflect(qf::TypeBuilder<MeleeWeaponEnemy>& t) {
    t.Field("damage", &MeleeWeaponEnemy::damage).Method("GiveDamage", &MeleeWeaponEnemy::GiveDamage);
}

void MeleeDamage::GiveDamage() {
    HitHero(DamageSource::WeaponBlow, {.damage = damage});
}

// Reports the same source as MeleeDamage, so HitHero is not told which of the two components
// struck; only the damage differs, 10 unless the field is set otherwise.
void MeleeWeaponEnemy::GiveDamage() {
    HitHero(DamageSource::WeaponBlow, {.damage = damage});
}

}  // namespace quiverfall
