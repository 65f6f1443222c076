// The game's own hero (its template, animator and arrows) on a fixture yard: a floor, walls and
// enemies made in a few lines, stepped headless. Enemies are fixtures: a collider on the enemy
// layer with the health, the animation driver and a melee or ranged base carrying the on-screen
// flag the target finder reads.
#pragma once

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Ui.h"
#include "game/core/EventHandler.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/MeleeEnemiesBase.h"
#include "game/player/BulletAttack.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAbilities.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/WallDetection.h"
#include "game/scenes/GameplayHero.h"
#include "game/scenes/GameplayTypes.h"
#include "tests/game/FixtureThrower.h"
#include "tests/game/GameTest.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {

// A melee kind that stands still: only its visibility flag matters to the target finder.
// The ranged kind is the shared TestThrower.
class FixtureMelee : public MeleeEnemiesBase {
    QF_COMPONENT(FixtureMelee)
public:
    void Alert() override {}
    void Patrol() override {}
    void Attack() override {}
    void Death() override {}
    qf::Routine AiCycle() override { co_return; }
    void InitEnemy() override {}
};

class HeroTest : public GameTest {
protected:
    void SetUp() override {
        qf::RegisterPhysicsTypes();
        qf::RegisterAnimationTypes();
        qf::RegisterRenderTypes();
        qf::RegisterParticleTypes();
        qf::RegisterAudioTypes();
        qf::RegisterUiTypes();
        qf::RegisterCameraTypes();
        RegisterGameplayTypes();
        qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
        qf::AudioSystem::Install(*engine);
        Make("EventHandler")->AddComponent<EventHandler>();
        qf::GameObject* floor = Make("Floor");
        floor->tag = "Floor";
        floor->transform->SetPosition({0, -0.5f, 0});
        floor->AddComponent<qf::BoxCollider>()->SetSize({80, 1, 80});
    }

    // The hero at `at`, facing +z; it has not run its first frame yet.
    qf::GameObject* Hero(qf::Vector3 at = {0, 0, 0}) {
        hero = BuildHero(*engine, nullptr).object;
        hero->transform->SetPosition(at);
        return hero;
    }
    // A solid block tagged "Wall" (on the default layer, which blocks the line of sight).
    qf::GameObject* Wall(qf::Vector3 centre, qf::Vector3 size) {
        qf::GameObject* wall = Make("Wall");
        wall->tag = "Wall";
        wall->transform->SetPosition(centre);
        wall->AddComponent<qf::BoxCollider>()->SetSize(size);
        return wall;
    }
    // A live melee enemy standing at `at`; `onScreen` is its visibility flag.
    qf::GameObject* Enemy(qf::Vector3 at, bool onScreen = true, const std::string& name = "Enemy") {
        qf::GameObject* enemy = Make(name);
        enemy->tag = "enemy";
        enemy->layer = qf::Layers::Enemy;
        enemy->transform->SetPosition(at);
        auto* body = enemy->AddComponent<qf::CapsuleCollider>();
        body->SetCenter({0, 0.8f, 0});
        body->SetRadius(0.45f);
        body->SetHeight(1.6f);
        auto* rb = enemy->AddComponent<qf::Rigidbody>();
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
        enemy->AddComponent<EnemyHealthController>()->totalHealth = 40;
        enemy->AddComponent<EnemyAnimationController>();
        enemy->AddComponent<FixtureMelee>()->isVisibleForCamera = onScreen;
        return enemy;
    }

    PlayerController& Controller() { return *hero->GetComponent<PlayerController>(); }
    IdentifyEnemy& Finder() { return *hero->GetComponent<IdentifyEnemy>(); }
    BulletAttack& Launcher() { return *hero->GetComponent<BulletAttack>(); }
    qf::Animator& Anim() { return *hero->GetComponent<qf::Animator>(); }
    EventHandler& Hub() { return *EventHandler::Instance; }

    // Arrows of a pool now in flight.
    static int Flying(const std::vector<qf::Handle<qf::Rigidbody>>& pool) {
        int n = 0;
        for (const auto& arrow : pool)
            if (arrow && arrow->gameObject->ActiveSelf()) ++n;
        return n;
    }
    // Seconds of game time at 60 frames a second.
    void Run(float seconds) { engine->StepSeconds(seconds); }

    qf::GameObject* hero = nullptr;
};

}  // namespace quiverfall::testing
