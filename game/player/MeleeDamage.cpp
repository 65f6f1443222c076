// A weapon's blow on the hero.
#include "game/player/MeleeDamage.h"

#include "engine/content/Content.h"
#include "engine/platform/Haptics.h"
#include "game/player/PlayerHealthEffects.h"

namespace quiverfall {

void MeleeDamage::Reflect(qf::TypeBuilder<MeleeDamage>& t) {
    t.Field("damage", &MeleeDamage::damage).Method("GiveDamage", &MeleeDamage::GiveDamage);
}

void MeleeWeaponEnemy::Reflect(qf::TypeBuilder<MeleeWeaponEnemy>& t) {
    t.Field("damage", &MeleeWeaponEnemy::damage).Method("GiveDamage", &MeleeWeaponEnemy::GiveDamage);
}

void WeaponBlow(float damage) {
    PlayerHealthEffects* hero = PlayerHealthEffects::Instance.Get();
    if (!hero || hero->isDead) return;
    qf::Haptics::Play(qf::HapticPulse::Medium);
    hero->PlayHit();
    hero->PlayHurtSound();
    PlayerHealthEffects::ShakeCamera(1);
    hero->TakeDamage(damage);
    hero->PopDamage(damage);
    hero->ShowHealth();
    hero->DeathTest(true);
}

void MeleeDamage::GiveDamage() {
    WeaponBlow(damage);
}

void MeleeWeaponEnemy::GiveDamage() {
    WeaponBlow(damage);
}

}  // namespace quiverfall
