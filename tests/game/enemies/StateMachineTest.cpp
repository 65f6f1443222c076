// The enemy state machine and animation driver: the enter actions of the shared states, the
// guarded parameters, the direction blend, the freeze-particle routine and the answers to the
// hero's death and revive.
#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyFixture.h"

namespace quiverfall::testing {
namespace {

// The tests change an enemy's state through its state manager, or call its animation component
// directly, and read the result from the animator's flags and triggers, the agent and the
// description. The states themselves are static objects of EnemyStateManager shared by all
// enemies, so the current state is compared by address, and what differs between enemies lives on
// their own components. Enter actions take effect inside ChangeEnemyState, so they are checked
// without running a frame. Time is advanced only for the freeze-particle routine and the direction
// blend.
class StateMachineTest : public EnemyTest {
protected:
    bool Bool(const Enemy& e, const char* name) { return e.animator->GetBool(name); }
    // A trigger is looked up by the hash of its name, where a flag is read by the name itself.
    bool Trigger(const Enemy& e, const char* name) {
        return e.animator->IsTriggerSet(qf::Animator::StringToHash(name));
    }
};

TEST_F(StateMachineTest, StartsIdleWithoutAttacking) {
    Enemy e = MakeEnemy();
    EXPECT_EQ(e.states->CurrentEnemyState, &EnemyStateManager::idleState);
    EXPECT_FALSE(Bool(e, "isAttack"));
    EXPECT_TRUE(e.states->IsChasing);
    EXPECT_TRUE(e.states->CanTakeDamage);
}

// One row holds a requested change and what must follow. Two fields do double duty: running is
// also the expected IsChasing, and hurt covers both the "IsHitted" flag and the "GetHurt" trigger.
struct StateCase {
    const char* name;
    AttackingType attacking;
    EnemyStates change;
    EnemyBaseState* endsIn;
    bool running;  // "isRunning" fired
    float speed;   // the agent's speed afterwards
    bool hurt;     // "IsHitted" set
    float followRange;
};

TEST_F(StateMachineTest, EnterActionsOfTheSharedStates) {
    // A speed of 3.5 and a follow range of 7 mean that nothing touched them; a chase sets the
    // speed to 3 and a hit widens the range to 20. A hit melee enemy passes through the hit state
    // into the chase within one call, so it shows the effects of both. A hit thrower stays in the
    // hit state.
    const StateCase cases[] = {
        {"patrol is ignored", AttackingType::MeleeAttack, EnemyStates::Patrol, &EnemyStateManager::idleState, false,
         3.5f, false, 7},
        {"a thrower does not chase", AttackingType::ThrowingAttack, EnemyStates::Chase, &EnemyStateManager::chaseState,
         false, 3.5f, false, 7},
        {"a melee enemy chases", AttackingType::MeleeAttack, EnemyStates::Chase, &EnemyStateManager::chaseState, true,
         3, false, 7},
        {"a hit melee enemy ends in chase", AttackingType::MeleeAttack, EnemyStates::Hit,
         &EnemyStateManager::chaseState, true, 3, true, 20},
        {"a hit thrower stays hit", AttackingType::ThrowingAttack, EnemyStates::Hit, &EnemyStateManager::hitState,
         false, 3.5f, true, 20},
        {"death does nothing", AttackingType::MeleeAttack, EnemyStates::Death, &EnemyStateManager::deathState, false,
         3.5f, false, 7},
        {"outside the enumeration", AttackingType::MeleeAttack, static_cast<EnemyStates>(42),
         &EnemyStateManager::idleState, false, 3.5f, false, 7},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy e = MakeEnemy(c.attacking);
        e.description->followRange = 7;
        e.animator->SetBool("isAttack", true);  // untouched unless a state sets it
        // A new enemy starts with IsChasing true, so it is cleared first; otherwise the check
        // could not tell whether the chase state set it.
        e.states->IsChasing = false;
        e.states->ChangeEnemyState(c.change);
        EXPECT_EQ(e.states->CurrentEnemyState, c.endsIn);
        EXPECT_EQ(Trigger(e, "isRunning"), c.running);
        EXPECT_FLOAT_EQ(e.agent->GetSpeed(), c.speed);
        EXPECT_EQ(e.states->IsChasing, c.running);
        EXPECT_EQ(Bool(e, "IsHitted"), c.hurt);
        EXPECT_EQ(Trigger(e, "GetHurt"), c.hurt);
        EXPECT_FLOAT_EQ(e.description->followRange, c.followRange);
        EXPECT_TRUE(Bool(e, "isAttack"));
    }
}

TEST_F(StateMachineTest, AttackStateStartsTheAttackAnimation) {
    Enemy e = MakeEnemy(AttackingType::ThrowingAttack);
    e.states->ChangeEnemyState(EnemyStates::Attack);
    EXPECT_EQ(e.states->CurrentEnemyState, &EnemyStateManager::attackState);
    EXPECT_TRUE(Trigger(e, "Attack"));
    EXPECT_TRUE(Bool(e, "isAttack"));
}

TEST_F(StateMachineTest, HerculesAttackCastsTheFreezeParticleOnce) {
    qf::PlatformLog::StartCapture();
    Enemy e = MakeEnemy(AttackingType::ThrowingAttack);
    e.description->enemyName = quiverfall::Enemy::Herculus;
    // The routine plays the particle only while this is armed. It disarms it on starting and arms
    // it again at its end, which keeps a second cast from overlapping the first.
    e.states->canPlayParticle = true;
    e.states->ChangeEnemyState(EnemyStates::Attack);
    EXPECT_TRUE(qf::PlatformLog::Contains("Attack"));
    EXPECT_TRUE(e.particles->freezeSpell->IsPlaying());
    EXPECT_FALSE(e.states->canPlayParticle);
    // By 1.05 s the particle must have stopped, and by 1.15 s the next cast must be possible
    // again.
    Seconds(1.05f);
    EXPECT_FALSE(e.particles->freezeSpell->IsPlaying());
    Seconds(0.1f);
    EXPECT_TRUE(e.states->canPlayParticle);
    qf::PlatformLog::StopCapture();
}

TEST_F(StateMachineTest, ASecondParticleRoutineEndsAtOnce) {
    Enemy e = MakeEnemy();
    e.states->canPlayParticle = true;
    e.states->StartParticleCoroutine();
    // The handle is copied now because the restart below replaces the one held by the state
    // manager.
    qf::RoutineHandle first = e.states->particleCoroutine;
    // Started while the first routine has the particle disarmed, this one finds nothing to do and
    // is over before StartRoutine returns.
    qf::RoutineHandle second = e.states->StartRoutine(e.states->Particle());
    EXPECT_TRUE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    // A restart stops the running routine while it is disarmed: the particle keeps playing.
    e.states->StartParticleCoroutine();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(e.states->particleCoroutine.IsRunning());
    // The stopped routine was the one that would have ended the particle and armed it again, and
    // its replacement ended at once. So even after 2 s, well past a normal cast, neither has
    // happened.
    Seconds(2);
    EXPECT_TRUE(e.particles->freezeSpell->IsPlaying());
    EXPECT_FALSE(e.states->canPlayParticle);
}

TEST_F(StateMachineTest, AttackOnADeadEnemySetsTheFlagButNoTrigger) {
    Enemy e = MakeEnemy();
    // Being dead holds back the "Attack" trigger only; the "isAttack" flag follows the argument
    // either way.
    e.animation->dead = true;
    e.animation->Attack(true);
    EXPECT_TRUE(Bool(e, "isAttack"));
    EXPECT_FALSE(Trigger(e, "Attack"));
    e.animation->dead = false;
    e.animation->Attack(true);
    EXPECT_TRUE(Trigger(e, "Attack"));
}

TEST_F(StateMachineTest, GuardedParametersAreSkippedOnABareController) {
    qf::PlatformLog::StartCapture();
    // This controller has "isAttack" but lacks the "Attack" trigger, so each optional parameter
    // has to be looked up before it is set. The lookup tells upper from lower case.
    Enemy e = MakeEnemy(AttackingType::MeleeAttack, kBareController);
    e.animation->Attack(true);
    e.animation->Hit();
    e.animation->Walk(true);
    EXPECT_TRUE(Bool(e, "isAttack"));
    EXPECT_FALSE(e.animation->IsParameterExists("Attack"));
    EXPECT_TRUE(e.animation->IsParameterExists("isAttack"));
    EXPECT_FALSE(e.animation->IsParameterExists("isattack"));
    // Nothing was set that the controller lacks, so nothing was reported.
    EXPECT_FALSE(qf::PlatformLog::Contains("IsHitted"));
    EXPECT_FALSE(qf::PlatformLog::Contains("GetHurt"));
    qf::PlatformLog::StopCapture();
}

TEST_F(StateMachineTest, TheHerosDeathAndReviveReachEveryEnemy) {
    Enemy a = MakeEnemy();
    Enemy b = MakeEnemy();
    b.animation->dead = true;
    // Raised by hand so that the hero's death has something to clear.
    a.animator->SetBool("isAttack", true);
    hub->OnPlayerDeathInvoke();
    EXPECT_FALSE(Bool(a, "isAttack"));
    hub->OnPlayerReviveInvoke();
    EXPECT_TRUE(Bool(a, "isAttack"));
    EXPECT_TRUE(Trigger(a, "Attack"));
    // The revive reaches the dead enemy too: its flag goes up, but the trigger that would start
    // the animation stays unset.
    EXPECT_TRUE(Bool(b, "isAttack"));
    EXPECT_FALSE(Trigger(b, "Attack"));
}

TEST_F(StateMachineTest, DeathFiresTheAnimationAndTheEnemyDeathEvent) {
    Enemy e = MakeEnemy();
    int deaths = 0;
    // Counting the calls shows that one Death raises the event once, before the call returns.
    hub->OnDeath.Add(e.object->transform, [&] { ++deaths; });
    e.animation->Death();
    EXPECT_TRUE(Trigger(e, "isDeath"));
    EXPECT_EQ(deaths, 1);
}

struct BlendCase {
    const char* name;
    qf::Vector3 destination;
    float forwards;
};

TEST_F(StateMachineTest, ForwardsFollowsTheWayTheAgentSteers) {
    // The value has two levels while moving rather than a gradual blend: 1 for steering ahead, and
    // -1 both at right angles and behind.
    const BlendCase cases[] = {
        {"ahead", {0, 0, 8}, 1},
        {"at right angles", {8, 0, 0}, -1},
        {"behind", {0, 0, -8}, -1},
    };
    Ground();
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy e = MakeEnemy();
        // Without turning, the enemy keeps facing +z; otherwise it would swing round to its
        // destination and every case would end as ahead.
        e.agent->SetAngularSpeed(0);
        // The driver never produces 5 in these cases, so reading 0 afterwards proves that it wrote
        // the value. The same 5 shows further down that a dead enemy's value was not written.
        e.animator->SetFloat("Forwards", 5);
        Frames(1);
        EXPECT_FLOAT_EQ(e.animator->GetFloat("Forwards"), 0) << "standing";
        ASSERT_TRUE(e.agent->SetDestination(c.destination));
        // Gives the agent some frames to get under way before the direction is read.
        Frames(10);
        EXPECT_FLOAT_EQ(e.animator->GetFloat("Forwards"), c.forwards);
        e.animation->dead = true;
        e.animator->SetFloat("Forwards", 5);
        Frames(1);
        EXPECT_FLOAT_EQ(e.animator->GetFloat("Forwards"), 5) << "a dead enemy's blend is left alone";
        engine->DestroyImmediate(e.object);
    }
}

}  // namespace
}  // namespace quiverfall::testing
