// Particle effects (play, stop, bursts, flight) and the off-screen indicator's register list and
// edge placement.
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/particles/Particles.h"
#include "tests/support/EngineTest.h"

namespace qf {
namespace {

class ParticlesTest : public testing::EngineTest {
protected:
    // The random seed is fixed so that runs repeat. The fields are set in the setup callback,
    // before the component is enabled, because playOnEnable is read at that moment.
    ParticleSystem* MakeEffect(bool play = false) {
        Random::Seed(3);
        return Make("Effect")->AddComponentWith<ParticleSystem>([&](ParticleSystem& p) {
            p.playOnEnable = play;
            p.emissionRate = 10;
            p.duration = 1;
            p.startLifetime = 0.5f;
        });
    }
};

TEST_F(ParticlesTest, PlayEmitsForItsDurationThenEndsOnceTheLastParticleDies) {
    ParticleSystem* effect = MakeEffect();
    EXPECT_FALSE(effect->IsPlaying());
    effect->Play();
    Seconds(0.5f);
    EXPECT_TRUE(effect->IsEmitting());
    // 10 per second for half a second gives 5. One either way is allowed, as births and deaths
    // fall on frame boundaries.
    EXPECT_NEAR(static_cast<int>(effect->Particles().size()), 5, 1);
    // Now at 1.2 seconds: emission ended at 1, but particles born near the end live until about
    // 1.5.
    Seconds(0.7f);
    EXPECT_FALSE(effect->IsEmitting());
    EXPECT_TRUE(effect->IsPlaying()) << "the last particles are still out";
    Seconds(0.5f);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(ParticlesTest, LoopingEffectPlaysUntilStoppedAndItsParticlesDieOut) {
    ParticleSystem* effect = MakeEffect();
    effect->loop = true;
    effect->Play();
    // Three times the duration, so an effect that did not loop would have ended by now.
    Seconds(3);
    EXPECT_TRUE(effect->IsPlaying());
    // A plain Stop ends emission and IsPlaying at once, while particles already out live on, which
    // is what IsAlive tells.
    effect->Stop();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(effect->IsAlive());
    // Just over the lifetime of 0.5, so even a particle born right before the stop is gone.
    Seconds(0.6f);
    EXPECT_FALSE(effect->IsAlive());
    effect->Play();
    Seconds(0.3f);
    // Passing true also removes the living particles, so IsAlive is false without waiting.
    effect->Stop(true);
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(ParticlesTest, BurstsComeAtOnceAndAreCappedAtTheMaximum) {
    ParticleSystem* effect = MakeEffect();
    effect->emissionRate = 0;
    effect->burstCount = 12;
    effect->Play();
    // No frame has run yet: the burst comes out inside Play. With the rate at 0, nothing else adds
    // to the count.
    EXPECT_EQ(effect->Particles().size(), 12u);
    effect->maxParticles = 20;
    effect->Emit(30);
    // 12 + 30 would be 42; the surplus is not emitted and the 12 already out are kept in the
    // count.
    EXPECT_EQ(effect->Particles().size(), 20u);
}

TEST_F(ParticlesTest, ParticlesFlyFadeAndShrinkOverTheirLifetime) {
    ParticleSystem* effect = MakeEffect();
    effect->transform->SetPosition({0, 1, 0});
    // Without spread the particle goes straight up, which makes its path exact: 1 + 2 * 0.5 = 2
    // after half a second.
    effect->spreadAngle = 0;
    effect->startSpeed = 2;
    effect->startLifetime = 1;
    effect->startSize = 0.4f;
    effect->endSize = 0;
    effect->Emit(1);
    effect->transform->SetPosition({5, 5, 5});  // emitted particles stay where they were
    Seconds(0.5f);
    ASSERT_EQ(effect->Particles().size(), 1u);
    const Particle& p = effect->Particles()[0];
    EXPECT_NEAR(p.position.y, 2, 0.05f);
    EXPECT_NEAR(p.position.x, 0, 1e-4f);
    // Halfway through its life of 1 second, alpha has fallen from 1 to 0.5 and the size from 0.4
    // to 0.2.
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(p.size, 0.2f, 0.01f);
}

TEST_F(ParticlesTest, GravityPullsParticlesDown) {
    ParticleSystem* effect = MakeEffect();
    effect->startSpeed = 0;
    effect->gravity = 1;
    effect->startLifetime = 2;
    effect->Emit(1);
    Seconds(1);
    // Free fall from y = 0 for one second is half of 9.81, about 4.9. The margin covers the error
    // of moving in frame-sized steps.
    EXPECT_NEAR(effect->Particles()[0].position.y, -9.81f / 2, 0.2f);
}

TEST_F(ParticlesTest, DeactivatingStopsAndClearsAndShowingPlaysAgain) {
    ParticleSystem* effect = MakeEffect(true);
    EXPECT_TRUE(effect->IsPlaying());
    Seconds(0.3f);
    effect->gameObject->SetActive(false);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->IsAlive());
    // Enabling reads playOnEnable again, so the effect starts anew and does not pick up where it
    // was hidden.
    effect->gameObject->SetActive(true);
    EXPECT_TRUE(effect->IsPlaying());
    // Hiding and showing must leave one entry in the system's list, or the effect would be updated
    // twice per frame.
    EXPECT_EQ(engine->GetSystem<ParticleSystems>()->All().size(), 1u);
}

TEST_F(ParticlesTest, TimeScaleZeroFreezesParticles) {
    ParticleSystem* effect = MakeEffect();
    effect->Play();
    Seconds(0.3f);
    size_t count = effect->Particles().size();
    // Copied by value, so the comparison below is with the old position and not with the live
    // particle.
    Vector3 first = effect->Particles()[0].position;
    Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(effect->Particles().size(), count);
    EXPECT_EQ(effect->Particles()[0].position, first);
}

TEST_F(ParticlesTest, IndicatorExistsOnlyOnceMade) {
    EXPECT_EQ(OffScreenIndicator::Find(), nullptr);
    OffScreenIndicator& indicator = OffScreenIndicator::Create();
    EXPECT_EQ(OffScreenIndicator::Find(), &indicator);
    // A second Create returns the existing indicator, so callers need not check with Find first.
    EXPECT_EQ(&OffScreenIndicator::Create(), &indicator);
}

TEST_F(ParticlesTest, IndicatorListsRegisteredObjectsWithTheirStyle) {
    OffScreenIndicator& indicator = OffScreenIndicator::Create();
    indicator.SetStyle(2, {Color{0, 1, 0, 1}, 32, true});
    Transform* boss = Make("Boss")->transform;
    Transform* goblin = Make("Goblin")->transform;
    indicator.Register(*boss);
    indicator.Register(*goblin, 2);
    indicator.Register(*boss, 1);  // again: a new style, not a second arrow
    ASSERT_EQ(indicator.Targets().size(), 2u);
    // Registering again changes the entry in place, so Boss keeps its position at index 0.
    EXPECT_EQ(indicator.Targets()[0].style, 1);
    EXPECT_EQ(indicator.Style(2).size, 32);
    EXPECT_EQ(indicator.Style(7).size, 48) << "unknown styles read as the first";
    indicator.Unregister(*boss);
    EXPECT_FALSE(indicator.IsRegistered(*boss));
    EXPECT_TRUE(indicator.IsRegistered(*goblin));
    // Goblin is destroyed without being unregistered; its entry has to drop out by itself within a
    // frame.
    engine->Destroy(goblin->gameObject);
    Frames(1);
    EXPECT_TRUE(indicator.Targets().empty());
}

TEST_F(ParticlesTest, TemplateAuthorsAnEffect) {
    RegisterParticleTypes();
    TemplateResult result = Resources::LoadFromText(
        R"({"name": "Freeze Spell", "components": [{"type": "ParticleSystem", "loop": true,
            "playOnEnable": false, "burstCount": 6, "startColor": [0.5, 0.8, 1], "direction": [0, 0, 1],
            "maxParticles": 50}]})",
        "freeze.json");
    ASSERT_TRUE(result) << result.Error();
    auto* effect = engine->Instantiate(*result.Get())->GetComponent<ParticleSystem>();
    EXPECT_FALSE(effect->IsPlaying());
    // Calls go by method name and return whether that worked; further arguments, such as the true
    // for Stop below, are handed on.
    EXPECT_TRUE(Methods::Call(*effect, "Play"));
    EXPECT_EQ(effect->Particles().size(), 6u);
    // The template gives three numbers for the colour; the missing alpha is read as 1.
    EXPECT_EQ(effect->Particles()[0].color, Color(0.5f, 0.8f, 1, 1));
    EXPECT_TRUE(Methods::Call(*effect, "Stop", true));
    EXPECT_FALSE(effect->IsAlive());
}

