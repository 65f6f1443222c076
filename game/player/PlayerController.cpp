// The hero's movement and facing, every physics step and every frame.
#include "game/player/PlayerController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/player/BulletAttack.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerSounds.h"
#include "game/player/WallDetection.h"

namespace quiverfall {

// Runs the hero in two modes held in playerMovement. Under stick control FixedUpdate turns the
// stored input into _newMovement and moves the hero, while Update derives the state from that
// movement and picks the running or the standing look. During an automatic walk FixedUpdate hands
// over to MoveToTarget, which moves, turns and animates by itself, and Update stands aside until
// the walk ends. The death and revive events set and clear isDead, which halts both loops. Start
// must have run before the dust, the footsteps and the direction dot can follow the hero, because
// it fills gm and _dotIndicatorTransform.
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

namespace {

// The sound player's footstep loop, which plays whenever its object is active; may be absent.
qf::GameObject* FootstepSource(GameManager* gm) {
    if (!gm) return nullptr;
    PlayerSounds* sounds = gm->playerSounds.Get();
    qf::AudioSource* source = sounds ? sounds->footStepSource.Get() : nullptr;
    return source ? source->gameObject : nullptr;
}

// Drops the height, so the automatic walk measures distance and direction on the ground plane. A
// target 3 units higher but 0.3 away on the ground counts as 0.3 away, which is within the default
// stopping distance of 0.5.
qf::Vector3 Horizontal(qf::Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

void PlayerController::Awake() {
    _characterController = GetComponent<qf::CharacterController>();
    // References set on the object win; the hero's own components fill in just the missing ones.
    if (!animationController) animationController = GetComponent<PlayerAnimationController>();
    if (!nearestEnemyFind) nearestEnemyFind = GetComponent<IdentifyEnemy>();
}

void PlayerController::Start() {
    _transform = transform;
    _dotIndicatorTransform = dotIndicator;
    gm = GameManager::Current();
    // Seeds the target facing with the starting rotation. IdleLook falls back on this value when a
    // target stands exactly on the hero and gives no direction to look in.
    rotateLookTowardEnemy = transform->GetRotation();
    rotateOnInput = rotateLookTowardEnemy;
    if (EventHandler* hub = EventHandler::Instance.Get()) {
        hub->OnPlayerDeath.Add(this, &PlayerController::OnPlayerDead);
        hub->OnPlayerRevive.Add(this, &PlayerController::OnRevive);
    }
    // For the first two seconds the standing hero neither turns to enemies nor attacks.
    Invoke("DelayStarter", 2, [this] { DelayStarter(); });
}

void PlayerController::SetRawInput(qf::Vector2 value) {
    _input = {value.x, value.y, 0};
}

void PlayerController::SetMoveToTarget(qf::Transform* targetObj) {
    // Leaving early keeps a running walk and its destination untouched. A valid target given
    // during a walk simply replaces the destination.
    if (!targetObj) return;
    targetPos = targetObj;
    playerMovement = PlayerMovement::Dynamic;
}

bool PlayerController::IsIdle() const {
    // Either condition is enough. When the stick is released, _input is 0 at once while
    // CharacterState still says Running until the next physics step and frame; the input test lets
    // the volley check in PlayerBehaviour see the stop without that delay.
    return glm::length(_input) <= 0.1f || CharacterState == CharacterStates::Idle;
}

void PlayerController::PlayFootStep() {
    if (footStepSounds) footStepSounds->Play();
    qf::Haptics::Play(qf::HapticPulse::Light);
}

void PlayerController::DeactiveIndicator() {
    if (deactivateIndicators.ListenerCount() > 0) deactivateIndicators.Invoke();
}

qf::Vector3 PlayerController::InputChanges() const {
    GameManager* manager = gm.Get();
    if (!manager || !manager->isIsoView) return _input;
    return qf::math::Euler({0, 45, 0}) * _input;
}

// ---- every physics step ----

void PlayerController::FixedUpdate() {
    if (isDead) return;
    const float dt = qf::Time::FixedDeltaTime();
    if (playerMovement == PlayerMovement::Dynamic) {
        MoveToTarget(dt);
        return;
    }
    // The stick's x and y are the world's x and z; any deflection runs at full speed.
    _newMovement = qf::math::Normalized(qf::Vector3(_input.x, 0, _input.y)) * MovementSpeed;
    // CharacterState is the value the last Update chose. _newMovement is therefore computed above
    // even while Idle: HandleStates needs it to leave Idle, and the hero starts moving in a
    // physics step after that. Skipping the computation while Idle would leave the hero standing
    // for good.
    if (CharacterState != CharacterStates::Idle) {
        // A constant downward speed keeps the hero on the ground; it is not a falling body.
        qf::Vector3 fall{0, qf::Physics::GetGravity().y * dt, 0};
        // The fall is a distance per step, not a growing speed: with gravity -9.81 and a 0.02 s
        // step it is about -0.196 units each time, a steady 9.81 units per second.
        if (_characterController) _characterController->Move(_newMovement * dt + fall);
        ShowDust(true);
        // The dot shows how far the stick is pushed although the speed does not depend on it: with
        // the default 2.5, half deflection puts it 1.25 ahead, and a raw (1, 1) of length 1.41 is
        // clamped to 2.5.
        if (_dotIndicatorTransform)
            _dotIndicatorTransform->SetLocalPosition({0, 0, zMax_indicator * qf::math::Clamp01(glm::length(_input))});
    } else {
        ShowDust(false);
    }
}

void PlayerController::MoveToTarget(float dt) {
    qf::Transform* target = targetPos.Get();
    if (!target) {
        playerMovement = PlayerMovement::Static;  // the destination went away with its level
        return;
    }
    qf::Vector3 d = Horizontal(target->GetPosition() - transform->GetPosition());
    // Arrival is tested before the direction is used, so with a positive stopping distance neither
    // Normalized nor LookRotation gets a zero vector. At speed 5 and a 0.02 s step the hero
    // advances 0.1 units, too little to jump across the 0.5 radius.
    if (glm::length(d) < stoppingDistance) {
        if (animationController) animationController->IdleAnimationPlay();
        ShowDust(false);
        playerMovement = PlayerMovement::Static;
        return;
    }
    qf::Vector3 fall{0, qf::Physics::GetGravity().y * dt, 0};
    if (_characterController) _characterController->Move(qf::math::Normalized(d) * _speed * dt + fall);
    ShowDust(true);
    // The hero walks straight at the target while still turning: 360 degrees per second is 7.2 per
    // 0.02 s step, so a half turn takes 25 steps.
    transform->SetRotation(
        qf::math::RotateTowards(transform->GetRotation(), qf::math::LookRotation(d), _turnSpeed * dt));
    ShowDot(true);
    DeactiveIndicator();
    // Update returns early during the walk, so the running animation has to be requested here.
    if (animationController) animationController->RunningAnimationPlay();
}

void PlayerController::ShowDust(bool moving) {
    qf::GameObject* steps = FootstepSource(gm.Get());
    // Called on each moving or standing step; comparing first limits SetActive to real changes of
    // state.
    if (steps && steps->ActiveSelf() != moving) steps->SetActive(moving);
    if (cloudParticle && cloudParticle->ActiveSelf() != moving) cloudParticle->SetActive(moving);
}

void PlayerController::ShowDot(bool shown) {
    if (_dotIndicatorTransform && _dotIndicatorTransform->gameObject->ActiveSelf() != shown)
        _dotIndicatorTransform->gameObject->SetActive(shown);
}

// ---- every frame ----

void PlayerController::Update() {
    // HandleStates has to come first, because the look below is chosen by the state it sets in the
    // same frame.
    if (isDead || playerMovement == PlayerMovement::Dynamic) return;
    HandleStates();
    if (CharacterState != CharacterStates::Idle)
        MovementLook();
    else if (!delayStarter)
        IdleLook();
}

void PlayerController::HandleStates() {
    // The share of full speed in use; a MovementSpeed of 0 gives 0, hence Idle, instead of a
    // division by zero. With the default 8, a deflected stick gives 8 / 8 = 1, above 0.6, so
    // Running; a released one gives 0, below 0.1, so Idle.
    const float r = MovementSpeed > 0 ? glm::length(_newMovement) / MovementSpeed : 0;
    if (r < _idleThreshold) {
        CharacterState = CharacterStates::Idle;
        if (animationController) animationController->IdleAnimationPlay();
        return;
    }
    CharacterState = r > _runThreshold ? CharacterStates::Running : CharacterStates::Walking;
    if (animationController) animationController->RunningAnimationPlay();
}

void PlayerController::RotateModel() {
    if (_newMovement == qf::Vector3(0)) return;
    _tmpRotation = qf::math::LookRotation(_newMovement);
    // Clamped, so a long frame lands on the stick's direction instead of overshooting it.
    const float factor = std::min(qf::Time::DeltaTime() * RotationSpeed, 1.0f);
    // At 60 frames per second and a rate of 20 the factor is 0.33, so a third of the remaining
    // angle goes each frame; from 0.05 s per frame on, the turn completes at once.
    transform->SetRotation(qf::math::Slerp(transform->GetRotation(), _tmpRotation, factor));
}

void PlayerController::MovementLook() {
    RotateModel();
    ShowDot(true);
    DeactiveIndicator();
    if (animationController) animationController->RunningAnimationPlay();
}

void PlayerController::IdleLook() {
    ShowDot(false);
    IdentifyEnemy* finder = nearestEnemyFind.Get();
    enemyVisible = finder && finder->TargetVisibleByCamera();
    enemy = finder ? finder->NearestEnemy() : nullptr;
    // A nearest enemy outside the camera's view is treated like none: the hero keeps its facing
    // and stays idle.
    if (!enemy || !enemyVisible) {
        if (animationController) animationController->IdleAnimationPlay();
        return;
    }
    qf::Vector3 toEnemy = enemy->GetPosition() - transform->GetPosition();
    if (toEnemy != qf::Vector3(0)) rotateLookTowardEnemy = qf::math::LookRotation(toEnemy);
    const float maxDegrees = _turnSpeed * qf::Time::DeltaTime() * rotateAttack;
    // With the defaults the limit is 360 * 2 = 720 degrees per second, or 12 per frame at 60
    // frames per second. The attack below is requested in the same frame and does not wait for the
    // turn to finish.
    transform->SetRotation(qf::math::RotateTowards(transform->GetRotation(), rotateLookTowardEnemy, maxDegrees));
    // Facing a wall the hero keeps turning but does not start shooting into it.
    if (!WallDetection::hitWall && animationController) animationController->AttackingAnimationPlay();
}

}  // namespace quiverfall
