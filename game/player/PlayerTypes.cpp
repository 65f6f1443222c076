// The fields and methods of the hero's components, by the names the scene and templates use,
// and the rules a hero template must meet.
#include "game/player/PlayerTypes.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "game/player/AbilityTypes.h"
#include "game/player/ArrowState.h"
#include "game/player/BouncyArrow.h"
#include "game/player/BulletAttack.h"
#include "game/player/BulletEffects.h"
#include "game/player/CameraFollow.h"
#include "game/player/DampingController.h"
#include "game/player/FootstepsSounds.h"
#include "game/player/HealthTypes.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/player/PlayerSounds.h"
#include "game/player/SimpleCameraFollow.h"
#include "game/player/WallDetection.h"
#include "game/player/zoom.h"

namespace quiverfall {

namespace {

// The problem a check reports when a reference is missing; empty when it is there.
template <class H>
std::string Needs(const H& handle, const char* what) {
    return handle ? std::string() : std::string("needs ") + what;
}

}  // namespace

void PlayerController::Reflect(qf::TypeBuilder<PlayerController>& t) {
    t.Field("footStepSounds", &PlayerController::footStepSounds)
        .Field("nearestEnemyFind", &PlayerController::nearestEnemyFind)
        .Field("bulletManager", &PlayerController::bulletManager)
        .Field("zMax_indicator", &PlayerController::zMax_indicator)
        .Field("dotIndicator", &PlayerController::dotIndicator)
        .Field("_rb", &PlayerController::_rb)
        .Field("_speed", &PlayerController::_speed)
        .Field("_turnSpeed", &PlayerController::_turnSpeed)
        .Field("playerTurnSpeed", &PlayerController::playerTurnSpeed)
        .Field("rotateAttack", &PlayerController::rotateAttack)
        .Field("animationController", &PlayerController::animationController)
        .Field("MovementSpeed", &PlayerController::MovementSpeed)
        .Field("RotationSpeed", &PlayerController::RotationSpeed)
        .Field("playerFeetPosition", &PlayerController::playerFeetPosition)
        .Field("cloudParticle", &PlayerController::cloudParticle)
        .Field("stoppingDistance", &PlayerController::stoppingDistance)
        .Method("SetRawInput", &PlayerController::SetRawInput)
        .Method("PlayFootStep", &PlayerController::PlayFootStep)
        .Method("DeactiveIndicator", &PlayerController::DeactiveIndicator);
}

void PlayerAnimationController::Reflect(qf::TypeBuilder<PlayerAnimationController>& t) {
    t.Field("anim", &PlayerAnimationController::anim)
        .Method("PlayKick", &PlayerAnimationController::PlayKick)
        .Method("AttackSpeedIncrease", &PlayerAnimationController::AttackSpeedIncrease)
        .Method("InvokeAttackTrue", &PlayerAnimationController::InvokeAttackTrue);
}

void WallDetection::Reflect(qf::TypeBuilder<WallDetection>& t) {
    t.Field("maxDistance", &WallDetection::maxDistance).Field("wallLayer", &WallDetection::wallLayer);
}

void FootstepsSounds::Reflect(qf::TypeBuilder<FootstepsSounds>& t) {
    t.Field("footstepSounds", &FootstepsSounds::footstepSounds)
        .Field("interval", &FootstepsSounds::interval)
        .Method("PlayFootstepSound", &FootstepsSounds::PlayFootstepSound);
}

void PlayerSounds::Reflect(qf::TypeBuilder<PlayerSounds>& t) {
    t.Field("effectsSource", &PlayerSounds::effectsSource)
        .Field("footStepSource", &PlayerSounds::footStepSource)
        .Field("footSteps", &PlayerSounds::footSteps)
        .Field("HitSound", &PlayerSounds::HitSound)
        .Field("DeathSound", &PlayerSounds::DeathSound)
        .Field("attackSound", &PlayerSounds::attackSound)
        .Field("powerUpStop", &PlayerSounds::powerUpStop)
        .Field("coinsCollected", &PlayerSounds::coinsCollected)
        .Field("foundAngle", &PlayerSounds::foundAngle)
        .Field("victory", &PlayerSounds::victory)
        .Field("uiClickSound", &PlayerSounds::uiClickSound)
        .Field("pannelOpenSwish", &PlayerSounds::pannelOpenSwish)
        .Field("allMusicAudioSource", &PlayerSounds::allMusicAudioSource)
        .Field("allEffects", &PlayerSounds::allEffects)
        .Method("PlayClickSound", &PlayerSounds::PlayClickSound)
        .Method("MusicToggle", &PlayerSounds::MusicToggle)
        .Method("EffectsToggle", &PlayerSounds::EffectsToggle);
}

void IdentifyEnemy::Reflect(qf::TypeBuilder<IdentifyEnemy>& t) {
    t.Field("attackRange", &IdentifyEnemy::attackRange)
        .Field("enemyLayer", &IdentifyEnemy::enemyLayer)
        .Field("obstacleLayer", &IdentifyEnemy::obstacleLayer)
        .Field("eye", &IdentifyEnemy::eye)
        .Method("FindNearestEnemies", &IdentifyEnemy::FindNearestEnemies)
        .Check("eye", [](const IdentifyEnemy& e) { return Needs(e.eye, "an eye, the origin of the line of sight"); })
        .Check("attackRange", [](const IdentifyEnemy& e) {
            return e.attackRange > 0 ? std::string() : std::string("needs an attack range above 0");
        });
}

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

void BulletEffects::Reflect(qf::TypeBuilder<BulletEffects>& t) {
    t.Field("rb", &BulletEffects::rb)
        .Field("hittedBullet", &BulletEffects::hittedBullet)
        .Field("angle", &BulletEffects::angle);
}

void BouncyArrow::Reflect(qf::TypeBuilder<BouncyArrow>& t) {
    t.Field("rb", &BouncyArrow::rb)
        .Field("spark", &BouncyArrow::spark)
        .Field("numberOfBounce", &BouncyArrow::numberOfBounce)
        .Method("DisableManually", &BouncyArrow::DisableManually);
}

void ArrowState::Reflect(qf::TypeBuilder<ArrowState>& t) {
    t.Field("bulletType", &ArrowState::bulletType).Method("BulletAttack", &ArrowState::BulletAttack);
}

void CameraFollow::Reflect(qf::TypeBuilder<CameraFollow>& t) {
    t.Field("target", &CameraFollow::target)
        .Field("offsetPosition", &CameraFollow::offsetPosition)
        .Field("offsetRotation", &CameraFollow::offsetRotation)
        .Field("smoothSpeed", &CameraFollow::smoothSpeed);
}

void SimpleCameraFollow::Reflect(qf::TypeBuilder<SimpleCameraFollow>& t) {
    t.Field("target", &SimpleCameraFollow::target)
        .Field("distance", &SimpleCameraFollow::distance)
        .Field("height", &SimpleCameraFollow::height)
        .Field("fieldOfView", &SimpleCameraFollow::fieldOfView)
        .Field("constraintCamX", &SimpleCameraFollow::constraintCamX)
        .Field("constraintCamZ", &SimpleCameraFollow::constraintCamZ)
        .Field("baseAspectRatio", &SimpleCameraFollow::baseAspectRatio)
        .Field("baseScale", &SimpleCameraFollow::baseScale)
        .Field("projectionAdjuster", &SimpleCameraFollow::projectionAdjuster)
        .Method("AdjustCameraForResolution", &SimpleCameraFollow::AdjustCameraForResolution)
        .Method("UpdateDisatnce", &SimpleCameraFollow::UpdateDisatnce)
        .Method("UpdateHeight", &SimpleCameraFollow::UpdateHeight)
        .Method("UpdateRotation", &SimpleCameraFollow::UpdateRotation)
        .Method("UpdateFOV", &SimpleCameraFollow::UpdateFOV)
        .Check("baseAspectRatio", [](const SimpleCameraFollow& f) {
            return f.baseAspectRatio > 0 ? std::string() : std::string("needs a reference shape above 0");
        });
}

void DampingController::Reflect(qf::TypeBuilder<DampingController>& t) {
    t.Field("virtualCamera", &DampingController::virtualCamera)
        .Field("X", &DampingController::X)
        .Field("Y", &DampingController::Y)
        .Field("Z", &DampingController::Z)
        .Field("Xvalue", &DampingController::Xvalue)
        .Field("Yvalue", &DampingController::Yvalue)
        .Field("Zvalue", &DampingController::Zvalue);
}

void zoom::Reflect(qf::TypeBuilder<zoom>& t) {
    t.Field("vcam", &zoom::vcam)
        .Field("myslider", &zoom::myslider)
        .Field("Xtext", &zoom::Xtext)
        .Field("Ytext", &zoom::Ytext)
        .Method("incre", &zoom::incre)
        .Method("decre", &zoom::decre);
}

void RegisterPlayerTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<PlayerController>();
    ComponentTypes::Register<PlayerAnimationController>();
    ComponentTypes::Register<WallDetection>();
    ComponentTypes::Register<FootstepsSounds>();
    ComponentTypes::Register<PlayerSounds>();
    RegisterAbilityTypes();
    ComponentTypes::Register<IdentifyEnemy>();
    RegisterHealthTypes();
    ComponentTypes::Register<BulletAttack>();
    ComponentTypes::Register<BulletEffects>();
    ComponentTypes::Register<BouncyArrow>();
    ComponentTypes::Register<ArrowState>();
    ComponentTypes::Register<CameraFollow>();
    ComponentTypes::Register<SimpleCameraFollow>();
    ComponentTypes::Register<DampingController>();
    ComponentTypes::Register<zoom>();
    qf::StateHooks::Register<PlayerBehaviour>("PlayerBehaviour");
    // The layer the arrow templates fly on; the gameplay scene keeps it off the hero's.
    qf::Layers::Define("Arrow");
}

}  // namespace quiverfall
