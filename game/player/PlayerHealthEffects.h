// The hero's health: a bar and a number that follow the hero on screen, the damage popup, the hit,
// heal and death effects, the steps every damage source takes, the death that raises the
// player-death event, the revive, and the health carried from one level to the next.
#pragma once

#include <string>

#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/particles/Particles.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace quiverfall {

class HealthBarHandler;

class PlayerHealthEffects : public qf::Component {
    QF_COMPONENT(PlayerHealthEffects)
public:
    static void Reflect(qf::TypeBuilder<PlayerHealthEffects>& t);

    qf::Handle<qf::ParticleSystem> hit, healEffect, deathEffect;
    // The hero is dead; every damage source ignores it while set.
    bool isDead = false;
    // The health bar's slider, which holds the hero's health (its minimum is 0).
    qf::Handle<qf::Slider> playerHealth;
    float playerTotalHealth = 100;  // maximum health of this level
    // Published when the hero first runs.
    static inline qf::Handle<PlayerHealthEffects> Instance;
    // The published hero is dead; false while there is none.
    static bool HeroIsDead() { return Instance && Instance->isDead; }
    qf::ClipRef playerHurt;
    qf::Handle<qf::Transform> targetObject;
    qf::TemplateRef healthBar;
    qf::Handle<qf::RectTransform> temp;  // the bar's copy on the HUD
    qf::Vector3 offset{0, 2.6f, 0};      // world offset of the bar above the hero
    qf::Handle<HealthBarHandler> healthBarHandler;
    qf::Handle<qf::Image> healthBarImage;
    qf::Handle<qf::Camera> cam;
    float currentHealth = 1;
    qf::Handle<qf::Text> totalHealth;  // the health number
    qf::Vector3 offsetHealthText{0, 3.1f, 0};
    qf::Handle<qf::Text> damageAmtText;  // the damage popup
    qf::Vector3 targetScreenPos{0}, currentScreenPos{0}, smoothedScreenPos{0}, targetHealthPos{0}, currentHealthPos{0},
        smoothedHealthPos{0};

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The popup "-<damage>" and a 0.4 camera shake.
    void DamageAmount(int damage);
    void OnRevive();
    void IncreaseHealth() {}

    // ---- the steps of a hit, which each damage source's row takes in its own order ----
    float Health() const { return playerHealth ? playerHealth->Value() : 0; }
    void PlayHit();
    void PlayHurtSound();
    static void ShakeCamera(float intensity);
    // Health minus `damage`; the slider keeps it at 0 or above.
    void TakeDamage(float damage);
    // The popup with the damage's whole part.
    void PopDamage(float damage) { DamageAmount(static_cast<int>(damage)); }
    void ShowHealth();
    // When the hit left exactly 0: the hero dies. The full test also plays the death effect and
    // lets play go on to the revive (CanPlay 1).
    void DeathTest(bool full);
    void OnTriggerEnter(qf::Collider& other) override;

private:
    void Follow(qf::RectTransform* element, qf::Vector3 worldOffset, qf::Vector3& current, qf::Vector3& target,
                qf::Vector3& smoothed);
    qf::Handle<qf::RectTransform> numberRect;
    bool placed = false;
};

}  // namespace quiverfall
