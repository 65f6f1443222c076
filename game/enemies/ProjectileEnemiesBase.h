// The common base of the ranged enemies: they face the hero and, every few seconds, play an
// attack animation during which they lob pooled projectiles on a ballistic arc at the point where
// the hero stood when the attack began. The level manager writes the level values (ranges,
// health, attack interval, waypoints) into the base before the enemy first runs.
#pragma once

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/EnemyKindBase.h"

namespace quiverfall {

class EnemyParticles;
class SoundManager;

class ProjectileEnemiesBase : public EnemyKindBase {
public:
    // The fields every ranged kind's template sets, declared once for the kinds' `Base<>`.
    static void Reflect(qf::TypeBuilder<ProjectileEnemiesBase>& t);

    static constexpr int kPoolSize = 5;
    static constexpr float kMarkerSeconds = 1.5f;

    qf::Handle<qf::Camera> mainCameraObj;
    qf::Handle<qf::MeshRenderer> meshRenderer;
    EnemyAlertType enemyAlertType = EnemyAlertType::None;
    float minTime = 2;  // seconds, bounds of the attack interval
    float maxTime = 5;
    float time = 1;            // seconds a projectile flies to the aimed point; above 0
    float speed = 5;           // turning rate toward the hero
    float tempTime = 0;        // seconds since the last attack began
    float timeToAttack = 0;    // seconds between attacks, drawn once
    float customVelocity = 1;  // multiplier of the launch velocity
    qf::TemplateRef bullet;
    qf::Handle<qf::Rigidbody> obj;  // the pooled projectile in use
    std::vector<qf::Handle<qf::Rigidbody>> poolRB;
    qf::TemplateRef projectileIdentifier;  // the hit marker shown where the hero stood
    qf::Vector3 velocity{0};               // last launch velocity
    qf::Vector3 direction{0};              // last aim: hero minus enemy
    int counter = -1;                      // pool cursor
    bool canAttack = true;
    std::vector<qf::Handle<qf::Transform>> shootPoints;  // entry 0 is the aiming origin
    qf::Handle<EnemyParticles> enemyParticles;
    qf::Handle<SoundManager> soundManager;
    std::vector<qf::Handle<qf::Transform>> petrollingPointss;
    // Set when the kind's AI cycle begins; the boss's waypoint steps wait for it.
    bool aiCycleStarted = false;

    virtual void ShootRock() = 0;
    // Called by the death sequence: stops the enemy's AI and shooting routines.
    virtual void StopCoroutines() = 0;
    // The kind's start-up, when the enemy first runs.
    void Start() override = 0;

    // Every frame while alive: counts the attack timer and faces the hero.
    void Update() override;
    void OnDisable() override;

    // The throwers' start-up: agent off, AI routine, interval defaults, pool and health 1 s later.
    void InitEnemy();
    void SetInitialReferences();
    // Aims and takes the attack decision.
    void ChangeState();
    // Aims: the launch velocity from shoot point 0, a turn toward the hero, the aim direction.
    void CalculateVelocity();
    // The velocity that takes a body from `origin` to `target` in `t` seconds under gravity.
    static qf::Vector3 CalculateVelocity(qf::Vector3 target, qf::Vector3 origin, float t);

    // The steps of one throw. The next projectile of the pool, reset; null when there is none.
    qf::Rigidbody* GetNextAvailableObject();
    // Puts a projectile still out away, faces it along the aim and stops it.
    void ResetObjectState();
    // Moves the projectile to shoot point `index`, launches it and shows the hit marker.
    void SetObjectProperties(qf::Rigidbody& projectile, size_t index);
    void SetObjectVelocityAndRotation(qf::Rigidbody& projectile);
    void PlayThrowSound();
    void DisplayHitSprite(qf::Vector3 hitPoint);
    // Where a launched projectile comes down to the hero's height, from its own velocity.
    qf::Vector3 LandingPoint(const qf::Rigidbody& projectile) const;

    // Operations the game itself does not call.
    void SetPetrollingPoints(std::vector<qf::Handle<qf::Transform>> points) { petrollingPointss = std::move(points); }
    // Widens both ranges once the hero is farther than either.
    void StartChase();
    // A two-point line from `start` to the hero under shoot point 0, gone after 1.5 s.
    void CreatePreviewLine(qf::Vector3 start, qf::Vector3 dir);
    // The straight-line mode: the projectile flies along the aim at `customVelocity`.
    qf::Vector3 CalculateVelocityArrow() const;
    void SetObjectVelocityArrow(qf::Rigidbody& projectile);
    void SetObjectVelocityAndRotationArrow(qf::Rigidbody& projectile);

protected:
    ProjectileEnemiesBase() = default;
    ProjectileEnemiesBase(const ProjectileEnemiesBase&) = default;

    qf::Vector3 HeroPosition() const;
    // The hero, alive, within the attack range of this enemy, whose health is alive.
    bool MayAttackHero(float distance) const;
    qf::Vector3 AimOrigin() const;  // shoot point 0, or the enemy itself without one
    void LookAtHero();
    // The visibility flag from the camera test, while alive with camera and renderer.
    void UpdateVisibility();
    // One attack step of the throwers; `aimsAgain` aims once more after the decision, and
    // `setsParameter` clears "isAttack" out of range directly instead of through Attack(false).
    void ThrowerAttackStep(bool aimsAgain, bool setsParameter);
    // The throwers' shoot routine: `waitFirst` waits before each throw instead of after it.
    qf::Routine Shoot(bool waitFirst, float singleDelay, float multipleDelay, int& numShots);

public:
    // The hit markers, made hidden with the projectile pool.
    const std::vector<qf::Handle<qf::GameObject>>& Markers() const { return markers; }

private:
    qf::Routine InitialReferencesLater();
    // Markers are pooled: a throw shows one for 1.5 s without making a new object.
    int NextMarker();  // the slot of the marker to show, -1 without one
    std::vector<qf::Handle<qf::GameObject>> markers;
    std::vector<double> markerHideAt;
    size_t markerCursor = 0;
    bool timeDrawn = false;
};

}  // namespace quiverfall
