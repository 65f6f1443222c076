// The ranged enemies' shared aim, attack timer, projectile pool, throw and hit marker.
#include "game/enemies/ProjectileEnemiesBase.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/EnemyPetrolling.h"
#include "game/player/CameraEx.h"
#include "game/player/Destroy.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/screens/SoundManager.h"

namespace quiverfall {

void ProjectileEnemiesBase::Reflect(qf::TypeBuilder<ProjectileEnemiesBase>& t) {
    t.Base<EnemyKindBase>()
        .Field("mainCameraObj", &ProjectileEnemiesBase::mainCameraObj)
        .Field("meshRenderer", &ProjectileEnemiesBase::meshRenderer)
        .Field("enemyAlertType", &ProjectileEnemiesBase::enemyAlertType)
        .Field("minTime", &ProjectileEnemiesBase::minTime)
        .Field("maxTime", &ProjectileEnemiesBase::maxTime)
        .Field("time", &ProjectileEnemiesBase::time)
        .Field("speed", &ProjectileEnemiesBase::speed)
        .Field("customVelocity", &ProjectileEnemiesBase::customVelocity)
        .Field("bullet", &ProjectileEnemiesBase::bullet)
        .Field("projectileIdentifier", &ProjectileEnemiesBase::projectileIdentifier)
        .Field("shootPoints", &ProjectileEnemiesBase::shootPoints)
        .Field("enemyParticles", &ProjectileEnemiesBase::enemyParticles)
        .Field("petrollingPointss", &ProjectileEnemiesBase::petrollingPointss)
        .Method("SetInitialReferences", &ProjectileEnemiesBase::SetInitialReferences)
        .Method("ShootRock", &ProjectileEnemiesBase::ShootRock)
        // The launch velocity divides by it.
        .Check("time", [](const ProjectileEnemiesBase& e) {
            return e.time > 0 ? std::string() : std::string("needs a flight time above 0");
        });
}

qf::Vector3 ProjectileEnemiesBase::AimOrigin() const {
    return shootPoints.empty() || !shootPoints[0] ? transform->GetPosition() : shootPoints[0]->GetPosition();
}

// Without a hero the enemy's own position stands in, so the aim direction becomes zero and the
// length tests on it skip the turning.
qf::Vector3 ProjectileEnemiesBase::HeroPosition() const {
    return player ? player->transform->GetPosition() : transform->GetPosition();
}

// The caller passes the distance in, so its own range tests and this one work from the same
// measurement.
bool ProjectileEnemiesBase::MayAttackHero(float distance) const {
    return distance <= attackRange && HealthAlive() && !PlayerHealthEffects::HeroIsDead() && HeroExists();
}

// The target keeps the hero's height, so the enemy tilts up or down as well as turning. A hero at
// the same spot gives no direction and is skipped.
void ProjectileEnemiesBase::LookAtHero() {
    if (!player) return;
    const qf::Vector3 target = player->transform->GetPosition();
    if (qf::math::Distance(target, transform->GetPosition()) > qf::math::kEpsilon) transform->LookAt(target);
}

void ProjectileEnemiesBase::UpdateVisibility() {
    // When the test cannot be made, the flag keeps its last value.
    if (IsDead() || !mainCameraObj || !meshRenderer) return;
    isVisibleForCamera = CameraEx::IsObjectVisible(*mainCameraObj, *meshRenderer);
}

// ---- start-up ----------------------------------------------------------------------------------

void ProjectileEnemiesBase::InitEnemy() {
    if (agent) {
        // LookAtHero and the aim write the rotation themselves, so the agent must not steer it
        // too.
        agent->SetUpdateRotation(false);
        agent->SetEnabled(false);
    }
    StartRoutine(AiCycle());
    LinkToHero();
    // The fallback applies only when neither bound is above 0; a template that sets just one of
    // them keeps its pair. It has to run before SetInitialReferences, which draws the interval
    // from these bounds.
    if (minTime <= 0 && maxTime <= 0) {
        minTime = 2.5f;
        maxTime = static_cast<float>(qf::Random::Range(5, 7));
    }
    StartRoutine(InitialReferencesLater());
    if (!soundManager) soundManager = GetComponent<SoundManager>();
}

qf::Routine ProjectileEnemiesBase::InitialReferencesLater() {
    co_await qf::WaitForSeconds(1);
    SetInitialReferences();
}

// Repeated calls are harmless to the pools and the interval: the emptiness tests and timeDrawn let
// each be set up once. The total health, however, is written to the controller again on every
// call.
void ProjectileEnemiesBase::SetInitialReferences() {
    if (enemyHealthController) enemyHealthController->totalHealth = totalHealth;
    const qf::GameObject* projectile = bullet.Get();
    if (projectile && poolRB.empty()) {
        const qf::Vector3 at = AimOrigin();
        for (int i = 0; i < kPoolSize; ++i) {
            qf::GameObject* copy = qf::Engine::Current().Instantiate(*projectile, at, qf::math::Identity());
            copy->SetActive(false);
            if (auto* destroy = copy->GetComponent<Destroy>()) destroy->PrepareImpact();
            // A template without a rigid body still takes a slot, but an empty one;
            // GetNextAvailableObject returns null when the cursor lands on it.
            poolRB.emplace_back(copy->GetComponent<qf::Rigidbody>());
        }
    }
    // The markers are made with the pool, hidden, so no throw has to copy one.
    if (const qf::GameObject* marker = projectileIdentifier.Get(); marker && markers.empty()) {
        for (int i = 0; i < kPoolSize; ++i) {
            qf::GameObject* copy =
                qf::Engine::Current().Instantiate(*marker, transform->GetPosition(), qf::math::Identity());
            copy->SetActive(false);
            markers.emplace_back(copy);
            // markerHideAt runs parallel to markers, so the two must grow together: slot i's time
            // belongs to marker i.
            markerHideAt.push_back(0);
        }
        markerCursor = markers.size() - 1;  // the first throw shows the first marker
    }
    if (!timeDrawn) {
        timeDrawn = true;
        // The draw happens once, so every later attack of this enemy waits for the same interval.
        // Until then timeToAttack is 0.
        timeToAttack = qf::Random::Range(minTime, maxTime);
    }
}

// ---- every frame -------------------------------------------------------------------------------

void ProjectileEnemiesBase::Update() {
    // Markers whose 1.5 s are up are put back.
    const double now = qf::Time::GameTimeExact();
    // This loop stands before the death test so that markers of an enemy that has just died still
    // time out.
    for (size_t i = 0; i < markers.size(); ++i)
        if (markers[i] && markers[i]->ActiveSelf() && now >= markerHideAt[i]) markers[i]->SetActive(false);
    if (IsDead()) return;
    tempTime += qf::Time::DeltaTime();
    LookAtHero();
}

void ProjectileEnemiesBase::OnDisable() {
    // The timeout lives in Update, so markers still showing are hidden here rather than left
    // waiting for it.
    for (auto& marker : markers)
        if (marker) marker->SetActive(false);
}

// ---- the AI steps of the throwers --------------------------------------------------------------

void ProjectileEnemiesBase::ThrowerAttackStep(bool aimsAgain, bool setsParameter) {
    const float d = DistanceToHero();
    EnemyAnimationController* animation = enemyAnimationController.Get();
    // A dead hero in range: no decision, no patrol, the attack parameter left as it is.
    if (MayAttackHero(d)) {
        ChangeState();
        // The second aim also repeats the partial turn, so the enemy swings further in one step,
        // and the velocity is taken again from the shoot point after the first turn.
        if (aimsAgain) CalculateVelocity();
        // Attack is told false as well: on the step after an attack began the timer has restarted,
        // so canAttack is normally false again.
        if (animation) animation->Attack(canAttack);
        if (canAttack) tempTime = 0;
    }
    // Both steps run with the hero exactly at the attack range.
    if (d >= attackRange) {
        if (animation) {
            if (!setsParameter)
                animation->Attack(false);
            else if (animation->anim)
                animation->anim->SetBool(animation->isAttack, false);
        }
        canAttack = false;
        if (IsDead()) {
            if (enemyPetrolling && enemyPetrolling->agent) enemyPetrolling->agent->SetSpeed(0);
        } else if (enemyPetrolling) {
            enemyPetrolling->PatrollingStarts();
        }
    }
}

// ---- aim and decision --------------------------------------------------------------------------

void ProjectileEnemiesBase::ChangeState() {
    CalculateVelocity();
    // The comparison is strict: with an interval of 3, a timer at exactly 3 still waits. The aim
    // above is refreshed whichever way the decision falls.
    canAttack = tempTime > timeToAttack && HealthAlive();
}

// The velocity is measured from the shoot point, but the facing from the enemy's own position, so
// the two lines can differ slightly. Both results stay in members, and later throws read them
// without aiming again.
void ProjectileEnemiesBase::CalculateVelocity() {
    const qf::Vector3 hero = HeroPosition();
    const qf::Vector3 origin = AimOrigin();
    velocity = CalculateVelocity(hero, origin, time);
    qf::Vector3 toHero = hero - transform->GetPosition();
    if (glm::length(toHero) > qf::math::kEpsilon) {
        const qf::Quaternion facing = qf::math::LookRotation(toHero);
        // The factor is a share of the remaining turn: at speed 5 and a frame of 0.02 s, one call
        // covers a tenth of it.
        transform->SetRotation(qf::math::Slerp(transform->GetRotation(), facing, speed * qf::Time::DeltaTime()));
    }
    // Kept at full length, not normalised, so its users test for zero before turning it into a
    // rotation.
    direction = toHero;
}

// Solves d.y = vy * t - g * t * t / 2 for vy; the horizontal parts are plain distance over time.
// With d = (6, -1, 8), t = 2 and g = 10 the result is (3, 9.5, 4): after 2 s the height has
// changed by 19 - 20 = -1. A t of 0 would divide by zero, which the check on "time" rules out for
// template values.
qf::Vector3 ProjectileEnemiesBase::CalculateVelocity(qf::Vector3 target, qf::Vector3 origin, float t) {
    const qf::Vector3 d = target - origin;
    const float g = std::fabs(qf::Physics::GetGravity().y);
    return {d.x / t, d.y / t + 0.5f * g * t, d.z / t};
}

// ---- one throw ---------------------------------------------------------------------------------

qf::Rigidbody* ProjectileEnemiesBase::GetNextAvailableObject() {
    // An empty pool (a throw before the pool is filled) gives nothing to throw.
    if (poolRB.empty()) return nullptr;
    const int size = static_cast<int>(poolRB.size());
    // The cursor starts at -1, so a pool of 5 is used as 0, 1, 2, 3, 4, 0. The next slot is taken
    // even if its projectile is still flying; ResetObjectState then recalls it.
    counter = (counter + 1) % (size < 2 ? 1 : size);
    obj = poolRB[static_cast<size_t>(counter)];
    if (!obj) return nullptr;
    ResetObjectState();
    return obj.Get();
}

void ProjectileEnemiesBase::ResetObjectState() {
    if (!obj) return;
    // A projectile still out (an arrow or fire ball that stays where it struck, with its hit box
    // switched off by the miss) is put away first, so its launch starts a fresh flight: hit box
    // armed, mover started.
    if (obj->gameObject->ActiveSelf()) obj->gameObject->SetActive(false);
    if (glm::length(direction) > qf::math::kEpsilon) obj->transform->SetRotation(qf::math::LookRotation(direction));
    obj->SetVelocity(qf::Vector3(0));
}

// The order matters. The projectile is placed while still inactive, activated before it gets its
// velocity because a body forgets its velocity while inactive, and only then asked for its landing
// point, which reads position and velocity back from the body.
void ProjectileEnemiesBase::SetObjectProperties(qf::Rigidbody& projectile, size_t index) {
    if (index < shootPoints.size() && shootPoints[index])
        projectile.transform->SetPosition(shootPoints[index]->GetPosition());
    projectile.gameObject->SetActive(true);
    PlayThrowSound();
    SetObjectVelocityAndRotation(projectile);
    DisplayHitSprite(LandingPoint(projectile));
}

qf::Vector3 ProjectileEnemiesBase::LandingPoint(const qf::Rigidbody& projectile) const {
    // Where the launch velocity meets the aim's height; the hero may have moved since the aim.
    const qf::Vector3 from = projectile.transform->GetPosition();
    const qf::Vector3 v = projectile.GetVelocity();
    const float g = projectile.UsesGravity() ? std::fabs(qf::Physics::GetGravity().y) : 0.0f;
    const float drop = from.y - HeroPosition().y;
    // A negative time stands for no crossing.
    float t = -1;
    if (g > qf::math::kEpsilon) {
        // Falling from height 3 to 1 with v.y = 3 and g = 10, the drop is 2, disc is 9 + 40 = 49
        // and t is (3 + 7) / 10 = 1 s. A negative disc means the arc peaks below the hero's
        // height.
        const float disc = v.y * v.y + 2 * g * drop;
        if (disc >= 0) t = (v.y + std::sqrt(disc)) / g;  // the later root: on the way down
    } else if (v.y < -qf::math::kEpsilon) {
        // Without gravity only a descending body gets here. If it already lies below the hero,
        // drop is negative, and so is t.
        t = drop / -v.y;
    }
    if (t < 0) return HeroPosition();  // never reaches that height: mark the aim
    return {from.x + v.x * t, HeroPosition().y, from.z + v.z * t};
}

void ProjectileEnemiesBase::SetObjectVelocityAndRotation(qf::Rigidbody& projectile) {
    // The factor scales the vertical part too, so any value but 1 moves the landing away from the
    // aimed point. LandingPoint therefore works from the body's velocity, not from the aim.
    projectile.SetVelocity(customVelocity * velocity);
    if (glm::length(direction) > qf::math::kEpsilon)
        projectile.transform->SetRotation(qf::math::LookRotation(direction));
}

void ProjectileEnemiesBase::PlayThrowSound() {
    if (soundManager) soundManager->PlaySound(soundManager->ThrowSound);
}

// Normally SetInitialReferences has filled the list and the cursor just goes round. The growing
// branch serves a list that is still short, adding one marker a call up to kPoolSize.
int ProjectileEnemiesBase::NextMarker() {
    const qf::GameObject* marker = projectileIdentifier.Get();
    if (!marker) return -1;
    // One marker per pooled projectile is as many as can show at once.
    if (markers.size() < static_cast<size_t>(kPoolSize)) {
        markers.emplace_back(
            qf::Engine::Current().Instantiate(*marker, transform->GetPosition(), qf::math::Identity()));
        markerHideAt.push_back(0);
        markerCursor = markers.size() - 1;
    } else {
        markerCursor = (markerCursor + 1) % markers.size();
    }
    // A marker that no longer exists costs this throw its marker; the next call moves on to the
    // following slot.
    return markers[markerCursor] ? static_cast<int>(markerCursor) : -1;
}

void ProjectileEnemiesBase::DisplayHitSprite(qf::Vector3 hitPoint) {
    const int slot = NextMarker();
    if (slot < 0) return;
    qf::GameObject* marker = markers[static_cast<size_t>(slot)].Get();
    marker->transform->SetPosition(hitPoint);
    marker->SetActive(true);
    // An absolute game time that Update compares against. Reusing a marker that is still showing
    // simply gives it a new full term.
    markerHideAt[static_cast<size_t>(slot)] = qf::Time::GameTimeExact() + kMarkerSeconds;
}

// ---- the shoot routine -------------------------------------------------------------------------

// Every shot uses the velocity and direction of the last aim, so the whole volley flies to where
// the hero stood when the attack began.
qf::Routine ProjectileEnemiesBase::Shoot(bool waitFirst, float singleDelay, float multipleDelay, int& numShots) {
    numShots = static_cast<int>(shootPoints.size());
    const float wait = numShots == 1 ? singleDelay : multipleDelay;
    for (size_t i = 0; i < shootPoints.size(); ++i) {
        if (waitFirst) co_await qf::WaitForSeconds(wait);
        // Tested after the leading wait, so a freeze that begins during it still stops this throw.
        if (IsFrozen()) co_return;  // the rest of the volley is not thrown
        qf::Rigidbody* projectile = GetNextAvailableObject();
        // A missing projectile skips this shoot point, and the trailing wait with it.
        if (!projectile) continue;
        SetObjectProperties(*projectile, i);
        if (!waitFirst) co_await qf::WaitForSeconds(wait);
    }
}

// ---- operations the game does not call ---------------------------------------------------------

void ProjectileEnemiesBase::StartChase() {
    const float d = DistanceToHero();
    // Both ranges must be exceeded. With ranges 10 and 11, a hero at 12 sets them to 13 and 40 and
    // so is within attack range afterwards.
    if (d > attackRange && d > followRange) {
        attackRange = 13;
        followRange = 40;
    }
}

void ProjectileEnemiesBase::CreatePreviewLine(qf::Vector3 start, qf::Vector3 dir) {
    (void)dir;  // the line runs to the hero itself
    qf::Transform* parent = shootPoints.empty() ? nullptr : shootPoints[0].Get();
    const qf::Vector3 end = HeroPosition();
    const qf::Vector3 span = end - start;
    const float length = glm::length(span);
    if (length <= qf::math::kEpsilon) return;
    qf::GameObject* line = qf::Engine::Current().CreateGameObject("PreviewLine", parent);
    // The box is placed at the midpoint, turned along the span and stretched on its z axis, so it
    // reaches equally toward both ends.
    line->transform->SetPosition(start + span * 0.5f);
    line->transform->SetRotation(qf::math::LookRotation(span));
    line->transform->SetLocalScale({0.05f, 0.05f, length});
    auto* renderer = line->AddComponent<qf::MeshRenderer>();
    renderer->mesh = qf::Mesh::Primitive(qf::PrimitiveType::Box);
    qf::Engine::Current().Destroy(line, kMarkerSeconds);
}

qf::Vector3 ProjectileEnemiesBase::CalculateVelocityArrow() const {
    if (glm::length(direction) <= qf::math::kEpsilon) return qf::Vector3(0);
    // Normalising makes the speed independent of distance: a direction of (3, 0, 4) with
    // customVelocity 10 gives (6, 0, 8). The zero test above keeps this from dividing by a zero
    // length.
    return qf::math::Normalized(direction) * customVelocity;
}

void ProjectileEnemiesBase::SetObjectVelocityArrow(qf::Rigidbody& projectile) {
    projectile.SetVelocity(CalculateVelocityArrow());
}

// Velocity and facing both come from the last aim, so the projectile points the way it flies when
// customVelocity is positive.
void ProjectileEnemiesBase::SetObjectVelocityAndRotationArrow(qf::Rigidbody& projectile) {
    SetObjectVelocityArrow(projectile);
    if (glm::length(direction) > qf::math::kEpsilon)
        projectile.transform->SetRotation(qf::math::LookRotation(direction));
}

}  // namespace quiverfall
