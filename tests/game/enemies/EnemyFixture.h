// An enemy built in a few lines on the headless engine: the hub, an animator whose controller
// has (or lacks) the enemy parameters, the animation driver, a description, the state machine,
// a path agent and the health, and the ground to walk on.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/navigation/Navigation.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemiesBase.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/EnemyPetrolling.h"
#include "game/enemies/EnemyStateManager.h"
#include "game/enemies/MeleeEnemiesBase.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/scenes/GameplayTypes.h"
#include "tests/game/GameTest.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {

// Every parameter an enemy controller may use, in one looping idle state (so triggers stay set
// until a test reads them).
inline constexpr const char* kEnemyController = R"({"name": "TestEnemy",
  "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "isAttack", "type": "bool"},
                 {"name": "IsHitted", "type": "bool"}, {"name": "isDeath", "type": "trigger"},
                 {"name": "isWalking", "type": "bool"}, {"name": "isRunning", "type": "trigger"},
                 {"name": "GetHurt", "type": "trigger"}, {"name": "Forwards", "type": "float"}],
  "states": [{"name": "Idle", "length": 1, "loop": true}]})";
// Only what every controller must have.
inline constexpr const char* kBareController = R"({"name": "BareEnemy",
  "parameters": [{"name": "isAttack", "type": "bool"}, {"name": "isDeath", "type": "trigger"},
                 {"name": "isRunning", "type": "trigger"}, {"name": "Forwards", "type": "float"}],
  "states": [{"name": "Idle", "length": 1, "loop": true}]})";

// Gives enemy tests a small world built in code: a hub from the start, then ground, hero and
// enemies as each test asks for them. MakeEnemy assembles the common components inside one build
// and lets the caller add more before it closes, which is how MakeMelee adds its patrol and kind.
// The hero's health and the game manager are kept in fields so tests can reach them after calling
// Hero(). Pointers handed out belong to the engine's objects and must not be used once those are
// destroyed.
class EnemyTest : public GameTest {
protected:
    void SetUp() override {
        // The types are registered and the hub exists before any test body runs, so enemies never
        // start without them.
        RegisterGameplayTypes();
        hub = Make("EventHandler")->AddComponent<EventHandler>();
    }

    struct Enemy {
        qf::GameObject* object = nullptr;
        qf::Animator* animator = nullptr;
        EnemyAnimationController* animation = nullptr;
        EnemyDescription* description = nullptr;
        EnemyStateManager* states = nullptr;
        qf::NavMeshAgent* agent = nullptr;
        EnemyHealthController* health = nullptr;
        EnemyParticles* particles = nullptr;
        qf::Rigidbody* body = nullptr;
    };

    static std::shared_ptr<const qf::AnimatorController> Controller(const char* json) {
        auto result = qf::ParseAnimatorController(json, "test.json");
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. A broken controller is reported with its error and the test goes on.
        EXPECT_TRUE(result.Ok()) << result.error;
        return result.controller;
    }
    qf::ParticleSystem* Effect(qf::Transform* parent, const char* name, float seconds) {
        qf::GameObject* o = Make(name, parent);
        auto* effect = o->AddComponent<qf::ParticleSystem>();
        effect->playOnEnable = false;
        effect->duration = seconds;
        // The effect starts out inactive, and with playOnEnable off, switching the object on does
        // not play it either; it has to be played explicitly.
        o->SetActive(false);
        return effect;
    }

