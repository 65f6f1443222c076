// Volleys on the attack animation's clock, the patterns, bouncy and freezing arrows, the revive.
#include <cstdio>

#include "game/core/GameManager.h"
#include "game/player/BouncyArrow.h"
#include "game/player/BulletEffects.h"
#include "game/player/PlayerBehaviour.h"
#include "tests/game/player/HeroHarness.h"

namespace quiverfall::testing {
namespace {

// Counts launches by the launcher's shared cycle, which moves on by one per arrow.
class LaunchCounter {
public:
    // Begins at the launcher's present count, so arrows launched earlier are left out.
    explicit LaunchCounter(BulletAttack& launcher) : launcher(launcher), last(launcher.bulletCounter) {}
    int Update() {
        const int now = launcher.bulletCounter;
        // Adding the pool size keeps the difference positive when the cycle wraps: from two before
        // the end to 1 gives 3. Update has to be called before a whole cycle has passed, since a
        // full round would read as 0; the tests call it every frame.
        const int moved = (now - last + BulletAttack::kPoolSize) % BulletAttack::kPoolSize;
        last = now;
        total += moved;
        return moved;
    }
    int total = 0;

private:
    BulletAttack& launcher;
    int last;
};

class VolleyTest : public HeroTest {
protected:
    // The hero standing, facing a sturdy enemy straight ahead, its attack state just entered.
    void StandAndAim(float attackSpeed = 1) {
        Hero();
        target = Enemy({0, 0, 12});
        // Enough health to outlast the volleys of a test; tests that care about damage lower it
        // afterwards.
        target->GetComponent<EnemyHealthController>()->totalHealth = 1e9f;
        hero->GetComponent<PlayerAnimationController>()->AttackSpeedIncrease(attackSpeed);
        engine->StepUntil([&] { return Anim().IsInState("Attack"); }, 4);
        ASSERT_TRUE(Anim().IsInState("Attack"));
    }
    // The normalised times of the attack state at which volleys left, over `seconds`.
    std::vector<float> VolleyTimes(float seconds) {
        std::vector<float> times;
        LaunchCounter launches(Launcher());
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            // Stepping one frame at a time records the animation time in the frame of the launch,
            // so a reading is late by at most a frame. A fan of several arrows adds one entry,
            // because only the fact that the count moved matters.
            engine->StepFrames(1);
            if (launches.Update() > 0) times.push_back(Anim().NormalizedTime());
        }
        return times;
    }
    GameManager& Manager() {
        auto* gm = Make("GameManager")->AddComponent<GameManager>();
        gm->player = hero;
        return *gm;
    }

