// Physics step counts for frame-time patterns, and the scene loading sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Drives the engine with chosen frame lengths and checks how many physics steps, how much clock
// time and which scene changes result. The step cases are a table fed to one parameterized test,
// while the clock tests each build a local engine. The scene tests register two small scenes whose
// builders write to a shared journal, then request loads and run frames until the switch happens.
// The hub's static members outlive each test's engine, so the scene fixture resets them first.
struct StepCase {
    const char* name;
    std::vector<float> frames;  // unscaled seconds per frame
    float timeScale;
    uint64_t expectedSteps;
};

class PhysicsSteps : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsSteps, ComeFromAccumulatedScaledTime) {
    const StepCase& c = GetParam();
    // Set before the first frame, so that every frame of the case is scaled.
    Time::SetTimeScale(c.timeScale);
    for (float f : c.frames) engine->RunFrame(f);
    EXPECT_EQ(engine->GetTime().physicsSteps, c.expectedSteps);
}

// The count must not be negative: the cast would turn it into a huge size.
std::vector<float> Repeat(float f, int n) {
    return std::vector<float>(static_cast<size_t>(n), f);
}

INSTANTIATE_TEST_SUITE_P(, PhysicsSteps,
                         ::testing::Values(StepCase{"SixtyFramesOfASixtieth", Repeat(1.0f / 60, 60), 1, 50},
                                           StepCase{"ThirtyFps", Repeat(1.0f / 30, 30), 1, 50},
                                           StepCase{"ExactSteps", Repeat(0.02f, 10), 1, 10},
                                           StepCase{"HalfSpeed", Repeat(1.0f / 60, 60), 0.5f, 25},
                                           StepCase{"Paused", Repeat(1.0f / 60, 60), 0, 0},
                                           StepCase{"LongFrameCatchesUpAThirdOfASecond", {2.0f}, 1, 16},
                                           StepCase{"LongFrameAtDoubleSpeedFeedsTwoThirdsOfASecond", {2.0f}, 2, 33},
                                           StepCase{"LongFramesAtTripleSpeedFeedASecondEach", Repeat(0.5f, 3), 3, 150},
                                           StepCase{"ShortFramesAccumulate", Repeat(0.005f, 4), 1, 1}),
                         [](const auto& info) { return info.param.name; });

TEST(TimeTest, ClocksSeparateScaledAndRealTime) {
    Engine engine;
    Time::SetTimeScale(0.5f);
    engine.StepFrames(60);
    EXPECT_NEAR(Time::GameTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::DeltaTime(), 0.5f / 60, 1e-6f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 60, 1e-6f);
    EXPECT_EQ(Time::FrameCount(), 60u);
}

TEST(TimeTest, PhysicsGetsTheScaledTimeOfTheGameClockAtAnySpeed) {
    Engine engine;
    for (float scale : {1.0f, 2.0f, 4.0f}) {
        Time::SetTimeScale(scale);
        for (float frame : {1.0f / 60, 0.25f, 1.0f, 0.1f}) {
            const double game = engine.GetTime().gameTime, physics = engine.GetTime().fixedTime;
            engine.RunFrame(frame);
            // Physics advances in whole steps and carries the rest over, so in one frame the two
            // clocks may differ by up to one step; the extra 1e-6 absorbs rounding. The 1 s frame
            // shows that both clocks see the same limited time.
            EXPECT_NEAR(engine.GetTime().fixedTime - physics, engine.GetTime().gameTime - game,
                        Time::FixedDeltaTime() + 1e-6)
                << "scale " << scale << ", frame " << frame;
        }
    }
}

TEST(TimeTest, ANonFiniteTimeScaleIsRefusedAndTheOldOneKept) {
    Engine engine;
    PlatformLog::StartCapture();
    Time::SetTimeScale(0.5f);
    // NaN compares false with everything, infinity is greater than every finite number; the two
    // need not be caught by the same test. Each refusal logs one line, hence the count of 2 below.
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        Time::SetTimeScale(bad);
        EXPECT_EQ(Time::TimeScale(), 0.5f);
    }
    EXPECT_EQ(PlatformLog::Count("time scale"), 2u);
    engine.StepFrames(60);
    EXPECT_NEAR(Time::GameTime(), 0.5f, 1e-4f);
    PlatformLog::StopCapture();
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    Random::Seed(7);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 3));
    Random::Seed(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 3), a[static_cast<size_t>(i)]);
    for (int v : a) EXPECT_TRUE(v >= 0 && v < 3);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-2.0f, 2.0f);
        EXPECT_TRUE(f >= -2.0f && f <= 2.0f);
    }
    // The upper bound of the integer form is excluded, so equal bounds leave an empty range; the
    // lower bound is returned then.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