    // Components in the order enemy templates list them; the whole enemy is created at once.
    Enemy MakeEnemy(AttackingType attacking = AttackingType::MeleeAttack, const char* controller = kEnemyController,
                    const std::function<void(Enemy&)>& more = {}) {
        Enemy e;
        engine->BeginBuild();
        e.object = Make("Enemy");
        e.object->tag = "enemy";
        e.object->layer = qf::Layers::Enemy;
        e.object->AddComponent<qf::CapsuleCollider>();
        e.body = e.object->AddComponent<qf::Rigidbody>();
        // Kinematic and without gravity, the body is not pushed about by physics, which leaves
        // movement to the agent.
        e.body->SetKinematic(true);
        e.body->SetUseGravity(false);
        e.body->SetMass(200);
        e.body->SetConstraints(qf::RigidbodyConstraints::FreezeRotation);
        e.animator = e.object->AddComponent<qf::Animator>();
        e.animator->SetController(Controller(controller));
        e.agent = e.object->AddComponent<qf::NavMeshAgent>();
        // The agent moves the enemy but does not turn it, so its facing is left to other code.
        e.agent->SetUpdateRotation(false);
        e.animation = e.object->AddComponent<EnemyAnimationController>();
        e.animation->anim = e.animator;
        e.description = e.object->AddComponent<EnemyDescription>();
        e.description->attackingType = attacking;
        e.states = e.object->AddComponent<EnemyStateManager>();
        e.particles = e.object->AddComponent<EnemyParticles>();
        e.particles->freezeSpell = Effect(e.object->transform, "Freeze", 5);
        e.particles->hurt = Effect(e.object->transform, "Hurt", 0.3f);
        e.particles->death = Effect(e.object->transform, "Death", 3);
        e.health = e.object->AddComponent<EnemyHealthController>();
        e.health->enemyParticles = e.particles;
        e.health->rb = e.body;
        e.health->totalHealth = 40;
        // Runs after the defaults and before the build ends, so a caller can override them, such
        // as the health of 40, and its extra components are created together with the rest.
        if (more) more(e);
        engine->EndBuild();
        return e;
    }
    // A floor to walk on, baked.
    void Ground() {
        qf::GameObject* g = Make("Ground");
        g->transform->SetPosition({0, -0.5f, 0});
        // One unit thick and centred at -0.5, the box has its top at height 0 and reaches from -20
        // to 20 along x and z. Positions and waypoints have to stay within that.
        g->AddComponentWith<qf::BoxCollider>([](qf::BoxCollider& b) { b.SetSize({40, 1, 40}); });
        g->AddComponent<qf::NavMeshWalkable>();
        // The bake comes last because it needs the walkable box in place. A failed ASSERT leaves
        // only this function, not the test that called it.
        ASSERT_TRUE(qf::NavMesh::Bake());
    }
    // The game manager with its hero (and the hero's health), as the enemies look them up.
    qf::GameObject* Hero(qf::Vector3 at) {
        qf::GameObject* hero = Make("Player");
        hero->tag = "Player";
        hero->transform->SetPosition(at);
        // A second call makes another hero and manager and points both fields at the new ones; the
        // earlier objects are not destroyed.
        heroHealth = hero->AddComponent<PlayerHealthEffects>();
        gameManager = Make("GameManager")->AddComponent<GameManager>();
        gameManager->player = hero;
        return hero;
    }

    struct Melee {
        Enemy enemy;
        // Held as the shared base, so tests of different kinds can use the same struct.
        MeleeEnemiesBase* kind = nullptr;
        EnemyPetrolling* patrol = nullptr;
    };
    // A melee enemy of kind K with the given ranges, its patrol component and route.
    template <class K>
    Melee MakeMelee(qf::Vector3 at, float attackRange, float followRange, std::vector<qf::Transform*> route = {}) {
        Melee m;
        // The callback runs while MakeEnemy is still working, before its result is assigned to
        // m.enemy, so it must use e for the enemy's parts. The kind and patrol can be stored in m
        // straight away.
        m.enemy = MakeEnemy(AttackingType::MeleeAttack, kEnemyController, [&](Enemy& e) {
            e.object->transform->SetPosition(at);
            m.patrol = e.object->AddComponent<EnemyPetrolling>();
            m.patrol->enemyAnim = e.animation;
            for (qf::Transform* point : route) m.patrol->patrollingPoints.emplace_back(point);
            m.kind = e.object->AddComponent<K>();
            m.kind->attackRange = attackRange;
            m.kind->followRange = followRange;
            // The same total as the health component's, so a test sees 40 whichever of the two is
            // used.
            m.kind->totalHealth = 40;
            m.kind->agent = e.agent;
            m.kind->enemyAnimationController = e.animation;
            m.kind->enemyHealthController = e.health;
            m.kind->enemyPetrolling = m.patrol;
        });
        return m;
    }
    qf::Transform* Point(qf::Vector3 at) {
        qf::GameObject* p = Make("Point");
        p->transform->SetPosition(at);
        return p->transform;
    }
    // Both stay null until Hero() is called.
    PlayerHealthEffects* heroHealth = nullptr;
    GameManager* gameManager = nullptr;

    EventHandler* hub = nullptr;
};

}  // namespace quiverfall::testing
