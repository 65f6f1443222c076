// The hero's target finder: every physics step, the nearest enemy within the attack range that
// the hero's eye sees clearly and that is on screen (or, when every one is behind a wall, the
// nearest on screen), marked and kept for the hero's idle look. Also tracks the platform the
// hero stands on and starts the angel encounter.
#pragma once

#include <array>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace quiverfall {

class BulletAttack;
class EnemyKindBase;
class PlateformController;

class IdentifyEnemy : public qf::Component {
    QF_COMPONENT(IdentifyEnemy)
public:
    static void Reflect(qf::TypeBuilder<IdentifyEnemy>& t);

    // Room for one search's colliders at first; a search that fills it doubles it and looks again.
    static constexpr size_t kInitialCandidates = 64;

    qf::Handle<BulletAttack> bulletAttack;      // taken from the hero when created
    qf::Handle<EnemyKindBase> enmeyBaseScript;  // of the last candidate examined, melee or ranged
    float attackRange = 15;                     // world units; read from the progress store when first run
    qf::LayerMask enemyLayer = qf::LayerMask::Of(qf::Layers::Enemy);
    qf::LayerMask obstacleLayer = qf::LayerMask::Of(qf::Layers::Default);
    qf::Handle<qf::Transform> nearestEnemy;  // cleared at the start of every search
    std::vector<qf::Collider*> colliders = std::vector<qf::Collider*>(kInitialCandidates);  // the last search
    int colliderCount = 0;
    qf::Handle<PlateformController> plateformController;  // the hero's current platform, or none
    std::vector<qf::Transform*> allEnemies;               // the last search's candidates, nearest first
    qf::Handle<qf::Transform> eye;                        // origin of the line-of-sight test

    // The target when it is an enemy with an animation driver; otherwise none.
    qf::Transform* NearestEnemy() const;
    // Whether the target says it is on screen; false without a target or an enemy base.
    bool TargetVisibleByCamera();
    PlateformController* CurrentPlateform() const;
    bool isInPlatform(const qf::GameObject* enemy) const;
    void HandleOtherEnemies(qf::Transform* otherEnemy);
    void FindNearestEnemies();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(qf::Collider& other) override;
    void OnTriggerStay(qf::Collider& other) override;
    void OnTriggerExit(qf::Collider& other) override;

private:
    bool IsEnemyBehindWall(qf::Transform& candidate);
    void SortByDistance();
    void MeetAngel(qf::Collider& angel);
    void AngleFly();
    void flyAway();

    std::vector<float> distances = std::vector<float>(kInitialCandidates);
    qf::Handle<qf::Transform> angel;  // the angel that flies away after the encounter
    bool reportedNoEye = false;
};

}  // namespace quiverfall
