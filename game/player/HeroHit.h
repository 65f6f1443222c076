// The hit on the hero as one table: a row per damage source, listing the steps the source takes
// in its order, and the one function that runs a row. A dead hero is hurt by nothing.
#pragma once

#include <array>
#include <cstdint>

namespace qf {
class GameObject;
class Rigidbody;
}  // namespace qf

namespace quiverfall {

class PlayerHealthEffects;

// The damage sources, one row of the table each.
enum class DamageSource : uint8_t {
    WeaponBlow,          // an enemy weapon's swing (and the crack's trigger), reached by the hero's contact
    Projectile,          // a thrown projectile, reached by the hero's contact
    Laser,               // a laser's scene binding: no popup, no number
    ExpiringProjectile,  // a projectile that switches itself off: no sound, the short death test
    BurningGround,       // a burning patch's own trigger: a heavy pulse, the strong shake last
    Beam,                // an object tagged "Beam" touching the hero
    Cone,                // an object tagged "Cone" touching the hero: no pulse, no shake
};

// The steps of a hit; a row runs its steps in its own order, then the death test.
enum class HitStep : uint8_t {
    End,        // the row's steps stop here
    Pulse,      // the row's haptic pulse
    Effect,     // the hero's hit effect
    PutAway,    // the source's own object is switched off
    HurtSound,  // the hero's hurt sound
    Stop,       // the source's body stands still
    Shake,      // the row's camera shake
    Damage,     // health minus the damage; never below 0
    Popup,      // "-<damage>", which shakes the camera at 0.4 itself
    Number,     // the health number shown again
};

// What the source brings to its hit: its damage (unless the row's is fixed), and its own object
// and body for the put-away and stop steps.
struct HitSource {
    float damage = 0;
    qf::GameObject* object = nullptr;
    qf::Rigidbody* body = nullptr;
};

// Runs the source's row on `hero`: nothing while the hero is dead; the death test when the hit
// leaves exactly 0.
void HitHero(PlayerHealthEffects& hero, DamageSource source, const HitSource& what = {});
// The same on the published hero; nothing without one.
void HitHero(DamageSource source, const HitSource& what = {});

}  // namespace quiverfall
