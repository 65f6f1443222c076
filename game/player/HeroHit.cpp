// The table of the hits on the hero and the function that runs its rows.
#include "game/player/HeroHit.h"

#include <optional>

#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "game/player/PlayerHealthEffects.h"

namespace quiverfall {

namespace {

using enum HitStep;
using qf::HapticPulse;

struct HeroHit {
    DamageSource source;
    std::array<HitStep, 9> steps;  // in order, up to the first End
    HapticPulse pulse = HapticPulse::Medium;
    float shake = 1;
    std::optional<float> damage;  // fixed; without it the source's own
    bool fullDeathTest = true;    // the full test also plays the death effect and lets play go on to the revive
};

// A row a source: its steps in order, and where the row says so a heavy pulse, another shake, a
// fixed damage or the short death test.
constexpr std::array<HeroHit, 7> kHeroHits = {{
    {.source = DamageSource::WeaponBlow, .steps = {Pulse, Effect, HurtSound, Shake, Damage, Popup, Number}},
    {.source = DamageSource::Projectile,
     .steps = {Pulse, Effect, PutAway, HurtSound, Stop, Shake, Damage, Popup, Number}},
    {.source = DamageSource::Laser, .steps = {Pulse, Effect, PutAway, HurtSound, Stop, Shake, Damage}},
    {.source = DamageSource::ExpiringProjectile,
     .steps = {Pulse, Effect, PutAway, Stop, Shake, Damage},
     .damage = 10,
     .fullDeathTest = false},
    {.source = DamageSource::BurningGround,
     .steps = {Pulse, Effect, HurtSound, Damage, Popup, Number, Shake},
     .pulse = HapticPulse::Heavy,
     .shake = 2.5f,
     .damage = 10},
    {.source = DamageSource::Beam, .steps = {Effect, HurtSound, Shake, Damage, Popup, Number}, .damage = 10},
    {.source = DamageSource::Cone, .steps = {Effect, HurtSound, Damage, Popup, Number}, .damage = 2},
}};

constexpr bool RowsInSourceOrder() {
    for (size_t i = 0; i < kHeroHits.size(); ++i)
        if (static_cast<size_t>(kHeroHits[i].source) != i) return false;
    return true;
}
static_assert(RowsInSourceOrder(), "the table has one row per damage source, in the enumeration's order");

void Run(HitStep step, const HeroHit& row, PlayerHealthEffects& hero, const HitSource& what, float damage) {
    switch (step) {
        case End:
            break;
        case Pulse:
            qf::Haptics::Play(row.pulse);
            break;
        case Effect:
            hero.PlayHit();
            break;
        case PutAway:
            if (what.object) what.object->SetActive(false);
            break;
        case HurtSound:
            hero.PlayHurtSound();
            break;
        case Stop:
            if (what.body) what.body->SetVelocity(qf::Vector3(0));
            break;
        case Shake:
            PlayerHealthEffects::ShakeCamera(row.shake);
            break;
        case Damage:
            hero.TakeDamage(damage);
            break;
        case Popup:
            hero.PopDamage(damage);
            break;
        case Number:
            hero.ShowHealth();
            break;
    }
}

}  // namespace

void HitHero(PlayerHealthEffects& hero, DamageSource source, const HitSource& what) {
    if (hero.isDead) return;
    const HeroHit& row = kHeroHits[static_cast<size_t>(source)];
    const float damage = row.damage.value_or(what.damage);
    for (HitStep step : row.steps) {
        if (step == End) break;
        Run(step, row, hero, what, damage);
    }
    hero.DeathTest(row.fullDeathTest);
}

void HitHero(DamageSource source, const HitSource& what) {
    if (PlayerHealthEffects* hero = PlayerHealthEffects::Instance.Get()) HitHero(*hero, source, what);
}

}  // namespace quiverfall
