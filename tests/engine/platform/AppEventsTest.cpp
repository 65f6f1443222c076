// Pause, focus and quit from the window reach listeners and every live component once per
// change; low memory reaches its listeners from any trigger, and from the host watch once per drop.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/engine/platform/PlatformTest.h"

namespace qf::testing {
namespace {

class AppRecorder : public Component {
    QF_COMPONENT(AppRecorder)
public:
    // Borrowed from the fixture. It has to be set before the first notification, because the
    // handlers write through it without a check.
    std::vector<std::string>* calls = nullptr;
    void OnApplicationPause(bool paused) override { calls->push_back(paused ? "paused" : "resumed"); }
    void OnApplicationFocus(bool focused) override { calls->push_back(focused ? "focused" : "unfocused"); }
    void OnApplicationQuit() override { calls->push_back("quit"); }
};

class AppEventsTest : public EngineTest {
protected:
    // The state and listeners of AppEvents are static and outlive a test, so they are reset before
    // it and again after it. Listeners added below capture locals by reference and must not be
    // called once their test has ended.
    AppEventsTest() { ResetPlatform(); }
    ~AppEventsTest() override { ResetPlatform(); }
    // The pointer is set right after the component is added, before a test can send a
    // notification.
    AppRecorder* Recorder() {
        auto* r = Make("Listener")->AddComponent<AppRecorder>();
        r->calls = &calls;
        return r;
    }
    std::vector<std::string> calls;
};

TEST_F(AppEventsTest, WindowEventsReachComponentsOncePerChange) {
    Recorder();
    std::vector<bool> pauses;
    AppEvents::OnPause().AddListener([&](bool p) { pauses.push_back(p); });

    AppEvents::NotifyFocus(false);
    AppEvents::NotifyPause(true);
    AppEvents::NotifyPause(true);  // minimised and hidden: one pause
    EXPECT_TRUE(AppEvents::IsPaused());
    EXPECT_FALSE(AppEvents::IsFocused());
    AppEvents::NotifyPause(false);
    AppEvents::NotifyFocus(true);
    AppEvents::NotifyFocus(true);

    // Six notifications give four calls: the second pause and the second focus repeat the current
    // state and are dropped. The rest arrive in the order they were sent.
    EXPECT_EQ(calls, (std::vector<std::string>{"unfocused", "paused", "resumed", "focused"}));
    // Listeners see the same filtered changes as components.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(AppEventsTest, QuitIsDeliveredOnceAndStopsTheEngine) {
    Recorder();
    int heard = 0;
    AppEvents::OnQuit().AddListener([&] { ++heard; });
    AppEvents::NotifyQuit();
    AppEvents::NotifyQuit();
    // Components and listeners both ignore the second quit, and the request stays set on the
    // engine.
    EXPECT_EQ(calls, (std::vector<std::string>{"quit"}));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_TRUE(AppEvents::IsQuitting());
}

TEST_F(AppEventsTest, NotificationsWithoutAnEngineStillReachListeners) {
    // Destroying the engine leaves no components to notify, so the calls below have to work with
    // listeners alone.
    engine.reset();
    int focusChanges = 0;
    AppEvents::OnFocus().AddListener([&](bool) { ++focusChanges; });
    AppEvents::NotifyFocus(false);
    AppEvents::NotifyQuit();
    EXPECT_EQ(focusChanges, 1);
}

TEST_F(AppEventsTest, LowMemoryReachesItsListenersUntilTheyLeave) {
    int heard = 0;
    ListenerId id = AppEvents::OnLowMemory().AddListener([&] { ++heard; });
    AppEvents::RaiseLowMemory("debug key");
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(PlatformLog::Contains("Low memory: debug key"));
    AppEvents::OnLowMemory().RemoveListener(id);
    AppEvents::RaiseLowMemory("--low-memory");
    EXPECT_EQ(heard, 1);
    // The count follows the times low memory was raised, not the deliveries: the second one had no
    // listener left and is counted all the same.
    EXPECT_EQ(AppEvents::LowMemoryCount(), 2);
}

TEST_F(AppEventsTest, ReleasingUnusedResourcesRunsEveryRegisteredRelease) {
    std::vector<std::string> released;
    AppEvents::AddResourceRelease([&] { released.push_back("textures"); });
    ListenerId clips = AppEvents::AddResourceRelease([&] { released.push_back("clips"); });
    AppEvents::ReleaseUnusedResources();
    AppEvents::RemoveResourceRelease(clips);
    AppEvents::ReleaseUnusedResources();
    // The first round runs both releases in the order they were registered. The second runs only
    // the one that remains, so releasing does not use up a registration.
    EXPECT_EQ(released, (std::vector<std::string>{"textures", "clips", "textures"}));
}

TEST_F(AppEventsTest, TheHostWatchRaisesLowMemoryOncePerDrop) {
    // The watch reads this variable through a reference, so assigning to it changes what the next
    // reading returns. With a total of 1000, the limits 0.10 and 0.15 lie at 100 and 150 available
    // bytes.
    RamInfo ram{1000, 500};
    HostMemoryWatch watch(0.5f, 0.10, 0.15, [&] { return ram; });
    engine->AddSystem(&watch);
    int heard = 0;
    AppEvents::OnLowMemory().AddListener([&] { ++heard; });

    Seconds(1);
    EXPECT_EQ(heard, 0);
    ram.availableBytes = 90;  // below a tenth
    Seconds(2);
    EXPECT_EQ(heard, 1) << "still low: not raised again";
    // 120 is above the limit that raises the event but below the 150 that counts as recovery, so
    // the watch is not ready to raise again and the fall to 80 stays silent. Without this gap,
    // readings wavering around 100 would raise it repeatedly.
    ram.availableBytes = 120;  // better, but not recovered
    Seconds(1);
    ram.availableBytes = 80;
    Seconds(1);
    EXPECT_EQ(heard, 1);
    ram.availableBytes = 200;  // recovered
    Seconds(1);
    // After 200 the watch is ready again, so this drop is the second one heard.
    ram.availableBytes = 50;
    Seconds(1);
    EXPECT_EQ(heard, 2);
    // The watch is a local and the engine belongs to the fixture, so it is taken out before it
    // goes out of scope and leaves the engine with a dangling pointer.
    engine->RemoveSystem(&watch);
}

}  // namespace
}  // namespace qf::testing
