// The off-screen indicator learns of an object 2 s after it is enabled and forgets it when it is
// disabled.
#include <gtest/gtest.h>

#include "engine/particles/Particles.h"
#include "game/device/OnScreenAddon.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::testing {
namespace {

class OnScreenAddonTest : public qf::testing::EngineTest {};

TEST_F(OnScreenAddonTest, RegistersTwoSecondsAfterEnableAndUnregistersOnDisable) {
    qf::OffScreenIndicator& indicator = qf::OffScreenIndicator::Create();
    qf::GameObject* target = Make("Chest");
    target->AddComponent<OnScreenAddon>();
    Seconds(1.9f);
    EXPECT_FALSE(indicator.IsRegistered(*target->transform));
    Seconds(0.2f);
    EXPECT_TRUE(indicator.IsRegistered(*target->transform));
    target->SetActive(false);
    EXPECT_FALSE(indicator.IsRegistered(*target->transform));
    // Disabled before its 2 s are up: never registered.
    target->SetActive(true);
    Seconds(1);
    target->SetActive(false);
    Seconds(2);
    EXPECT_FALSE(indicator.IsRegistered(*target->transform));
}

TEST_F(OnScreenAddonTest, WithoutAnIndicatorNothingHappens) {
    qf::GameObject* target = Make("Chest");
    target->AddComponent<OnScreenAddon>();
    Seconds(2.5f);
    target->SetActive(false);
    EXPECT_EQ(qf::OffScreenIndicator::Find(), nullptr);
}

}  // namespace
}  // namespace quiverfall::testing
