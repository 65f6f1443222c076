// An enemy's health: the floating two-layer bar that follows it, the reaction to every hit
// (shake, lagging bar, hurt particle, knockback, hurt animation, sound) and the death that takes
// it out of the fight, raises the enemy-death event, drops its coins and puts it away 2 s later.
#pragma once

#include <array>

#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace quiverfall {

class EnemyParticles;
class HealthBarHandler;
class CoinsManager;

class EnemyHealthController : public qf::Component {
    QF_COMPONENT(EnemyHealthController)
public:
    static void Reflect(qf::TypeBuilder<EnemyHealthController>& t);

    float forceAdd = 10000;                    // knockback force of a hit
    float knockDownTime = 0.1f;                // seconds the body stays free after a knockback
    qf::Handle<qf::GameObject> glowIndicator;  // the marker on the enemy the hero targets
    qf::Handle<EnemyParticles> enemyParticles;
    float totalHealth = 100;  // health points; damage is divided by it
    float currentHealth = 1;  // remaining fraction: 1 full, at or below 0 dead
    qf::Handle<qf::Camera> cam;
    // Set once, at the start of the death sequence; never cleared.
    bool isDead = false;
    float deadTime = 2;  // seconds from death to deactivation
    qf::Handle<qf::Rigidbody> rb;
    qf::Handle<qf::Transform> targetObject;  // the point the bar follows
    qf::TemplateRef healthBar;
    qf::Handle<qf::GameObject> player;
    qf::Handle<qf::GameObject> temp;  // the bar's copy on the HUD
    qf::Vector3 offset{0, 3, 0};      // world offset of the bar above targetObject
    qf::Handle<HealthBarHandler> healthBarHandler;
    qf::Handle<qf::Image> healthBarImage;
    float endValue = 1;
    float duration = 0.8f;  // seconds the lagging bar takes
    qf::Vector3 originalScale{1};
    bool canPlayHurtAnim = true;  // cleared by ranged enemies while they attack
    qf::Handle<CoinsManager> coinsManager;
    qf::Vector3 targetScale{1.2f};
    bool canShake = true;

    bool IsDead() const { return isDead; }

    // Takes `damage` health points: the first hit that leaves nothing starts the death, every
    // other hit (a dying enemy's too) runs the damage sequence.
    void HitEffect(float damage);
    void IndicatesEnemy();
    void DeactivateIndicator();
    void DestroyCannon();
    void ScaleEnemy();
    void DeActiveEnemy();
    void DeathParticle();
    void KinematicEnable();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // The lagging bar's catch-ups, one per hit: each waits half a second, then moves the bar
    // from where it stands to the latest health in `duration`. Kept in place rather than as a
    // routine per hit, so a hit allocates nothing.
    struct Catchup {
        bool active = false;
        bool moving = false;
        float wait = 0, elapsed = 0, from = 0;
        uint64_t startFrame = 0;  // the wait does not count the frame it began in
    };
    static constexpr size_t kCatchups = 8;
    void DamageSequence();
    void DeathSequence();
    void StartLerpingBar();
    void AdvanceLerpingBar(float deltaTime);
    std::array<Catchup, kCatchups> catchups{};
    qf::Handle<qf::RectTransform> barRect;
    qf::ListenerId indicatorListener = 0;
};

}  // namespace quiverfall
