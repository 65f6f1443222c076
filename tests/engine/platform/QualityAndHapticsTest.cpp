// Quality settings (start values, clamping, the change counter) and haptic pulses.
#include <gtest/gtest.h>

#include "tests/engine/platform/PlatformTest.h"

namespace qf::testing {
namespace {

using QualitySettingsTest = PlatformTest;

// Drives the process-wide quality and haptics functions and checks the values, counters and log
// lines they leave. Both suites are aliases of PlatformTest, which resets the services before and
// after each test, so start values and counts hold in whatever order the tests run.
TEST_F(QualitySettingsTest, StartValuesLeaveQualityToTheDisplay) {
    EXPECT_EQ(QualitySettings::TargetFrameRate(), -1);
    EXPECT_EQ(QualitySettings::TextureLimit(), 0);
    EXPECT_EQ(QualitySettings::VSyncCount(), 1);
    EXPECT_EQ(QualitySettings::Anisotropic(), AnisotropicFiltering::Enable);
    EXPECT_EQ(QualitySettings::LimitedTextureSize(1024), 1024);
}

TEST_F(QualitySettingsTest, AWeakDeviceRunsAtThirtyWithQuarterTextures) {
    QualitySettings::SetTargetFrameRate(30);
    QualitySettings::SetTextureLimit(2);
    QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering::Disable);
    QualitySettings::SetVSyncCount(0);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), 30);
    // Each step of the limit halves the size: 1024 becomes 512, then 256. A size of 2 would reach
    // 0 and is held at 1.
    EXPECT_EQ(QualitySettings::LimitedTextureSize(1024), 256);
    EXPECT_EQ(QualitySettings::LimitedTextureSize(2), 1) << "never below one pixel";
    EXPECT_EQ(QualitySettings::Anisotropic(), AnisotropicFiltering::Disable);
    EXPECT_EQ(QualitySettings::VSyncCount(), 0);
    EXPECT_TRUE(PlatformLog::Contains("Quality: target frame rate 30"));
    EXPECT_TRUE(PlatformLog::Contains("Quality: texture limit 2"));
}

TEST_F(QualitySettingsTest, OutOfRangeValuesAreClampedWithAWarning) {
    QualitySettings::SetTextureLimit(7);
    EXPECT_EQ(QualitySettings::TextureLimit(), 3);
    QualitySettings::SetTextureLimit(-1);
    EXPECT_EQ(QualitySettings::TextureLimit(), 0);
    QualitySettings::SetVSyncCount(9);
    EXPECT_EQ(QualitySettings::VSyncCount(), 4);
    // Zero is not clamped to a nearest rate but turned into -1, the start value.
    QualitySettings::SetTargetFrameRate(0);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), -1);
    // Four values were corrected above, yet three lines carry this wording.
    EXPECT_EQ(PlatformLog::Count("is outside"), 3u);
}

TEST_F(QualitySettingsTest, TheRevisionMovesOnlyWhenASettingChanges) {
    // Taken as a base because the checks concern steps, not the counter's absolute value.
    uint64_t start = QualitySettings::Revision();
    QualitySettings::SetTargetFrameRate(40);
    EXPECT_EQ(QualitySettings::Revision(), start + 1);
    QualitySettings::SetTargetFrameRate(40);
    // Zero is already the start value, so like the repeated 40 it neither moves the counter nor
    // logs a line.
    QualitySettings::SetTextureLimit(0);
    EXPECT_EQ(QualitySettings::Revision(), start + 1);
    EXPECT_EQ(PlatformLog::Count("Quality:"), 1u);
}

using HapticsTest = PlatformTest;

TEST_F(HapticsTest, PulsesAreLoggedCountedAndRumbledStrongerByStep) {
    std::vector<std::pair<float, int>> rumbles;
    Haptics::Play(HapticPulse::Light);  // no rumble yet: logged only
    Haptics::SetRumble([&](float strength, int ms) { rumbles.emplace_back(strength, ms); });
    Haptics::Play(HapticPulse::Light);
    Haptics::Play(HapticPulse::Medium);
    Haptics::Play(HapticPulse::Heavy);

    EXPECT_EQ(Haptics::PlayedCount(HapticPulse::Light), 2);
    EXPECT_EQ(Haptics::PlayedCount(HapticPulse::Medium), 1);
    EXPECT_EQ(PlatformLog::Count("Haptics: light pulse"), 2u);
    EXPECT_TRUE(PlatformLog::Contains("Haptics: heavy pulse"));
    // Four pulses were played so far, but the first came before the callback was set.
    ASSERT_EQ(rumbles.size(), 3u);
    EXPECT_LT(rumbles[0].first, rumbles[1].first);
    EXPECT_LT(rumbles[1].first, rumbles[2].first);
    EXPECT_LE(rumbles[2].first, 1.0f);
    EXPECT_GT(rumbles[0].second, 0);

    // The callback holds a reference to the local `rumbles`, so it is removed before that vector
    // goes away. The pulse after it must add no entry.
    Haptics::SetRumble(nullptr);
    Haptics::Play(HapticPulse::Heavy);
    EXPECT_EQ(rumbles.size(), 3u);
}

}  // namespace
}  // namespace qf::testing
