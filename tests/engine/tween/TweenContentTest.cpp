// Authored animations set up in templates and played through their method names.
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineTest.h"

namespace qf {
namespace {

class TweenContentTest : public testing::EngineTest {
protected:
    // Templates name the component type and its fields in text, so the tween types are registered
    // before a test loads one.
    void SetUp() override { RegisterTweenTypes(); }
};

TEST_F(TweenContentTest, TemplateSetsUpTheAnimationAndABindingPlaysIt) {
    TemplateResult result = Resources::LoadFromText(
        R"({"name": "Coin Container", "components": [{"type": "TweenAnimation", "preset": "Pulse",
            "duration": 0.4, "ease": "InOutCubic", "loops": -1, "loopType": "Yoyo", "amount": 0.25,
            "offset": [0, 3, 0], "unscaledTime": true}]})",
        "container.json");
    ASSERT_TRUE(result) << result.Error();
    auto* a = engine->Instantiate(*result.Get())->GetComponent<TweenAnimation>();
    EXPECT_EQ(a->ease, Ease::InOutCubic);
    EXPECT_EQ(a->loopType, LoopType::Yoyo);
    EXPECT_EQ(a->loops, -1);
    EXPECT_EQ(a->offset, Vector3(0, 3, 0));
    EXPECT_TRUE(a->unscaledTime);
    // Play and Stop are reached by their names here, as a binding would do it, not as direct C++
    // calls.
    EXPECT_TRUE(Methods::Call(*a, "Play"));
    // Two and a half rounds of 0.4 s: the animation is still playing only because loops is -1.
    Seconds(1);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(Methods::Call(*a, "Stop"));
    EXPECT_FALSE(a->IsPlaying());
}

TEST_F(TweenContentTest, UnknownEaseNameIsATemplateProblem) {
    TemplateResult result =
        Resources::LoadFromText(R"({"components": [{"type": "TweenAnimation", "ease": "Wobbly"}]})", "panel.json");
    // An ease name that is not known fails the whole load instead of falling back to some default,
    // and the error carries the path of the field at fault: first component, field ease.
    EXPECT_FALSE(result);
    EXPECT_NE(result.Error().find("/components/0/ease"), std::string::npos) << result.Error();
}

}  // namespace
}  // namespace qf