TEST(IndicatorPlacement, ArrowsSitOnTheEdgeTowardTheTarget) {
    // The centre is (540, 960). With the margin of 50 passed below, arrows stay within x from 50
    // to 1030 and y from 50 to 1870.
    const Vector2 screen{1080, 1920};
    // An arrow sits where the line from the centre to the target meets that border. For (-1000, 0)
    // the offset is (-1540, -960); scaling by 490 / 1540 brings x to 50 and y to about 654.5. A
    // negative z means the target is behind the camera, where the projection is mirrored, so a
    // point above the screen gets its arrow at the bottom.
    struct Case {
        const char* what;
        Vector3 point;
        bool onScreen;
        Vector2 position;
        // In degrees, with 0 pointing right and 90 up; -1 marks a case whose angle is not checked.
        float angle;
    } cases[] = {
        {"in view", {300, 400, 10}, true, {300, 400}, -1},
        {"off the right", {2000, 960, 10}, false, {1030, 960}, 0},
        {"above", {540, 5000, 10}, false, {540, 1870}, 90},
        {"off the left and low", {-1000, 0, 10}, false, {50, 960 - 960 * 490.0f / 1540}, -1},
        {"behind, mirrored", {540, 1920 + 100, -5}, false, {540, 50}, -90},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, since the checks in the loop share the same
        // lines.
        SCOPED_TRACE(c.what);
        IndicatorPlacement p = OffScreenIndicator::Place(c.point, screen, 50);
        EXPECT_EQ(p.onScreen, c.onScreen);
        EXPECT_NEAR(p.position.x, c.position.x, 0.5f);
        EXPECT_NEAR(p.position.y, c.position.y, 0.5f);
        if (c.angle != -1) {
            EXPECT_NEAR(p.angle, c.angle, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace qf