    qf::GameObject* target = nullptr;
};

TEST_F(VolleyTest, TheFirstVolleyLeavesAt70PercentOfTheFirstLoopThenOncePerLoop) {
    StandAndAim();
    std::vector<float> times = VolleyTimes(3);
    ASSERT_GE(times.size(), 4u);
    // About 0.024 of a loop. The fourth volley is due at 3.7 loops, which is 2.59 s, inside the 3
    // s watched.
    const float frame = (1.0f / 60) / 0.7f;  // one frame of the 0.7 s clip
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(times[i], 0.7f + static_cast<float>(i), frame) << i;
}

TEST_F(VolleyTest, NoVolleyWhileMovingOrDead) {
    StandAndAim();
    LaunchCounter launches(Launcher());
    Controller().SetRawInput({0, 1});
    // Ninety frames are more than two loops, so volleys would be due if moving did not hold them
    // back.
    for (int i = 0; i < 90; ++i, engine->StepFrames(1)) launches.Update();
    EXPECT_EQ(launches.total, 0);
    Controller().SetRawInput({0, 0});
    // The condition itself does the counting, so the wait stops in the very frame of the first
    // launch.
    engine->StepUntil([&] { return launches.Update() > 0; }, 3);
    ASSERT_EQ(launches.total, 1);
    Hub().OnPlayerDeathInvoke();
    for (int i = 0; i < 120; ++i, engine->StepFrames(1)) launches.Update();
    EXPECT_EQ(launches.total, 1);
    EXPECT_TRUE(Anim().IsInState("Defeat"));
    EXPECT_FALSE(Anim().GetBool("Isdead"));  // the death plays once
}

TEST_F(VolleyTest, DoublingTheAttackSpeedDoublesTheRateOfFire) {
    StandAndAim(1);
    // Seven seconds are ten loops of 0.7 s, and twenty at double speed. Because the window holds
    // whole loops, the count does not depend on where in a loop it begins.
    const size_t normal = VolleyTimes(7).size();
    hero->GetComponent<PlayerAnimationController>()->AttackSpeedIncrease(2);
    const size_t doubled = VolleyTimes(7).size();
    EXPECT_EQ(normal, 10u);
    EXPECT_EQ(doubled, 20u);
}

TEST_F(VolleyTest, ForwardFanWithBouncyArrowsLaunchesOnlyBouncyArrows) {
    StandAndAim();
    // Set before the first volley is due at 70 percent of the loop, so no plain arrow has left
    // when the pools are counted.
    Launcher().bulletType = BulletType::multipleForward;
    Launcher().isBouncy = true;
    engine->StepUntil([&] { return Flying(Launcher().poolBouncyBullets) > 0; }, 2);
    // Counted in the frame of the launch, before an arrow can hit something and be put away.
    EXPECT_EQ(Flying(Launcher().poolBouncyBullets), 3);
    EXPECT_EQ(Flying(Launcher().poolBullets), 0);
}

TEST_F(VolleyTest, ArrowsDoNotMeetTheHeroAndHitTheEnemyAhead) {
    StandAndAim();
    auto* health = target->GetComponent<EnemyHealthController>();
    // At 10 per arrow four hits are needed. The fourth volley leaves after about 2.6 s, well
    // within the limit, provided the arrows are not stopped by the hero they start from.
    health->totalHealth = 40;
    engine->StepUntil([&] { return health->isDead; }, 6);
    EXPECT_TRUE(health->isDead);
}

// Runs across the hero's line of fire at the chase speed of the melee enemies.
class Runner : public qf::Component {
    QF_COMPONENT(Runner)
public:
    qf::Vector3 velocity{0};
    // Moves the transform directly, so the arrows have to hit a body that physics does not drive.
    void Update() override { transform->SetPosition(transform->GetPosition() + velocity * qf::Time::DeltaTime()); }
};

TEST_F(VolleyTest, ArrowsHitAnEnemyRunningAcrossAtRange15) {
    for (float speed : {3.0f, -3.0f}) {
        SCOPED_TRACE(speed);
        StandAndAim();
        // Starting one second's run to the side, the enemy crosses the line of fire after 1 s. Its
        // distance from the hero at the start is about 14.8, just inside 15, and the two signs try
        // both directions.
        target->transform->SetPosition({-speed, 0, 14.5f});
        target->AddComponent<Runner>()->velocity = {speed, 0, 0};
        auto* health = target->GetComponent<EnemyHealthController>();
        health->totalHealth = 1000;  // 10 per arrow
        Run(2.1f);                   // three volleys
        // currentHealth is a fraction of totalHealth: three hits of 10 out of 1000 take 0.03 from
        // 1, so a single miss would show as 0.98.
        EXPECT_NEAR(health->currentHealth, 0.97f, 0.001f);
        engine->Destroy(target);
        engine->Destroy(hero);
        Run(0.05f);
    }
}

TEST_F(VolleyTest, ABouncyArrowOnTheFloorIsPutAwayWithAHitEffect) {
    Hero();
    Manager();
    Run(0.1f);
    qf::Rigidbody* arrow = Launcher().poolBouncyBullets[3].Get();
    arrow->transform->SetParent(nullptr);
    // The arrow points along its velocity, (0, -1, 0.2) times 20. From a height of 2 it reaches
    // the floor in about 0.1 s, having moved some 0.4 in z and nothing in x.
    arrow->transform->SetPositionAndRotation({4, 2, 4}, qf::math::LookRotation({0, -1, 0.2f}));
    arrow->gameObject->SetActive(true);
    arrow->SetVelocity({0, -20, 4});
    // Shorter than the 2 s after which a bounced arrow is put away, so an inactive arrow here was
    // put away by the floor.
    Run(0.5f);
    EXPECT_FALSE(arrow->gameObject->ActiveSelf());
    int shown = 0;
    for (const auto& effect : Launcher().bulletHit)
        if (effect->ActiveSelf()) {
            ++shown;
            EXPECT_NEAR(effect->transform->GetPosition().y, 0, 0.05f);
            EXPECT_NEAR(effect->transform->GetPosition().x, 4, 0.6f);
        }
    EXPECT_EQ(shown, 1);
}

// The contact an arrow reports when it strikes `other`.
qf::Collision Strike(qf::GameObject* other) {
    qf::Collision c;
    c.gameObject = other;
    c.transform = other->transform;
    // The contact is built by hand, so a test decides which object is struck and when, without
    // flying an arrow there.
    c.contactCount = 1;
    c.contacts[0].point = other->transform->GetPosition();
    c.contacts[0].normal = {0, 0, -1};
    return c;
}

TEST_F(VolleyTest, AFrozenThrowerActsAgainAfterASecondAndAHalfAlsoWhenItsArrowFrozeAnother) {
    Hero();
    Run(0.1f);
    PlayerAbilities::Instance->isFreezingArrow = true;
    auto thrower = [&](const char* name, float x) {
        qf::GameObject* e = Enemy({x, 0, 8}, true, name);
        e->AddComponent<TestThrower>();
        e->AddComponent<qf::Animator>();
        return e;
    };
    qf::GameObject* first = thrower("First", -3);
    qf::GameObject* second = thrower("Second", 3);
    // Frozen means that both the thrower and its animator are disabled; a thaw that restored only
    // one of them would also end this state.
    auto frozen = [](qf::GameObject* e) {
        return !e->GetComponent<TestThrower>()->IsEnabled() && !e->GetComponent<qf::Animator>()->IsEnabled();
    };
    // One pooled arrow freezes the first thrower, then within 1.5 s the second.
    qf::Rigidbody* arrow = Launcher().poolBullets[5].Get();
    auto* effects = arrow->GetComponent<BulletEffects>();
    arrow->gameObject->SetActive(true);
    effects->OnCollisionEnter(Strike(first));
    // The arrow is put away at once while its thaw is still to come, so the timer has to outlive
    // the arrow's deactivation.
    EXPECT_FALSE(arrow->gameObject->ActiveSelf());
    EXPECT_TRUE(frozen(first));
    Run(1);
    arrow->gameObject->SetActive(true);
    // The same arrow now starts a second thaw half a second before the first is due. Neither may
    // replace the other.
    effects->OnCollisionEnter(Strike(second));
    EXPECT_TRUE(frozen(second));
    // At 1.6 s the first enemy's 1.5 s are over, while the second, struck at 1 s, is due at 2.5 s.
    // The last check comes at 2.6 s.
    Run(0.6f);
    EXPECT_FALSE(frozen(first));
    EXPECT_TRUE(frozen(second));
    Run(1);
    EXPECT_FALSE(frozen(second));
}

TEST_F(VolleyTest, AThawOfAnEnemyGoneMeanwhileIsSkipped) {
    Hero();
    Run(0.1f);
    PlayerAbilities::Instance->isFreezingArrow = true;
    qf::GameObject* e = Enemy({0, 0, 8});
    e->AddComponent<TestThrower>();
    qf::Rigidbody* arrow = Launcher().poolBullets[2].Get();
    arrow->gameObject->SetActive(true);
    arrow->GetComponent<BulletEffects>()->OnCollisionEnter(Strike(e));
    // Destroyed with its thaw pending. The run goes past the 1.5 s, and the test passes by getting
    // through it.
    engine->Destroy(e);
    Run(2);
    SUCCEED();
}

TEST_F(VolleyTest, ALaunchCancelsTheBouncyArrowsPutAwayPendingFromItsLastFlight) {
    Hero();
    Run(0.1f);
    Launcher().isBouncy = true;
    qf::Rigidbody* arrow = Launcher().poolBouncyBullets[1].Get();
    arrow->gameObject->SetActive(true);
    qf::GameObject* wall = Wall({0, 1, 20}, {4, 2, 0.5f});
    arrow->GetComponent<BouncyArrow>()->OnCollisionEnter(Strike(wall));  // a bounce: put away in 2 s
    ASSERT_TRUE(arrow->gameObject->ActiveSelf());
    Run(1);
    Launcher().bulletCounter = 0;  // the next arrow of the cycle is this one
    Launcher().Fire();
    // Makes sure the launch reused the bounced arrow; with another one the final check would prove
    // nothing.
    ASSERT_EQ(Launcher().temp.Get(), arrow);
    // Now 2.5 s after the bounce, half a second past the old put-away time. The new flight is 1.5
    // s old and must not have been cut short.
    Run(1.5f);
    EXPECT_TRUE(arrow->gameObject->ActiveSelf());
}

TEST_F(VolleyTest, AReviveReturnsAllThirtySixArrows) {
    StandAndAim();
    Launcher().bulletType = BulletType::multipleForward;
    // Each stretch of 1.5 s is just over two loops, so both plain and bouncy arrows are launched
    // before the revive.
    Run(1.5f);
    Launcher().isBouncy = true;
    Run(1.5f);
    // Without an arrow in flight the revive would have nothing to return and the count below would
    // hold anyway.
    ASSERT_GT(Flying(Launcher().poolBullets) + Flying(Launcher().poolBouncyBullets), 0);
    Hub().OnPlayerReviveInvoke();
    // An arrow is home when it is inactive, a child of the spawn point and at its local origin.
    // The count follows the revive without a frame between, so the return must be immediate, and
    // 36 covers both pools.
    int home = 0;
    for (auto* pool : {&Launcher().poolBullets, &Launcher().poolBouncyBullets})
        for (const auto& a : *pool)
            if (!a->gameObject->ActiveSelf() && a->transform->GetParent() == Launcher().spawnPoint.Get() &&
                a->transform->GetLocalPosition() == qf::Vector3(0))
                ++home;
    EXPECT_EQ(home, 36);
}

// ---- the clock ----------------------------------------------------------------------------

// An animator looping one attack state with the hero's hook, a launcher and optionally the
// hero's controller, with nothing else: the volleys as the clock alone makes them.
class CadenceTest : public HeroTest {
protected:
    qf::GameObject* Archer(float speed, bool withController) {
        qf::GameObject* archer = Make("Archer");
        qf::GameObject* point = Make("SpawnPoint", archer->transform);
        auto* launcher = archer->AddComponentWith<BulletAttack>([&](BulletAttack& b) {
            b.bullet = qf::TemplateRef("prefabs/Arrow");
            b.bouncyBullet = qf::TemplateRef("prefabs/BouncyArrow");
            b.hittedBullet = qf::TemplateRef("prefabs/ArrowHit");
            b.bulletForwardSpeed = 400;
            b.spawnPoint = point->transform;
        });
        (void)launcher;
        // Without a controller there is no movement to hold a volley back, which leaves the clock
        // alone to be measured.
        if (withController) archer->AddComponent<PlayerController>();
        auto* animator = archer->AddComponent<qf::Animator>();
        // The two values of 0.7 differ in kind: length is the clip's seconds, attackTime the share
        // of a loop at which the volley is due. At speed 1 the first volley therefore leaves after
        // 0.49 s.
        auto controller = qf::ParseAnimatorController(R"({"name": "Loop",
            "parameters": [{"name": "speed", "type": "float", "default": 1}],
            "states": [{"name": "Attack", "length": 0.7, "loop": true, "speedParameter": "speed",
                        "hooks": [{"type": "PlayerBehaviour", "fields": {"attackTime": 0.7}}]}]})",
                                                      "loop");
        EXPECT_TRUE(controller.Ok()) << controller.error;
        animator->SetController(controller.controller);
        animator->SetFloat("speed", speed);
        return archer;
    }
};