// Publishes itself like the gameplay scene's hub: only when no live one is published.
class Hub : public Component {
    QF_COMPONENT(Hub)
public:
    static inline Handle<Hub> Instance;
    static inline bool sawLiveOldHub = false;
    void Awake() override {
        // The handle reads as true only while its object lives, so the flag is raised if a
        // previous hub still exists when a new one wakes. The new hub takes over either way.
        if (Instance) sawLiveOldHub = true;
        Instance = this;
    }
};

class SceneTest : public EngineTest {
protected:
    Journal j;
    void SetUp() override {
        Hub::Instance.Reset();
        Hub::sawLiveOldHub = false;
        // The builder runs later, when a load activates the scene, and writes through the captured
        // fixture.
        engine->Scenes().Register("First", [this] {
            AddRecorder(Make("Old"), j, "Old");
            Make("OldHub")->AddComponent<Hub>();
        });
        engine->Scenes().Register("Second", [this] {
            Make("NewHub")->AddComponent<Hub>();
            AddRecorder(Make("N1"), j, "N1");
            AddRecorder(Make("N2"), j, "N2");
        });
    }
};

TEST_F(SceneTest, ProgressHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto load = engine->Scenes().LoadSceneAsync("First");
    ASSERT_TRUE(load);
    load->SetAllowSceneActivation(false);
    // Far longer than the load needs, so only the withheld permission can still be keeping it at
    // 0.9.
    Seconds(2);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(engine->Find("Old"), nullptr);
    load->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "First");
    EXPECT_NE(engine->Find("Old"), nullptr);
}

TEST_F(SceneTest, OldSceneIsDisabledAndGoneBeforeTheNewSceneIsCreated) {
    GameObject* keeper = Make("Keeper");
    engine->DontDestroyOnLoad(keeper);
    engine->Scenes().LoadScene("First");
    Frames(2);
    // A copy of the handle, because the new hub overwrites the static one; this copy still refers
    // to the old object and shows that it is gone.
    Handle<Hub> oldHub = Hub::Instance;
    j.clear();
    engine->Scenes().LoadScene("Second");
    Frames(1);
    EXPECT_FALSE(oldHub);
    // Whether a physics step falls into this frame depends on time carried over from earlier
    // frames, so those calls are left out of the comparison.
    std::erase_if(j, [](const std::string& e) { return e.ends_with("FixedUpdate"); });
    EXPECT_FALSE(Hub::sawLiveOldHub) << "the new hub found no live old one";
    EXPECT_EQ(Hub::Instance->Name(), "NewHub");
    EXPECT_EQ(j, (Journal{"Old.OnDisable", "Old.OnDestroy", "N1.Awake", "N1.OnEnable", "N2.Awake", "N2.OnEnable",
                          "N1.Start", "N2.Start", "N1.Update", "N2.Update", "N1.LateUpdate", "N2.LateUpdate"}));
    EXPECT_NE(engine->Find("Keeper"), nullptr) << "persistent objects survive loads";
}

TEST_F(SceneTest, AHeldLoadThatANewerLoadReplacesStillEnds) {
    auto held = engine->Scenes().LoadSceneAsync("First");
    held->SetAllowSceneActivation(false);
    Seconds(1);
    auto newer = engine->Scenes().LoadSceneAsync("Second");
    EXPECT_TRUE(engine->StepUntil([&] { return held->IsDone(); }, 1)) << "nothing waits on it for ever";
    // A replaced load also reports being done, so IsDone alone does not mean that the scene was
    // built; a caller has to ask WasReplaced too.
    EXPECT_TRUE(held->WasReplaced());
    EXPECT_FALSE(newer->WasReplaced());
    EXPECT_EQ(PlatformLog::Count("\"First\""), 1u);
    EXPECT_TRUE(PlatformLog::Lines().back().second.find("\"Second\"") != std::string::npos);
    EXPECT_TRUE(engine->StepUntil([&] { return newer->IsDone(); }, 1));
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Second");
    EXPECT_EQ(engine->Find("Old"), nullptr) << "the replaced scene is never built";
}

TEST_F(SceneTest, UnknownSceneIsAClearErrorNotACrash) {
    EXPECT_EQ(engine->Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(PlatformLog::Contains("Nowhere"));
}

}  // namespace
}  // namespace qf::testing
