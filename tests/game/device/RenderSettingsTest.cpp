// The render settings manager: the start-up tiers and their boundaries, the low-memory reaction
// and what holds it back, the performance notice and the ad memory gate.
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "tests/game/device/DeviceHarness.h"

namespace quiverfall::testing {
namespace {

// Puts the manager on simulated phones and reads back the settings it chooses. The device readings
// are overridden first, then the manager is created and one frame lets it rate the device and set
// the frame rate, texture limit and low-end flags. Later tests send the running manager low-memory
// warnings, pauses and focus changes, and step time to either side of its waiting periods. The
// settings and flags are process-wide, so they are put back to their start values between devices.
enum class Outcome { Keep, Mid, VeryLow };

// Gives outcomes as text, so a failed comparison prints a readable tier.
const char* Name(Outcome o) {
    return o == Outcome::Keep ? "keep" : o == Outcome::Mid ? "mid" : "very low";
}

class RenderSettingsTest : public DeviceTest {
protected:
    // The manager as the persistent objects make it, with its notice; started.
    RenderSettingsManager& Manager() {
        // The phone's readings must be set before this call, because the frame at its end is when
        // the manager rates the device. The notice is attached before that frame and starts
        // hidden.
        qf::GameObject* object = Make("RenderSettingsManager");
        auto* manager = object->AddComponent<RenderSettingsManager>();
        qf::GameObject* popup = Make("PerformancePopup", object->transform);
        popup->SetActive(false);
        manager->performancePopup = popup;
        Frames(1);
        return *manager;
    }
    // Turns the process-wide settings back into a tier. An untouched rate of -1 with limit 0 is
    // Keep, 40 with limit 1 is Mid, and 30 with limit 2 and shortened cameras is VeryLow.
    static Outcome Observed() {
        const int rate = qf::QualitySettings::TargetFrameRate();
        const int limit = qf::QualitySettings::TextureLimit();
        if (rate == -1 && limit == 0 && !Constant::isLowEndDevice) return Outcome::Keep;
        // There are two flags of the same name: the one in Constant is set for a mid device too,
        // while the manager's own is set only for a very low one.
        if (rate == 40 && limit == 1 && Constant::isLowEndDevice && !RenderSettingsManager::isLowEndDevice)
            return Outcome::Mid;
        if (rate == 30 && limit == 2 && RenderSettingsManager::isLowEndDevice &&
            Constant::explicitPlayerCameraFar == 50 && Constant::explicitSecondaryCameraFar == 9)
            return Outcome::VeryLow;
        // A mixture of tiers fails the test here; the value returned afterwards only completes the
        // function.
        ADD_FAILURE() << "settings of no tier: rate " << rate << ", limit " << limit;
        return Outcome::Keep;
    }
    void RaiseLowMemory() { qf::AppEvents::RaiseLowMemory("test"); }
};

// The rows sit on either side of each limit. Two cores at 3 GHz with 3 GB and 1 GB graphics score
// 3 x 3 x 2 + 2 x 1 = 20 and are mid; at 2.999 GHz the score is 19.994 and the tier very low. More
// memory does not always mean a higher tier: below a score of 50, 1.2 GB of graphics is mid but
// 1.21 GB is very low.
TEST_F(RenderSettingsTest, EachDeviceGetsTheSettingsOfItsTier) {
    struct Case {
        const char* name;
        int ramMB, gpuMB, cores, mhz;
        Outcome expected;
    };
    // Score = GHz x RAM GB x cores + cores x graphics GB.
    const Case cases[] = {
        {"4 GB, 1 GB graphics: strong", 4000, 1000, 8, 2000, Outcome::Keep},
        {"3.5 GB, 0.8 GB graphics: strong at the boundary", 3500, 800, 8, 2000, Outcome::Keep},
        {"3.499 GB, 0.8 GB graphics, score 56", 3499, 800, 8, 2000, Outcome::Mid},
        {"3 GB, 1 GB graphics, score 56", 3000, 1000, 8, 2000, Outcome::Mid},
        {"6 GB, 512 MB graphics, score >= 50", 6000, 512, 8, 2000, Outcome::Keep},
        {"6 GB, 499 MB graphics", 6000, 499, 8, 2000, Outcome::VeryLow},
        {"5 GB, 500 MB graphics", 5000, 500, 8, 2000, Outcome::Keep},
        {"2.25 GB, score >= 50", 2250, 600, 8, 3000, Outcome::Keep},
        {"2.2 GB, score >= 50", 2200, 600, 8, 4000, Outcome::VeryLow},
        {"2.3 GB, score >= 50", 2300, 600, 8, 4000, Outcome::Keep},
        {"2.301 GB, score >= 50", 2301, 600, 8, 4000, Outcome::Mid},
        {"4.399 GB, score >= 50", 4399, 600, 8, 2000, Outcome::Mid},
        {"4.4 GB, score >= 50", 4400, 600, 8, 2000, Outcome::Keep},
        {"score exactly 20", 3000, 1000, 2, 3000, Outcome::Mid},
        {"score just under 20", 3000, 1000, 2, 2999, Outcome::VeryLow},
        {"score exactly 50, 2 GB graphics", 3000, 2000, 10, 1000, Outcome::Mid},
        {"score just under 50, 2 GB graphics", 3000, 2000, 10, 999, Outcome::VeryLow},
        {"score under 50, 1.2 GB graphics", 3000, 1200, 4, 2000, Outcome::Mid},
        {"score under 50, 1.21 GB graphics", 3000, 1210, 4, 2000, Outcome::VeryLow},
        {"score under 50, 4.4 GB", 4400, 600, 2, 2000, Outcome::VeryLow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before Phone, since resetting also clears the device overrides.
        ResetSwitches();
        Phone(c.ramMB, c.gpuMB, c.cores, c.mhz);
        RenderSettingsManager& manager = Manager();
        EXPECT_STREQ(Name(Observed()), Name(c.expected)) << "score " << manager.machineScore;
        // Destroyed at once, because a manager created while another exists removes itself.
        engine->DestroyImmediate(manager.gameObject);
    }
}

// A gigabyte is 1000 MB here and a gigahertz 1000 MHz, so the readings become 3, 1 and 2. The
// score is 2 x 3 x 8 + 8 x 1 = 56.
TEST_F(RenderSettingsTest, TheDeviceMeasuresAndScore) {
    Phone(3000, 1000, 8, 2000);
    RenderSettingsManager& manager = Manager();
    EXPECT_FLOAT_EQ(manager.totalRam, 3);
    EXPECT_FLOAT_EQ(manager.gpuMem, 1);
    EXPECT_FLOAT_EQ(manager._deviceProcessorCount, 8);
    EXPECT_FLOAT_EQ(manager._deviceProcessorFrequency, 2);
    EXPECT_FLOAT_EQ(manager.machineScore, 56);
    EXPECT_FALSE(manager.deviceModel.empty());
    EXPECT_TRUE(manager.IsMidTierDevice());
    EXPECT_FALSE(manager.IsLowEndDevice());
    EXPECT_FALSE(manager.IsVeryLowEndDevice());
}

TEST_F(RenderSettingsTest, AMidTierDeviceShowsTheNoticeForThreeSeconds) {
    Phone(3000, 1000, 8, 2000);
    RenderSettingsManager& manager = Manager();
    qf::GameObject* popup = manager.performancePopup.Get();
    EXPECT_FALSE(popup->ActiveSelf());
    // The notice is up by 0.25 s, still up at 3.05 s and gone by 3.35 s.
    Seconds(0.25f);
    EXPECT_TRUE(popup->ActiveSelf());
    Seconds(2.8f);
    EXPECT_TRUE(popup->ActiveSelf());
    Seconds(0.3f);
    EXPECT_FALSE(popup->ActiveSelf());
}

TEST_F(RenderSettingsTest, ALowMemoryWarningOnAThreeGigabyteDeviceLowersOneStep) {
    Phone(3000, 1000, 8, 2000);
    RenderSettingsManager& manager = Manager();
    Seconds(4);  // the start-up notice is over
    ASSERT_EQ(qf::QualitySettings::TextureLimit(), 1);
    RaiseLowMemory();
    EXPECT_EQ(qf::QualitySettings::TargetFrameRate(), 30);
    EXPECT_EQ(qf::QualitySettings::TextureLimit(), 2);
    EXPECT_TRUE(Constant::isLowEndDevice);
    // The step down uses the rate and limit of the very low tier, but the manager's own flag stays
    // false and marks this as a lowered mid device.
    EXPECT_FALSE(RenderSettingsManager::isLowEndDevice);
    EXPECT_TRUE(RenderSettingsManager::onLowOnMemory);
    EXPECT_TRUE(manager.lowOnMemorySet);
    Seconds(0.25f);
    EXPECT_TRUE(manager.performancePopup->ActiveSelf());
    // The limit never goes past quarter size by this path.
    Seconds(6);
    // The first warning has expired, so the second is really handled, and the limit stays at 2
    // instead of rising to 3.
    EXPECT_FALSE(manager.lowOnMemorySet);
    RaiseLowMemory();
    EXPECT_EQ(qf::QualitySettings::TextureLimit(), 2);
}

TEST_F(RenderSettingsTest, ALowMemoryWarningOnAVeryLowDeviceShortensTheCameras) {
    Phone(4000, 1000, 8, 2000);  // strong at start
    qf::DeviceOverrides o = qf::DeviceInfo::Overrides();
    Manager();
    // Graphics memory drops after the manager has started as strong. The warning must measure the
    // device again to find it very low; the tier from start-up would not lead there.
    o.graphicsMemoryMB = 400;
    qf::DeviceInfo::SetOverrides(o);
    int raised = 0;
    RenderSettingsManager::onLowOnMemoryEvent.AddListener([&] { ++raised; });
    RaiseLowMemory();
    EXPECT_TRUE(RenderSettingsManager::isLowEndDevice);
    EXPECT_EQ(Constant::explicitPlayerCameraFar, 50);
    EXPECT_EQ(Constant::explicitSecondaryCameraFar, 9);
    EXPECT_EQ(qf::QualitySettings::TextureLimit(), 2);
    // Listeners hear a handled warning once.
    EXPECT_EQ(raised, 1);
}

TEST_F(RenderSettingsTest, WarningsAreHandledOncePerFourToSixSeconds) {
    Phone(4000, 1000, 8, 2000);
    RenderSettingsManager& manager = Manager();
    RaiseLowMemory();
    // The 60 is a marker: a handled warning changes it to 30, an ignored one leaves it.
    qf::QualitySettings::SetTargetFrameRate(60);
    Seconds(3.9f);
    RaiseLowMemory();
    EXPECT_EQ(qf::QualitySettings::TargetFrameRate(), 60);
    // Together with the 3.9 s before, this makes 6.1 s, just past the longest hold. The ignored
    // warning in between has not started the wait again.
    Seconds(2.2f);
    EXPECT_FALSE(manager.lowOnMemorySet);
    RaiseLowMemory();
    EXPECT_EQ(qf::QualitySettings::TargetFrameRate(), 30);
}

TEST_F(RenderSettingsTest, WarningsWhilePausedOrJustAfterAreIgnored) {
    Phone(4000, 1000, 8, 2000);
    Manager();
    // A strong device starts with a rate of -1, so 30 can only come from a handled warning.
    auto handled = [] { return qf::QualitySettings::TargetFrameRate() == 30; };
    engine->NotifyApplicationPause(true);
    RaiseLowMemory();
    EXPECT_FALSE(handled());
    engine->NotifyApplicationPause(false);
    Seconds(2);
    RaiseLowMemory();
    EXPECT_FALSE(handled());
    // Now 3.1 s after resuming. At 2 s a warning was still ignored, so the hold outlasts the pause
    // itself.
    Seconds(1.1f);
    RaiseLowMemory();
    EXPECT_TRUE(handled());
    EXPECT_TRUE(qf::PlatformLog::Contains("Application paused"));
    EXPECT_TRUE(qf::PlatformLog::Contains("Application resumed"));
}

TEST_F(RenderSettingsTest, FocusLostHoldsWarningsBackUntilThreeSecondsAfterItReturns) {
    Phone(4000, 1000, 8, 2000);
    RenderSettingsManager& manager = Manager();
    engine->NotifyApplicationFocus(false);
    EXPECT_TRUE(manager.applicationLostFocus);
    engine->NotifyApplicationFocus(true);
    // Getting focus back does not clear the flag at once: it is still set at 2.9 s and clear at
    // 3.1 s.
    Seconds(2.9f);
    EXPECT_TRUE(manager.applicationLostFocus);
    Seconds(0.2f);
    EXPECT_FALSE(manager.applicationLostFocus);
    EXPECT_TRUE(qf::PlatformLog::Contains("Application lost focus"));
    EXPECT_TRUE(qf::PlatformLog::Contains("Application gained focus"));
}

TEST_F(RenderSettingsTest, APauseAgainSoonAfterResumingStaysPaused) {
    Phone(4000, 1000, 8, 2000);
    RenderSettingsManager& manager = Manager();
    engine->NotifyApplicationPause(true);
    engine->NotifyApplicationPause(false);
    Seconds(2);
    // The first resume would clear the background flag 3 s later, which falls inside this second
    // pause. The flag must still be set 4 s after that resume, so the new pause has to stop the
    // pending change.
    engine->NotifyApplicationPause(true);
    Seconds(2);
    EXPECT_TRUE(manager.appWentInBackground);
}

TEST_F(RenderSettingsTest, TheAdMemoryGateAsksForMemoryOnlyAfterAWarning) {
    Phone(4000, 1000, 8, 2000);
    RenderSettingsManager& manager = Manager();
    // Switched off first, because when on it allows ads whatever the memory.
    Constant::forceShowOnLowMemory = false;
    AvailableRamMB(150);
    // Only 150 MB are free where 200 are asked for, yet the answer is yes: before a warning the
    // memory is not looked at.
    EXPECT_TRUE(manager.CanShowAdOnLowMemory(200));
    EXPECT_FALSE(qf::PlatformLog::Contains("memory to show an ad"));
    RaiseLowMemory();
    EXPECT_EQ(manager.GetAvailableMemory(), 150);
    EXPECT_FALSE(manager.CanShowAdOnLowMemory(200));
    EXPECT_TRUE(qf::PlatformLog::Contains("We don't have enough memory to show an ad"));
    // The answer follows the current reading, so an ad is allowed again once memory is free,
    // although the warning still stands.
    AvailableRamMB(300);
    EXPECT_TRUE(manager.CanShowAdOnLowMemory(200));
    EXPECT_TRUE(qf::PlatformLog::Contains("We have enough memory to show an ad"));
    // The remote switch forces ads whatever the memory.
    Constant::forceShowOnLowMemory = true;
    AvailableRamMB(10);
    EXPECT_TRUE(manager.CanShowAdOnLowMemory(200));
    EXPECT_TRUE(RenderSettingsManager::CanServeAd());
    EXPECT_FALSE(RenderSettingsManager::LowEndDeviceOnLowMemory());
}

TEST_F(RenderSettingsTest, QualityOperationsForOtherComponents) {
    Phone(4000, 1000, 8, 2000);
    RenderSettingsManager& manager = Manager();
    qf::QualitySettings::SetAnisotropicFiltering(qf::AnisotropicFiltering::ForceEnable);
    manager.DisableAnisotropicTextureAndVSync();
    EXPECT_EQ(qf::QualitySettings::Anisotropic(), qf::AnisotropicFiltering::Disable);
    EXPECT_EQ(qf::QualitySettings::VSyncCount(), 0);
    qf::Texture texture("t", 65, 32);
    manager.ResizeTexture(texture);
    // Each side is halved in whole numbers, so 65 becomes 32 and 32 becomes 16.
    EXPECT_EQ(texture.Width(), 32);
    EXPECT_EQ(texture.Height(), 16);
    // A texture whose pixels cannot be read keeps its size.
    texture.SetReadable(false);
    manager.ResizeTexture(texture);
    EXPECT_EQ(texture.Width(), 32);
    // A device short of graphics memory gets exactly the limit asked for, even from a coarser one.
    qf::QualitySettings::SetTextureLimit(3);
    // A higher limit means smaller textures. With enough graphics memory the call never makes them
    // larger again, so 3 stays although Half is 1; with 400 MB the limit is set to exactly 1.
    manager.LowerTextureLimit(TextureSizes::Half);
    EXPECT_EQ(qf::QualitySettings::TextureLimit(), 3);
    Phone(4000, 400);
    manager.LowerTextureLimit(TextureSizes::Half);
    EXPECT_EQ(qf::QualitySettings::TextureLimit(), 1);
}

TEST_F(RenderSettingsTest, ASecondManagerRemovesItself) {
    RenderSettingsManager& first = Manager();
    // A handle reads as empty once its object is destroyed, where a plain pointer would be left
    // dangling.
    qf::Handle<qf::GameObject> second(Make("Another")->AddComponent<RenderSettingsManager>()->gameObject);
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(RenderSettingsManager::instance.Get(), &first);
}

}  // namespace
}  // namespace quiverfall::testing