TEST_F(CadenceTest, FortyLoopsGiveFortyVolleysAtEveryFrameRateAndSpeed) {
    for (float fps : {30.0f, 60.0f, 144.0f})
        for (float speed : {0.37f, 1.0f, 1.2f, 2.0f}) {
            char label[64];
            std::snprintf(label, sizeof label, "%.0f fps, speed %.2f", fps, speed);
            SCOPED_TRACE(label);
            qf::GameObject* archer = Archer(speed, false);
            auto* animator = archer->GetComponent<qf::Animator>();
            // One frame puts the animator into its loop before the count begins. Even the coarsest
            // case, 30 frames a second at speed 2, moves only about 0.1 of a loop, well short of
            // the first volley.
            engine->StepFrames(1, 1 / fps);
            LaunchCounter launches(*archer->GetComponent<BulletAttack>());
            // Volleys are due at 0.7, 1.7 and so on up to 39.7, which makes 40 before the loop
            // ends. Frames seldom land on those points, so a clock that let its rounding add up
            // would lose or gain a volley.
            while (animator->NormalizedTime() < 40) {
                engine->StepFrames(1, 1 / fps);
                launches.Update();
            }
            EXPECT_EQ(launches.total, 40);
            engine->Destroy(archer);
            engine->StepFrames(1);
        }
}

