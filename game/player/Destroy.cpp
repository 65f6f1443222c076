// Enemy projectiles and lasers on the hero.
#include "game/player/Destroy.h"

#include "engine/content/Content.h"
#include "engine/platform/Haptics.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/player/PlayerSounds.h"

namespace quiverfall {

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
PlayerHealthEffects* LiveHero() {
    PlayerHealthEffects* hero = PlayerHealthEffects::Instance.Get();
    return hero && !hero->isDead ? hero : nullptr;
}
void Halt(qf::Rigidbody* rb) {
    if (rb) rb->SetVelocity(qf::Vector3(0));
}
// What every hit on the living hero starts with: a pulse, the hit effect, the projectile put
// away (the hurt sound too, where it has one), stopped, and the camera shaken. Nothing without
// a living hero.
PlayerHealthEffects* StrikeHero(qf::GameObject& projectile, qf::Rigidbody* body, bool hurtSound) {
    PlayerHealthEffects* hero = LiveHero();
    if (!hero) return nullptr;
    qf::Haptics::Play(qf::HapticPulse::Medium);
    hero->PlayHit();
    projectile.SetActive(false);
    if (hurtSound) hero->PlayHurtSound();
    Halt(body);
    PlayerHealthEffects::ShakeCamera(1);
    return hero;
}
}  // namespace

void Destroy::OnEnable() {
    Collider = GetComponent<qf::Collider>();
    gameManager = GameManager::instance.Get();
    if (Collider) Collider->SetEnabled(true);
}

void Destroy::OnTriggerEnter(qf::Collider& other) {
    const qf::GameObject& hit = *other.gameObject;
    bool stops = hit.CompareTag("Player") || hit.CompareTag("Wall") ||
                 (!triggeredDestroy.empty() && hit.CompareTag(triggeredDestroy));
    if (!stops) return;
    if (Collider) Collider->SetEnabled(false);
    if (gameManager && gameManager->playerSounds) gameManager->playerSounds->PlaySound(impactSound);
    // Orbs and stones take their burst away after 1.5 s; the others leave it where they struck.
    const bool putAway = projectileType == ProjectileType::Orbs || projectileType == ProjectileType::Stone;
    if (const qf::GameObject* effect = particle.Get())
        impacts.Play(*effect, transform->GetPosition(), putAway ? kImpactSeconds : 0);
    PlayerHealthEffects::ShakeCamera(0.2f);
    if (putAway) gameObject->SetActive(false);
    Halt(rb.Get());
}

void Destroy::GiveDamage() {
    PlayerHealthEffects* hero = StrikeHero(*gameObject, rb.Get(), true);
    if (!hero) return;
    hero->TakeDamage(static_cast<float>(damage));
    hero->PopDamage(static_cast<float>(damage));
    hero->ShowHealth();
    hero->DeathTest(true);
}

void Destroy::PrepareImpact() {
    if (const qf::GameObject* effect = particle.Get(); effect && !gameObject->ActiveInHierarchy())
        impacts.Prepare(*effect, *transform);
}

void Destroy::Setactive() {
    gameObject->SetActive(false);
}

void DestroyAutomatically::GiveDamage() {
    PlayerHealthEffects* hero = StrikeHero(*gameObject, rb.Get(), false);
    if (!hero) return;
    hero->TakeDamage(10);
    hero->DeathTest(false);
}

void DestroyAutomatically::Setactive() {
    Halt(rb.Get());
    gameObject->SetActive(false);
}

void LaserDamage::GiveDamage() {
    PlayerHealthEffects* hero = StrikeHero(*gameObject, GetComponent<qf::Rigidbody>(), true);
    if (!hero) return;
    hero->TakeDamage(static_cast<float>(damage));
    hero->DeathTest(true);
}

}  // namespace quiverfall
