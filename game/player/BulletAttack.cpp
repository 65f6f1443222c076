// The arrow pools, the volley patterns and the launch of one arrow.
#include "game/player/BulletAttack.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/player/BouncyArrow.h"
#include "game/player/BulletEffects.h"
#include "game/player/PlayerSounds.h"

namespace quiverfall {

namespace {

// The problem a check reports when a reference is missing; empty when it is there.
template <class H>
std::string Needs(const H& handle, const char* what) {
    return handle ? std::string() : std::string("needs ") + what;
}

}  // namespace

// The four reference checks name the same things BuildPools refuses to work without. That the
// arrow templates carry a rigid body is tested only there.
void BulletAttack::Reflect(qf::TypeBuilder<BulletAttack>& t) {
    t.Field("attackSound", &BulletAttack::attackSound)
        .Field("bullet", &BulletAttack::bullet)
        .Field("bouncyBullet", &BulletAttack::bouncyBullet)
        .Field("hittedBullet", &BulletAttack::hittedBullet)
        .Field("bulletForwardSpeed", &BulletAttack::bulletForwardSpeed)
        .Field("spawnPoint", &BulletAttack::spawnPoint)
        .Field("directionLeftRightFront", &BulletAttack::directionLeftRightFront)
        .Field("directionFrontSlightLeftRight", &BulletAttack::directionFrontSlightLeftRight)
        .Field("bulletType", &BulletAttack::bulletType)
        .Field("isBouncy", &BulletAttack::isBouncy)
        .Method("Fire", &BulletAttack::Fire)
        .Method("onRevive", &BulletAttack::onRevive)
        .Check("spawnPoint", [](const BulletAttack& b) { return Needs(b.spawnPoint, "a spawn point"); })
        .Check("bullet", [](const BulletAttack& b) { return Needs(b.bullet, "an arrow template"); })
        .Check("bouncyBullet", [](const BulletAttack& b) { return Needs(b.bouncyBullet, "a bouncy arrow template"); })
        .Check("hittedBullet", [](const BulletAttack& b) { return Needs(b.hittedBullet, "a hit effect template"); })
        .Check("bulletForwardSpeed", [](const BulletAttack& b) {
            return b.bulletForwardSpeed > 0 ? std::string() : std::string("needs a launch force above 0");
        });
}

namespace {
// Used when there is no preference store to read the attack damage from.
constexpr float kDefaultDamage = 10;
}

// The pools are built before the revive event is subscribed, because onRevive walks them.
void BulletAttack::Start() {
    BuildPools();
    if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnPlayerRevive.Add(this, &BulletAttack::onRevive);
}

// Clones the template under the spawn point, records its body and leaves the copy inactive until
// Launch takes it. The template must have a rigid body: BuildPools tests that beforehand and then
// uses the returned pointer without a check.
qf::Rigidbody* BulletAttack::Pooled(const qf::TemplateRef& arrow, std::vector<qf::Handle<qf::Rigidbody>>& pool) {
    qf::GameObject* copy = qf::Engine::Current().Instantiate(*arrow.Get(), spawnPoint.Get());
    auto* body = copy->GetComponent<qf::Rigidbody>();
    pool.emplace_back(body);
    copy->SetActive(false);
    return body;
}

// The damage is read once, here: later changes reach only arrows made later.
void BulletAttack::BuildPools() {
    // Each early return through this leaves all three pools empty, and Launch and HitEffect take
    // empty pools as the sign to do nothing more.
    auto missing = [this](const char* what) {
        qf::PlatformLog::Error("Quiverfall: " + gameObject->name + " has no " + what + "; it shoots no arrows");
    };
    if (!spawnPoint) return missing("spawnPoint");
    if (!bullet || !bouncyBullet || !hittedBullet) return missing("arrow, bouncy arrow or hit effect template");
    if (!bullet.Get()->GetComponent<qf::Rigidbody>() || !bouncyBullet.Get()->GetComponent<qf::Rigidbody>())
        return missing("arrow template with a rigid body");
    PlayerPrefManager* prefs = GameManager::Store();
    const float damage = prefs ? prefs->GetAttackDamage() : kDefaultDamage;

    poolBullets.reserve(kPoolSize);
    poolBouncyBullets.reserve(kPoolSize);
    bulletHit.reserve(kPoolSize);
    for (int i = 0; i < kPoolSize; ++i) {
        qf::Rigidbody* arrow = Pooled(bullet, poolBullets);
        // One rotation, read from the first plain arrow, serves both pools in Launch and onRevive.
        if (i == 0) defaultRotation = arrow->transform->GetRotation();
        if (auto* effects = arrow->GetComponent<BulletEffects>()) effects->damageAmount = damage;
        // Hit effects get no parent, so they stay where they are placed while the hero moves on.
        qf::GameObject* hit = qf::Engine::Current().Instantiate(*hittedBullet.Get());
        bulletHit.emplace_back(hit);
        hit->SetActive(false);
    }
    for (int i = 0; i < kPoolSize; ++i) {
        qf::Rigidbody* arrow = Pooled(bouncyBullet, poolBouncyBullets);
        if (auto* bouncy = arrow->GetComponent<BouncyArrow>()) bouncy->damageAmount = damage;
    }
}

void BulletAttack::Fire() {
    BulletAttackType(bulletType);
    // The bow sounds once per arrow, from the launcher's own source; a launcher without one
    // sounds through the shared sound player, once per volley.
    if (attackSound) return;
    if (PlayerSounds* sounds = GameManager::Sounds()) sounds->PlaySound(sounds->attackSound);
}

// The pattern decides only which points shoot. Whether the arrows bounce is settled per arrow in
// Launch by isBouncy, so every pattern works with both kinds.
void BulletAttack::BulletAttackType(BulletType type) {
    switch (type) {
        case BulletType::single:
            SingleArrow();
            break;
        case BulletType::multipleForward:
            MultipleStraightArrow();
            break;
        case BulletType::MultipleLeftRight:
            MultipleLeftRightArrow();
            break;
    }
}

void BulletAttack::SingleArrow() {
    Launch(spawnPoint.Get());
}

void BulletAttack::MultipleStraightArrow() {
    // Each point takes the next arrow of the cycle, so three points use up three arrows of the
    // pool per volley; an empty list shoots none.
    for (const auto& point : directionFrontSlightLeftRight) Launch(point.Get());
}

void BulletAttack::MultipleLeftRightArrow() {
    for (const auto& point : directionLeftRightFront) Launch(point.Get());
}

// The next arrow of the shared cycle leaves from `point` along the point's forward axis, pushed
// once by a force over one physics step. An arrow still in flight is pulled back and relaunched.
void BulletAttack::Launch(qf::Transform* point) {
    if (attackSound) attackSound->Play();
    // Testing the plain pool is enough for both, since BuildPools fills the two to the same size
    // or leaves both empty. For the same reason one counter can index either.
    if (poolBullets.empty() || !point) return;
    bulletCounter += 1;
    // With a pool of 5 the counter runs 3, 4, 0, so the arrow launched longest ago is reused
    // first.
    if (bulletCounter >= static_cast<int>(poolBullets.size())) bulletCounter = 0;
    auto& pool = isBouncy ? poolBouncyBullets : poolBullets;
    temp = pool[static_cast<size_t>(bulletCounter)];
    qf::Rigidbody* arrow = temp.Get();
    if (!arrow) return;
    if (auto* bouncy = arrow->GetComponent<BouncyArrow>()) bouncy->PrepareLaunch();
    qf::Transform* t = arrow->transform;
    // Parented without keeping its world pose, so the local position and rotation set next are
    // relative to the point.
    t->SetParent(point, false);
    t->SetLocalPosition(qf::Vector3(0));
    t->SetLocalRotation(defaultRotation);
    arrow->gameObject->SetActive(true);
    // A reused arrow may still carry speed from its last flight, which would add to the new push.
    arrow->SetVelocity(qf::Vector3(0));
    // A force acts for one step, so the launch speed is force / mass * step: 1000 on a mass of 1
    // with a 0.02 s step gives 20 units per second. Changing the arrow's mass or the physics step
    // changes its speed too.
    arrow->AddForce(t->Forward() * bulletForwardSpeed, qf::ForceMode::Force);
    // Released with its world pose kept, so the arrow flies on its own instead of turning and
    // moving with the hero.
    t->SetParent(nullptr, true);
}

void BulletAttack::HitEffect(const qf::ContactPoint& contact) {
    if (bulletHit.empty()) return;
    // Effects cycle by a counter of their own, apart from the arrows, so one goes on showing until
    // its slot comes round again.
    bulletHitCount += 1;
    if (bulletHitCount >= static_cast<int>(bulletHit.size())) bulletHitCount = 0;
    qf::GameObject* effect = bulletHit[static_cast<size_t>(bulletHitCount)].Get();
    if (!effect) return;
    effect->transform->SetPosition(contact.point);
    if (temp) effect->transform->SetEulerAngles(temp->transform->GetLocalEulerAngles());
    // Switched off and on, so an effect still showing starts again at its new place.
    if (effect->ActiveSelf()) effect->SetActive(false);
    effect->SetActive(true);
}

// Calls back the arrows of both pools, whichever kind is being shot now, so none from before the
// revive flies on. Their velocity is not touched here, because Launch clears it.
void BulletAttack::onRevive() {
    for (auto* pool : {&poolBullets, &poolBouncyBullets})
        for (const auto& handle : *pool) {
            qf::Rigidbody* arrow = handle.Get();
            if (!arrow) continue;
            // Switched off before it is placed: a bouncy arrow's OnDisable moves it to the world
            // origin, which would undo a position set earlier.
            arrow->gameObject->SetActive(false);
            arrow->transform->SetParent(spawnPoint.Get(), false);
            arrow->transform->SetLocalPosition(qf::Vector3(0));
            arrow->transform->SetLocalRotation(defaultRotation);
        }
}

}  // namespace quiverfall