TEST_F(CadenceTest, AVolleyHeldBackByAMoveLeavesWhenTheHeroStopsAndTheNextALoopLater) {
    qf::GameObject* archer = Archer(1, true);
    auto* animator = archer->GetComponent<qf::Animator>();
    auto* controller = archer->GetComponent<PlayerController>();
    LaunchCounter launches(*archer->GetComponent<BulletAttack>());
    // Counts at each frame as it goes, so that the launches total is current when it returns.
    auto stepUntil = [&](float t) {
        while (animator->NormalizedTime() < t) {
            engine->StepFrames(1);
            launches.Update();
        }
    };
    stepUntil(1.5f);  // volley at 0.7 done; the next is due at 1.7
    ASSERT_EQ(launches.total, 1);
    controller->SetRawInput({0, 1});
    // The volley due at 1.7 passes its time during the move, and must be kept rather than dropped.
    stepUntil(2.3f);
    EXPECT_EQ(launches.total, 1);  // held back while moving
    controller->SetRawInput({0, 0});
    float left = 0;
    while (launches.total < 2) {
        engine->StepFrames(1);
        launches.Update();
        // Overwritten each frame, so it ends as the animation time of the launch.
        left = animator->NormalizedTime();
    }
    const float frame = (1.0f / 60) / 0.7f;
    EXPECT_NEAR(left, 2.3f, 2.5f * frame);  // as soon as the hero stands
    float next = 0;
    while (launches.total < 3) {
        engine->StepFrames(1);
        launches.Update();
        next = animator->NormalizedTime();
    }
    // The next volley is timed from the late one, at about 3.3, and not from the old rhythm, which
    // would fire at 2.7, less than half a loop after it.
    EXPECT_NEAR(next, left + 1, frame);
}

}  // namespace
}  // namespace quiverfall::testing
