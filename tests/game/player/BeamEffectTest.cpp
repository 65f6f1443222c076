// The beam effect: it grows from its start along its direction, holds and goes out, and touches
// what stands in it once per beam; a restart while it shows is a new beam that keeps the reach.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/BeamEffect.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

using quiverfall::BeamEffect;

// Counts the beams that touch it.
class Target final : public Component {
    QF_COMPONENT(Target)
public:
    int touches = 0;
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject->CompareTag("Beam")) ++touches;
    }
};

class BeamEffectTest : public EngineTest {
protected:
    void SetUp() override {
        target = Make("Target");
        target->transform->SetPosition({0, 1, 6});
        target->AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) { c.SetHeight(2); });
        counter = target->AddComponent<Target>();
        beam = Make("Caster")->AddComponent<BeamEffect>();
        Frames(1);
    }
    void Fire() { beam->Shoot({0, 1, 0}, {0, 0, 1}); }
    GameObject* target = nullptr;
    Target* counter = nullptr;
    BeamEffect* beam = nullptr;
};

TEST_F(BeamEffectTest, ABeamGrowsHoldsAndGoesOut) {
    Fire();
    ASSERT_TRUE(beam->IsShowing());
    EXPECT_EQ(beam->BeamObject()->tag, "Beam");
    EXPECT_TRUE(beam->BeamObject()->GetComponent<MeshRenderer>()->DrawnMaterial()->unlit);
    Seconds(0.07f);
    EXPECT_GT(beam->CurrentLength(), 0);
    EXPECT_LT(beam->CurrentLength(), beam->length);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(beam->CurrentLength(), beam->length);
    const Vector3 far = beam->BeamObject()->GetComponent<BoxCollider>()->GetBounds().Max();
    EXPECT_NEAR(far.z, beam->length, 0.3f) << "it reaches along its direction from its start";
    Seconds(beam->holdSeconds + beam->fadeSeconds + 0.1f);
    EXPECT_FALSE(beam->IsShowing());
}

TEST_F(BeamEffectTest, WhatStandsInTheBeamIsTouchedOncePerBeam) {
    Fire();
    Seconds(0.5f);
    EXPECT_EQ(counter->touches, 1) << "held, one beam touches once";
    // Restarted while it shows, as a caster does at every tick: each restart is a beam of its own
    // that touches again, from the reach the last one had.
    for (int i = 0; i < 5; ++i) {
        Seconds(0.2f);
        const float reach = beam->CurrentLength();
        Fire();
        EXPECT_FLOAT_EQ(beam->CurrentLength(), reach);
    }
    Seconds(0.1f);
    EXPECT_TRUE(beam->IsShowing());
    EXPECT_EQ(counter->touches, 6);
    Seconds(beam->holdSeconds + beam->fadeSeconds + 0.1f);
    EXPECT_FALSE(beam->IsShowing()) << "the last restart's timing ran out";
    EXPECT_EQ(counter->touches, 6);
    Fire();
    Seconds(0.5f);
    EXPECT_EQ(counter->touches, 7) << "a new beam touches again";
}

TEST_F(BeamEffectTest, StoppingOrSwitchingTheCasterOffPutsTheBeamOut) {
    Fire();
    Seconds(0.2f);
    beam->gameObject->SetActive(false);
    EXPECT_FALSE(beam->IsShowing());
    beam->gameObject->SetActive(true);
    Fire();
    beam->Stop();
    EXPECT_FALSE(beam->IsShowing());
    EXPECT_EQ(beam->CurrentLength(), 0);
}

}  // namespace
}  // namespace qf::testing
