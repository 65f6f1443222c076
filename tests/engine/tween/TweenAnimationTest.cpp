// Authored panel and container animations: presets played and stopped on their object.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineTest.h"

namespace qf {
namespace {

// Stands in for an image or a panel group.
class Panel : public Component, public AlphaTarget {
    // QF_COMPONENT takes the class name, so it has to be changed along with the class.
    QF_COMPONENT(Panel)
public:
    // Starts fully opaque, so a fade out has the whole way from 1 to 0 to go and reads 0.5 in its
    // middle.
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

class TweenAnimationTest : public testing::EngineTest {
protected:
    // The object's authored scale is 2 rather than 1, so a preset that worked from a fixed scale
    // of 1 instead of the object's own would fail. Linear ease keeps the values expected part way
    // through simple to work out.
    TweenAnimation* MakeAnimation(const std::string& preset, float duration = 0.5f) {
        GameObject* o = Make("Coin Container");
        o->transform->SetLocalScale({2, 2, 2});
        return o->AddComponentWith<TweenAnimation>([&](TweenAnimation& a) {
            a.preset = preset;
            a.duration = duration;
            a.ease = Ease::Linear;
        });
    }
};

TEST_F(TweenAnimationTest, ScaleInGrowsFromNothingToTheAuthoredScale) {
    TweenAnimation* a = MakeAnimation("ScaleIn");
    a->Play();
    EXPECT_EQ(a->transform->GetLocalScale(), Vector3(0));
    // Half of the 0.5 s duration: growing evenly from 0 to 2, the scale has reached about 1.
    Seconds(0.25f);
    EXPECT_NEAR(a->transform->GetLocalScale().x, 1, 0.05f);
    Seconds(0.3f);
    EXPECT_EQ(a->transform->GetLocalScale(), Vector3(2));
    EXPECT_FALSE(a->IsPlaying());
}

TEST_F(TweenAnimationTest, StopEndsALoopingPlayAndRestoresTheAuthoredPose) {
    TweenAnimation* a = MakeAnimation("Pulse");
    a->loops = -1;
    // The amount is a share of the authored scale: 2 * (1 + 0.5) gives the peak of 3, where adding
    // 0.5 would give 2.5.
    a->amount = 0.5f;
    a->Play();
    Seconds(0.25f);
    EXPECT_NEAR(a->transform->GetLocalScale().x, 3, 0.05f) << "peak of the pulse";
    // With the 0.25 s before, this makes 2.35 s, more than four rounds of 0.5 s, so a play that
    // did not loop would be over.
    Seconds(2.1f);
    EXPECT_TRUE(a->IsPlaying());
    a->Stop();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->transform->GetLocalScale(), Vector3(2));
    // Runs on after Stop to catch a tween that still writes to the scale.
    Seconds(0.5f);
    EXPECT_EQ(a->transform->GetLocalScale(), Vector3(2));
}

TEST_F(TweenAnimationTest, PlayingAgainStartsOverFromTheAuthoredPose) {
    TweenAnimation* a = MakeAnimation("MoveBy", 1);
    a->offset = {0, 100, 0};
    a->Play();
    Seconds(0.5f);
    // Halfway up, at about y = 50. If this second play took its start from there, it would end at
    // 150 instead of 100.
    a->Play();
    EXPECT_EQ(a->transform->GetLocalPosition(), Vector3(0));
    Seconds(1.1f);
    EXPECT_EQ(a->transform->GetLocalPosition(), Vector3(0, 100, 0));
}

TEST_F(TweenAnimationTest, FadeDrivesTheObjectsAlpha) {
    TweenAnimation* a = MakeAnimation("FadeOut", 1);
    Panel* panel = a->gameObject->AddComponent<Panel>();
    a->Play();
    Seconds(0.5f);
    EXPECT_NEAR(panel->alpha, 0.5f, 0.05f);
    Seconds(0.6f);
    EXPECT_EQ(panel->alpha, 0);
    a->preset = "FadeIn";
    a->Play();
    // Alpha is 0 when FadeIn is played, yet it ends at 1, so the end of the fade is not simply the
    // alpha found at that moment.
    EXPECT_EQ(panel->alpha, 0);
    Seconds(1.1f);
    EXPECT_EQ(panel->alpha, 1);
}

TEST_F(TweenAnimationTest, PausedScreenAnimationPlaysOnInRealTime) {
    TweenAnimation* a = MakeAnimation("ScaleOut");
    a->unscaledTime = true;
    // Scaled time stands still from here, so the scale can only reach 0 through unscaledTime.
    Time::SetTimeScale(0);
    a->Play();
    Seconds(0.6f);
    EXPECT_EQ(a->transform->GetLocalScale(), Vector3(0));
}

TEST_F(TweenAnimationTest, PlayOnEnablePlaysEachTimeThePanelIsShown) {
    GameObject* panel = Make("Level Start Fade");
    // Hidden before the component is added, so that showing the panel is what starts the play, not
    // adding the animation.
    panel->SetActive(false);
    auto* a = panel->AddComponentWith<TweenAnimation>([](TweenAnimation& t) {
        t.preset = "ScaleIn";
        t.playOnEnable = true;
    });
    EXPECT_FALSE(a->IsPlaying());
    panel->SetActive(true);
    EXPECT_TRUE(a->IsPlaying());
}

TEST_F(TweenAnimationTest, UnknownPresetOrMissingAlphaIsReportedAndPlaysNothing) {
    TweenAnimation* a = MakeAnimation("Wobble");
    a->Play();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(PlatformLog::Contains("no preset named 'Wobble'"));
    // A known preset this time, but the object has no AlphaTarget component for it to drive.
    a->preset = "FadeIn";
    a->Play();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(PlatformLog::Contains("preset 'FadeIn' has nothing to animate"));
}

TEST_F(TweenAnimationTest, GameCodeCanAddPresets) {
    // The function gets the animation that is being played and builds the tween from its transform
    // and duration, so one registered preset serves objects with different settings.
    TweenPresets::Register(
        "Spin", [](TweenAnimation& a) { return Tweens::LocalMoveAxis(*a.transform, Axis::X, 3, a.duration); });
    TweenAnimation* a = MakeAnimation("Spin");
    a->Play();
    Seconds(0.6f);
    EXPECT_EQ(a->transform->GetLocalPosition().x, 3);
}

}  // namespace
}  // namespace qf
