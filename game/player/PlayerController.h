// Moves and turns the hero: runs along the stick while it is held, stands and turns to the
// target the target finder reports when it is released (which starts the attack animation),
// walks by itself to a point for the level start and the door kick, and stops while dead.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace qf {
class AudioSource;
class CharacterController;
class Rigidbody;
}  // namespace qf

namespace quiverfall {

class GameManager;
class IdentifyEnemy;
class BulletAttack;
class PlayerAnimationController;

class PlayerController : public qf::Component {
    QF_COMPONENT(PlayerController)
public:
    static void Reflect(qf::TypeBuilder<PlayerController>& t);

    enum class PlayerMovement { Static = 0, Dynamic = 1 };  // joystick control, automatic walk
    enum class CharacterStates { Idle = 0, Walking = 1, Running = 2 };
    using DeActiveEnemyIndicator = qf::Event<>;

    // Enemy health components add the operation that hides their target marker while they are
    // enabled; the hero calls them all in every frame in which it moves.
    static inline DeActiveEnemyIndicator deactivateIndicators;

    // ---- set on the hero's object ----
    qf::Handle<qf::CharacterController> _characterController;  // taken from the hero when created
    qf::Handle<qf::AudioSource> footStepSounds;
    qf::Handle<IdentifyEnemy> nearestEnemyFind;
    qf::Handle<BulletAttack> bulletManager;
    float zMax_indicator = 2.5f;  // farthest local forward offset of the direction dot
    qf::Handle<qf::Transform> dotIndicator;
    qf::Handle<qf::Transform> enemy;  // the current target, set by the idle look
    qf::Handle<qf::Rigidbody> _rb;
    float _speed = 5;        // automatic-walk speed, units per second
    float _turnSpeed = 360;  // degrees per second
    float playerTurnSpeed = 360;
    float rotateAttack = 2;  // multiplier of _turnSpeed while turning to an enemy
    qf::Handle<PlayerAnimationController> animationController;
    qf::Vector3 _input{0};        // raw stick value as (x, y, 0)
    qf::Vector3 _newMovement{0};  // world movement of the current physics step, units per second
    float MovementSpeed = 8;      // joystick running speed, units per second
    float RotationSpeed = 20;     // smoothing rate of the facing while running
    qf::Quaternion rotateLookTowardEnemy = qf::math::Identity();
    qf::Quaternion rotateOnInput = qf::math::Identity();
    qf::Handle<GameManager> gm;
    qf::Handle<qf::Transform> playerFeetPosition;
    qf::Handle<qf::GameObject> cloudParticle;  // dust shown while the hero moves
    bool delayStarter = true;                  // while set, the standing hero neither turns nor attacks
    bool isDead = false;
    PlayerMovement playerMovement = PlayerMovement::Static;
    CharacterStates CharacterState = CharacterStates::Idle;
    static constexpr float _idleThreshold = 0.1f;
    static constexpr float _runThreshold = 0.6f;
    float Gravity = -9.81f;  // the physics gravity setting is used instead
    bool enemyVisible = false;
    qf::Handle<qf::Transform> targetPos;  // destination of the automatic walk
    float stoppingDistance = 0.5f;

    // ---- operations ----
    virtual void HandleStates();
    // The stick's value; the HUD joystick's value-changed notification is bound to it.
    virtual void SetRawInput(qf::Vector2 value);
    virtual void RotateModel();
    // Starts the automatic walk to `targetObj`; an absent target is ignored.
    void SetMoveToTarget(qf::Transform* targetObj);
    // The stick is (nearly) released or the hero stands: the attack may fire.
    bool IsIdle() const;
    void PlayFootStep();
    void DeactiveIndicator();
    // The stick turned by 45 degrees about the vertical in the isometric view.
    qf::Vector3 InputChanges() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void DelayStarter() { delayStarter = false; }
    void OnPlayerDead() { isDead = true; }
    void OnRevive() { isDead = false; }
    void MoveToTarget(float dt);
    void MovementLook();
    void IdleLook();
    void ShowDust(bool moving);
    void ShowDot(bool shown);

    qf::Handle<qf::Transform> _transform, _dotIndicatorTransform;
    qf::Quaternion _tmpRotation = qf::math::Identity();
};

}  // namespace quiverfall
