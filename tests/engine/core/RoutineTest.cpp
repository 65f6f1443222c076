// Timed routines: waits, their frame granularity, the time scale and the stop rules.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Checks when timed routines and delayed calls move on, and what ends them. Runner supplies the
// routines: they count their progress in steps, and Count also stamps the frame it ended on, so a
// test starts one, steps the engine with Frames or Seconds and reads the counters. The fixture
// gives every test a new Runner on its own object. The parameterised cases compare the clocks; the
// later tests cover the stop rules, which differ: switching the object off ends a routine but not
// a delayed call.
class Runner : public Component {
    QF_COMPONENT(Runner)
public:
    int steps = 0;
    uint64_t endFrame = 0;

    Routine Count(WaitAwaiter wait, int times) {
        for (int i = 0; i < times; ++i) {
            ++steps;
            // Awaits a copy, so every pass starts its wait from an unused awaiter.
            co_await WaitAwaiter(wait);
        }
        // Stays 0 until the last wait is over, so tests can read 0 as "still waiting".
        endFrame = Time::FrameCount();
    }
    Routine Forever() {
        while (true) {
            ++steps;
            co_await NextFrame();
        }
    }
    Routine Inner() {
        co_await WaitForSeconds(0.1);
        // Ten here and one in Outer tell partial results apart: 1 would mean Outer did not wait,
        // 10 that it was not resumed.
        steps += 10;
    }
    Routine Outer() {
        co_await Inner();
        steps += 1;
    }
};

// Starts a routine of its own while it is being destroyed.
class Leaver : public Runner {
    QF_COMPONENT(Leaver)
public:
    RoutineHandle late;
    void OnDestroy() override { late = StartRoutine(Forever()); }
};

class RoutineTest : public EngineTest {
protected:
    // Made while the fixture is constructed, so the engine must be ready by the end of
    // EngineTest's own constructor.
    Runner* runner = Make("R")->AddComponent<Runner>();
};

TEST_F(RoutineTest, StartRunsUpToTheFirstWait) {
    runner->StartRoutine(runner->Count(WaitForSeconds(1), 3));
    // This step comes from StartRoutine itself; no frame has run yet.
    EXPECT_EQ(runner->steps, 1);
}

struct WaitCase {
    const char* name;
    WaitAwaiter wait;
    float timeScale;
    // Length of the run in unscaled time: 0.5 is 30 frames even at time scale 0.
    float seconds;
    int expectedSteps;
};

// The interface adds only the parameter, because the test base class already comes in through
// RoutineTest.
class RoutineWaits : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, AdvanceAsTheirClockDoes) {
    const WaitCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    // A thousand passes are more than the longest case uses up, so steps ends as one for the start
    // plus one for each finished wait.
    runner->StartRoutine(runner->Count(c.wait, 1000));
    Seconds(c.seconds);
    EXPECT_EQ(runner->steps, c.expectedSteps);
}

