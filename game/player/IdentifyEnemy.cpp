// The two-pass target search, the hero's platform and the angel encounter.
#include "game/player/IdentifyEnemy.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlateformController.h"
#include "game/core/PlayerPrefManager.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyKindBase.h"
#include "game/player/BulletAttack.h"
#include "game/player/PlayerSounds.h"
#include "game/screens/HudManager.h"

namespace quiverfall {

void IdentifyEnemy::Reflect(qf::TypeBuilder<IdentifyEnemy>& t) {
    t.Field("attackRange", &IdentifyEnemy::attackRange)
        .Field("enemyLayer", &IdentifyEnemy::enemyLayer)
        .Field("obstacleLayer", &IdentifyEnemy::obstacleLayer)
        .Field("eye", &IdentifyEnemy::eye)
        .Method("FindNearestEnemies", &IdentifyEnemy::FindNearestEnemies)
        .Check("eye",
               [](const IdentifyEnemy& e) {
                   return e.eye ? std::string() : std::string("needs an eye, the origin of the line of sight");
               })
        .Check("attackRange", [](const IdentifyEnemy& e) {
            return e.attackRange > 0 ? std::string() : std::string("needs an attack range above 0");
        });
}

namespace {
constexpr float kFeetTolerance = 0.05f;  // world units
}

void IdentifyEnemy::Awake() {
    bulletAttack = GetComponent<BulletAttack>();
    allEnemies.reserve(kInitialCandidates);
}

void IdentifyEnemy::Start() {
    if (PlayerPrefManager* prefs = GameManager::Store()) attackRange = prefs->GetAttackRange();
}

void IdentifyEnemy::FixedUpdate() {
    FindNearestEnemies();
}

qf::Transform* IdentifyEnemy::NearestEnemy() const {
    qf::Transform* target = nearestEnemy.Get();
    return target && target->gameObject->GetComponent<EnemyAnimationController>() ? target : nullptr;
}

bool IdentifyEnemy::TargetVisibleByCamera() {
    qf::Transform* target = nearestEnemy.Get();
    if (!target) return false;
    enmeyBaseScript = target->gameObject->GetComponent<EnemyKindBase>();
    return enmeyBaseScript && enmeyBaseScript->isVisibleForCamera;
}

PlateformController* IdentifyEnemy::CurrentPlateform() const {
    return plateformController.Get();
}

bool IdentifyEnemy::isInPlatform(const qf::GameObject* enemy) const {
    const PlateformController* platform = plateformController.Get();
    if (!platform || !enemy) return false;
    for (const auto& e : platform->currentPlateformEnemies)
        if (e.Get() == enemy) return true;
    return false;
}

void IdentifyEnemy::HandleOtherEnemies(qf::Transform* otherEnemy) {
    if (otherEnemy) nearestEnemy = otherEnemy;
}

// Insertion sort: stable (equal distances keep the query's order) and, unlike the library's
// stable sort, without a scratch buffer, so the search allocates nothing.
void IdentifyEnemy::SortByDistance() {
    const qf::Vector3 origin = transform->GetPosition();
    const auto n = static_cast<size_t>(colliderCount);
    for (size_t i = 0; i < n; ++i) distances[i] = qf::math::Distance(origin, colliders[i]->transform->GetPosition());
    for (size_t i = 1; i < n; ++i) {
        qf::Collider* c = colliders[i];
        const float d = distances[i];
        size_t j = i;
        for (; j > 0 && distances[j - 1] > d; --j) {
            colliders[j] = colliders[j - 1];
            distances[j] = distances[j - 1];
        }
        colliders[j] = c;
        distances[j] = d;
    }
    allEnemies.clear();
    for (size_t i = 0; i < n; ++i) allEnemies.push_back(colliders[i]->transform);
}

void IdentifyEnemy::FindNearestEnemies() {
    for (;;) {
        colliderCount =
            qf::Physics::OverlapSphereNonAlloc(transform->GetPosition(), attackRange, colliders, enemyLayer);
        if (static_cast<size_t>(colliderCount) < colliders.size()) break;
        colliders.resize(colliders.size() * 2);
        distances.resize(colliders.size());
    }
    nearestEnemy = nullptr;
    SortByDistance();

    // First pass: the nearest candidate with a clear line that is on screen.
    for (qf::Transform* candidate : allEnemies) {
        if (IsEnemyBehindWall(*candidate)) continue;
        nearestEnemy = candidate;
        if (TargetVisibleByCamera()) break;
        nearestEnemy = nullptr;
    }
    // Second pass: every candidate is behind a wall; the nearest on screen.
    if (!nearestEnemy) {
        for (qf::Transform* candidate : allEnemies) {
            if (!candidate->gameObject->ActiveSelf()) continue;
            nearestEnemy = candidate;
            if (TargetVisibleByCamera()) break;
            nearestEnemy = nullptr;
        }
    }
    qf::Transform* target = nearestEnemy.Get();
    if (!target) return;
    if (auto* health = target->gameObject->GetComponent<EnemyHealthController>()) health->IndicatesEnemy();
    enmeyBaseScript = target->gameObject->GetComponent<EnemyKindBase>();
}

bool IdentifyEnemy::IsEnemyBehindWall(qf::Transform& candidate) {
    qf::Transform* from = eye.Get();
    if (!from) {
        // Without an eye no line can be tested: every candidate counts as clear.
        if (!reportedNoEye)
            qf::PlatformLog::Error("Quiverfall: " + gameObject->name + " has no eye; targets are not tested for walls");
        reportedNoEye = true;
        return false;
    }
    // Trigger volumes (platform watchers, exits) block nothing, so they hide nobody.
    const qf::Vector3 start = from->GetPosition(), end = candidate.GetPosition();
    qf::RaycastHit hit;
    if (!qf::Physics::Linecast(start, end, hit, obstacleLayer, qf::QueryTriggerInteraction::Ignore)) return false;
    // The ground the enemy stands on meets the line only at its end, at the enemy's feet.
    if (hit.distance >= qf::math::Distance(start, end) - kFeetTolerance) return false;
    return !hit.collider || hit.collider->gameObject != candidate.gameObject;
}

// ---- the platform and the angel ----

void IdentifyEnemy::OnTriggerStay(qf::Collider& other) {
    if (other.gameObject->CompareTag("Plateform"))
        plateformController = other.gameObject->GetComponent<PlateformController>();
}

void IdentifyEnemy::OnTriggerExit(qf::Collider&) {
    plateformController = nullptr;
}

void IdentifyEnemy::OnTriggerEnter(qf::Collider& other) {
    if (other.gameObject->CompareTag("Angel")) MeetAngel(other);
}

void IdentifyEnemy::MeetAngel(qf::Collider& angelCollider) {
    HudManager* hud = GameManager::Hud();
    PlayerSounds* sounds = GameManager::Sounds();
    LevelManager* level = GameManager::Level();
    if (hud && hud->youMeetAngel) hud->youMeetAngel->SetActive(true);
    if (sounds) sounds->PlaySound(sounds->foundAngle);
    if (sounds && sounds->footStepSource) sounds->footStepSource->gameObject->SetActive(false);
    if (level && level->levelsData.levelClearTrigger) level->levelsData.levelClearTrigger->SetActive(true);
    if (sounds) sounds->PlaySound(sounds->victory);
    if (EnemyWaveManager* waves = GameManager::Waves()) waves->CheckAndHandleLevelClear();
    // The encounter happens once.
    if (auto* box = angelCollider.gameObject->GetComponent<qf::BoxCollider>()) box->SetEnabled(false);
    Invoke("AngleFly", 0.2f, [this] { AngleFly(); });
}

// The angel is the first enemy of the level's first wave; it takes wing while the game stands
// still, and flies off only once the angel panel has restored the time scale.
void IdentifyEnemy::AngleFly() {
    LevelManager* level = GameManager::Level();
    angel = nullptr;
    if (level && !level->levelsData.enemiesData.empty() && !level->levelsData.enemiesData[0].waveData.empty() &&
        !level->levelsData.enemiesData[0].waveData[0].enemies.empty()) {
        qf::Transform* mark = level->levelsData.enemiesData[0].waveData[0].enemies[0].enemiesPositions.Get();
        if (mark && mark->ChildCount() > 0) angel = mark->GetChild(0);
    }
    if (angel)
        if (auto* animator = angel->gameObject->GetComponent<qf::Animator>()) animator->SetBool("Fly", true);
    // A power chosen already (the banner closed) has ended the encounter: time goes on.
    HudManager* hud = GameManager::Hud();
    if (!hud || !hud->youMeetAngel || hud->youMeetAngel->ActiveSelf()) qf::Time::SetTimeScale(0);
    Invoke("flyAway", 0.5f, [this] { flyAway(); });
}

void IdentifyEnemy::flyAway() {
    if (qf::Transform* flying = angel.Get())
        qf::Tweens::MoveAxis(*flying, qf::Axis::Y, flying->GetPosition().y + 30, 5);
}

}  // namespace quiverfall
