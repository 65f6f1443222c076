// Enemy projectiles and lasers on the hero.
#include "game/player/Destroy.h"

#include "engine/content/Content.h"
#include "game/core/GameManager.h"
#include "game/player/HeroHit.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/player/PlayerSounds.h"

namespace quiverfall {

// Implements three ways of hurting the hero, each ending in HitHero with its own damage source.
// For Destroy, the impact and the damage are separate paths: OnTriggerEnter handles collider,
// sound, burst and shake, while GiveDamage applies the hit. OnEnable readies the projectile for
// another flight by switching its collider back on.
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

namespace {
void Halt(qf::Rigidbody* rb) {
    if (rb) rb->SetVelocity(qf::Vector3(0));
}
}  // namespace

// Undoes the collider switch-off of the last impact; without it a reused projectile would pass
// through everything.
void Destroy::OnEnable() {
    Collider = GetComponent<qf::Collider>();
    gameManager = GameManager::Current();
    if (Collider) Collider->SetEnabled(true);
}

void Destroy::OnTriggerEnter(qf::Collider& other) {
    const qf::GameObject& hit = *other.gameObject;
    // The empty test keeps an unset triggeredDestroy from being compared as a tag.
    bool stops = hit.CompareTag("Player") || hit.CompareTag("Wall") ||
                 (!triggeredDestroy.empty() && hit.CompareTag(triggeredDestroy));
    if (!stops) return;
    // Switched off first, so one flight bursts once even if it overlaps several stopping objects.
    if (Collider) Collider->SetEnabled(false);
    if (PlayerSounds* sounds = gameManager ? gameManager->playerSounds.Get() : nullptr) sounds->PlaySound(impactSound);
    // Orbs and stones take their burst away after 1.5 s; the others leave it where they struck.
    const bool putAway = projectileType == ProjectileType::Orbs || projectileType == ProjectileType::Stone;
    // The burst is played before the projectile is put away, at the position it has on impact.
    if (const qf::GameObject* effect = particle.Get())
        impacts.Play(*effect, transform->GetPosition(), putAway ? kImpactSeconds : 0);
    PlayerHealthEffects::ShakeCamera(0.2f);
    if (putAway) gameObject->SetActive(false);
    Halt(rb.Get());
}

// The Projectile row also switches this object off and stops its body, whatever its
// projectileType; if the hero is already dead, HitHero returns before any of that.
void Destroy::GiveDamage() {
    HitHero(DamageSource::Projectile, {.damage = static_cast<float>(damage), .object = gameObject, .body = rb.Get()});
}

void Destroy::PrepareImpact() {
    // Prepares the burst only while the projectile is inactive in the hierarchy; otherwise the
    // call does nothing.
    if (const qf::GameObject* effect = particle.Get(); effect && !gameObject->ActiveInHierarchy())
        impacts.Prepare(*effect, *transform);
}

void Destroy::Setactive() {
    gameObject->SetActive(false);
}

// Passes no damage because the ExpiringProjectile row fixes it at 10.
void DestroyAutomatically::GiveDamage() {
    HitHero(DamageSource::ExpiringProjectile, {.object = gameObject, .body = rb.Get()});
}

void DestroyAutomatically::Setactive() {
    Halt(rb.Get());
    gameObject->SetActive(false);
}

void LaserDamage::GiveDamage() {
    // The Laser row puts away the object passed here, so the laser is switched off by its own hit.
    // A missing body is fine: the stop step skips null.
    HitHero(DamageSource::Laser,
            {.damage = static_cast<float>(damage), .object = gameObject, .body = GetComponent<qf::Rigidbody>()});
}

}  // namespace quiverfall