// A quarter-second wait ends four times in a second, so 1 + 4 = 5. Half a second at 60 frames a
// second gives 1 + 30 = 31, and 50 physics steps in a second give 51. A clock that stands still
// leaves only the first step.
INSTANTIATE_TEST_SUITE_P(, RoutineWaits,
                         ::testing::Values(WaitCase{"ScaledSeconds", WaitForSeconds(0.25), 1, 1.0f, 5},
                                           WaitCase{"ScaledSecondsStandStillAtScale0", WaitForSeconds(0.25), 0, 1.0f,
                                                    1},
                                           WaitCase{"RealSeconds", WaitForSecondsRealtime(0.25), 1, 1.0f, 5},
                                           WaitCase{"RealSecondsRunAtScale0", WaitForSecondsRealtime(0.25), 0, 1.0f, 5},
                                           WaitCase{"Frames", NextFrame(), 0, 0.5f, 31},
                                           WaitCase{"PhysicsSteps", WaitForFixedUpdate(), 1, 1.0f, 51},
                                           WaitCase{"PhysicsStepsStandStillAtScale0", WaitForFixedUpdate(), 0, 1.0f, 1},
                                           WaitCase{"EndOfFrame", WaitForEndOfFrame(), 0, 0.5f, 31}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RoutineTest, TinyWaitTakesExactlyOneFrame) {
    // Two millionths of a second still cost a whole frame: the wait neither ends within the
    // starting call nor slips to a second frame.
    runner->StartRoutine(runner->Count(WaitForSeconds(0.000002), 1));
    engine->RunFrame(1.0f / 60);
    EXPECT_EQ(runner->endFrame, 1u);
}

TEST_F(RoutineTest, TenShortWaitsTakeTenFramesAt60Fps) {
    // A frame lasts about 0.0167 s, longer than the wait, and the time left over is not passed on.
    // Ten waits therefore cost ten frames, not the six that 0.1 s would fill.
    runner->StartRoutine(runner->Count(WaitForSeconds(0.01), 10));
    Frames(9);
    EXPECT_EQ(runner->endFrame, 0u);
    Frames(1);
    EXPECT_EQ(runner->endFrame, 10u);
}

TEST_F(RoutineTest, OneSecondWaitEndsOnTheSixtiethFrame) {
    // Sixty steps of 1/60 need not add up to exactly 1 in floating point, so this pins the end to
    // frame 60 rather than 61.
    runner->StartRoutine(runner->Count(WaitForSeconds(1), 1));
    Frames(59);
    EXPECT_EQ(runner->endFrame, 0u);
    Frames(1);
    EXPECT_EQ(runner->endFrame, 60u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    runner->StartRoutine(runner->Forever());
    Frames(2);
    runner->gameObject->SetActive(false);
    // Switched on again before counting, so a routine that had only been paused would show up.
    runner->gameObject->SetActive(true);
    int before = runner->steps;
    Frames(3);
    EXPECT_EQ(runner->steps, before);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    runner->StartRoutine(runner->Forever());
    runner->SetEnabled(false);
    int before = runner->steps;
    Frames(3);
    EXPECT_EQ(runner->steps, before + 3);
}

TEST_F(RoutineTest, StopOneByHandleAndAllOfAComponent) {
    RoutineHandle a = runner->StartRoutine(runner->Forever());
    RoutineHandle b = runner->StartRoutine(runner->Forever());
    runner->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    runner->StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());
    int before = runner->steps;
    Frames(2);
    EXPECT_EQ(runner->steps, before);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutine) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    engine->Destroy(runner->gameObject);
    // One frame lets the requested destruction be carried out.
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedInItsOwnersDestroyCallDoesNotOutliveIt) {
    Leaver* leaver = runner->gameObject->AddComponent<Leaver>();
    Frames(1);
    engine->Destroy(leaver);  // the component alone: its object stays live
    Frames(1);
    EXPECT_EQ(engine->Routines().Count(), 0u);
    // The scheduler looks at every routine's owner when an object is switched off.
    Make("Other")->SetActive(false);
    runner->gameObject->SetActive(false);
    Frames(2);
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, ANotANumberWaitEndsLikeAZeroWait) {
    for (WaitAwaiter wait : {WaitForSeconds(std::nan("")), WaitForSecondsRealtime(std::nan(""))}) {
        Runner* r = Make("NaN")->AddComponent<Runner>();
        // The frame count runs on from the first pass of this loop, so the end is measured from
        // here.
        const uint64_t start = Time::FrameCount();
        r->StartRoutine(r->Count(wait, 1));
        Frames(1);
        EXPECT_EQ(r->endFrame, start + 1);
    }
}

TEST_F(RoutineTest, RoutineStartedOnAnotherObjectBelongsToThatObject) {
    Runner* other = Make("Other")->AddComponent<Runner>();
    other->StartRoutine(runner->Forever());  // runner's code, owned by other
    other->gameObject->SetActive(false);
    int before = runner->steps;
    Frames(2);
    EXPECT_EQ(runner->steps, before);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToTheEndFirst) {
    runner->StartRoutine(runner->Outer());
    EXPECT_EQ(runner->steps, 0);
    Seconds(0.2f);
    EXPECT_EQ(runner->steps, 11);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectStartsNothing) {
    runner->gameObject->SetActive(false);
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(runner->steps, 0);
}

// ---- delayed calls ----

TEST_F(RoutineTest, DelayedCallFiresOnADeactivatedObject) {
    int calls = 0;
    runner->Invoke("Ping", 0.5f, [&] { ++calls; });
    // This would stop a routine, but the pending call is still due at 0.5 s.
    runner->gameObject->SetActive(false);
    Seconds(0.6f);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, DuplicatesOfOneNameEachFire) {
    int calls = 0;
    runner->Invoke("Ping", 0.1f, [&] { ++calls; });
    runner->Invoke("Ping", 0.2f, [&] { ++calls; });
    Seconds(0.5f);
    EXPECT_EQ(calls, 2);
}

TEST_F(RoutineTest, DelayedCallsAreCancelledByNameAndByDestruction) {
    int calls = 0;
    runner->Invoke("Ping", 0.1f, [&] { ++calls; });
    runner->Invoke("Pong", 0.1f, [&] { calls += 10; });
    runner->CancelInvoke("Ping");
    EXPECT_FALSE(runner->IsInvoking("Ping"));
    EXPECT_TRUE(runner->IsInvoking("Pong"));
    runner->Invoke("Ping", 0.1f, [&] { calls += 100; });  // cancel then schedule in one call
    Seconds(0.2f);
    // Pong adds 10 and the new Ping 100. A surviving first Ping would make it 111, and a cancel
    // that also hit the later Ping would leave 10.
    EXPECT_EQ(calls, 110);

    runner->Invoke("Late", 0.5f, [&] { calls = -1; });
    engine->Destroy(runner->gameObject);
    Seconds(1);
    // Had the call outlived its owner, the count would now be -1.
    EXPECT_EQ(calls, 110);
}

TEST_F(RoutineTest, DelayedCallsStandStillAtTimeScale0) {
    int calls = 0;
    runner->Invoke("Ping", 0.1f, [&] { ++calls; });
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(1);
    // The delay was held, not lost: once time runs again, 0.2 s is enough for the 0.1 s wait.
    Seconds(0.2f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace qf::testing
