// The fields and methods of the hero's health and of the damage sources, by the names scenes and
// templates use.
#include "game/player/HealthTypes.h"

#include "engine/content/Content.h"
#include "game/player/AreaHazardEffect.h"
#include "game/player/BeamEffect.h"
#include "game/player/DamagePopup.h"
#include "game/player/Destroy.h"
#include "game/player/MeleeDamage.h"
#include "game/player/MoveTowardsTarget.h"
#include "game/player/PlayerHealthEffects.h"

namespace quiverfall {

void PlayerHealthEffects::Reflect(qf::TypeBuilder<PlayerHealthEffects>& t) {
    t.Field("hit", &PlayerHealthEffects::hit)
        .Field("healEffect", &PlayerHealthEffects::healEffect)
        .Field("deathEffect", &PlayerHealthEffects::deathEffect)
        .Field("isDead", &PlayerHealthEffects::isDead)
        .Field("playerHurt", &PlayerHealthEffects::playerHurt)
        .Field("healthBar", &PlayerHealthEffects::healthBar)
        .Field("offset", &PlayerHealthEffects::offset)
        .Field("totalHealth", &PlayerHealthEffects::totalHealth)
        .Field("offsetHealthText", &PlayerHealthEffects::offsetHealthText)
        .Field("damageAmtText", &PlayerHealthEffects::damageAmtText)
        .Method("OnRevive", &PlayerHealthEffects::OnRevive)
        .Method("IncreaseHealth", &PlayerHealthEffects::IncreaseHealth)
        .Method("DamageAmount", &PlayerHealthEffects::DamageAmount);
}

void MeleeDamage::Reflect(qf::TypeBuilder<MeleeDamage>& t) {
    t.Field("damage", &MeleeDamage::damage).Method("GiveDamage", &MeleeDamage::GiveDamage);
}

void MeleeWeaponEnemy::Reflect(qf::TypeBuilder<MeleeWeaponEnemy>& t) {
    t.Field("damage", &MeleeWeaponEnemy::damage).Method("GiveDamage", &MeleeWeaponEnemy::GiveDamage);
}

void Destroy::Reflect(qf::TypeBuilder<Destroy>& t) {
    t.Field("triggeredDestroy", &Destroy::triggeredDestroy)
        .Field("particle", &Destroy::particle)
        .Field("rb", &Destroy::rb)
        .Field("projectileType", &Destroy::projectileType)
        .Field("damage", &Destroy::damage)
        .Field("impactSound", &Destroy::impactSound)
        .Method("GiveDamage", &Destroy::GiveDamage)
        .Method("Setactive", &Destroy::Setactive);
}

void DestroyAutomatically::Reflect(qf::TypeBuilder<DestroyAutomatically>& t) {
    t.Field("triggeredDestroy", &DestroyAutomatically::triggeredDestroy)
        .Field("particle", &DestroyAutomatically::particle)
        .Field("rb", &DestroyAutomatically::rb)
        .Method("GiveDamage", &DestroyAutomatically::GiveDamage)
        .Method("Setactive", &DestroyAutomatically::Setactive);
}

void LaserDamage::Reflect(qf::TypeBuilder<LaserDamage>& t) {
    t.Field("damage", &LaserDamage::damage).Method("GiveDamage", &LaserDamage::GiveDamage);
}

void AreaHazardEffect::Reflect(qf::TypeBuilder<AreaHazardEffect>& t) {
    t.Field("fadeDuration", &AreaHazardEffect::fadeDuration)
        .Method("GiveDamage", &AreaHazardEffect::GiveDamage)
        .Method("StartFade", &AreaHazardEffect::StartFade);
}

void MoveTowardsTarget::Reflect(qf::TypeBuilder<MoveTowardsTarget>& t) {
    t.Field("forceMagnitude", &MoveTowardsTarget::forceMagnitude)
        .Field("rb", &MoveTowardsTarget::rb)
        .Method("Diable", &MoveTowardsTarget::Diable);
}

void DamagePopup::Reflect(qf::TypeBuilder<DamagePopup>& t) {
    t.Field("showSeconds", &DamagePopup::showSeconds).Method("Hide", &DamagePopup::Hide);
}

void RegisterHealthTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<PlayerHealthEffects>();
    ComponentTypes::Register<MeleeDamage>();
    ComponentTypes::Register<MeleeWeaponEnemy>();
    ComponentTypes::Register<Destroy>();
    ComponentTypes::Register<DestroyAutomatically>();
    ComponentTypes::Register<LaserDamage>();
    ComponentTypes::Register<AreaHazardEffect>();
    ComponentTypes::Register<BeamEffect>();
    ComponentTypes::Register<MoveTowardsTarget>();
    ComponentTypes::Register<DamagePopup>();
}

}  // namespace quiverfall
