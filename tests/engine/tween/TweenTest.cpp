// Tweens: landing on end values, time scale, kill, sequences, whole numbers, jumps, shakes, loops
// and the life of a tween's object.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineTest.h"

namespace qf {
namespace {

class TweenTest : public testing::EngineTest {
protected:
    // A float tween from `start` into `value`.
    Tween Count(float start, float end, float duration) {
        // Set before the tween is made, because the tween takes no start value and reads it
        // through the getter. Both lambdas work on the fixture's one value, so two of these tweens
        // running at once would write over each other.
        value = start;
        return Tweens::Float([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    float value = 0;
};

TEST_F(TweenTest, LinearTweenLandsExactlyOnItsEndValue) {
    // Numbers such as 0.1 and 0.7 have no exact float form, so an exact landing needs the end
    // value itself to be written last; adding up steps would leave a small error.
    struct Case {
        float from, to, duration;
    } cases[] = {{0.1f, 0.7f, 0.35f}, {1, 0, 5}, {-3.3f, 12.9f, 1.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        int completions = 0;
        Count(c.from, c.to, c.duration).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Seconds(c.duration / 2);
        // The sample falls on some frame near the middle, so a thirtieth of the distance is
        // allowed: for 1 to 0 the value must be 0.5 within about 0.033.
        EXPECT_NEAR(value, (c.from + c.to) / 2, std::abs(c.to - c.from) / 30);
        // The extra 0.1 s carries the run past the end. It also means the tween is over before the
        // completions counter it refers to goes out of scope.
        Seconds(c.duration / 2 + 0.1f);
        EXPECT_EQ(value, c.to);
        EXPECT_EQ(completions, 1);
    }
    Transform* box = Make("Box")->transform;
    Vector3 end{0.1f, 2.3f, -7.7f};
    Tweens::Move(*box, end, 0.7f).SetEase(Ease::Linear);
    Seconds(1);
    EXPECT_EQ(box->GetPosition(), end);
}

TEST_F(TweenTest, TweensStandStillAtTimeScaleZeroUnlessUnscaled) {
    Tween scaled = Count(0, 1, 1).SetEase(Ease::Linear);
    float menu = 0;
    Tweens::Float([&] { return menu; }, [&](float v) { menu = v; }, 1, 1).SetEase(Ease::Linear).SetUnscaledTime();
    Seconds(0.5f);
    // Kept as it was reached instead of being compared with 0.5, because what matters is that it
    // does not move at all.
    float half = value;
    Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(value, half);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(menu, 1) << "real-time tween played on";
    Time::SetTimeScale(1);
    // 0.5 s before the stop and 0.55 s after it make 1.05 s, just past the duration. The two
    // seconds at scale zero do not count for the scaled tween.
    Seconds(0.55f);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(scaled.IsActive());
}

TEST_F(TweenTest, KilledTweenCallsNothingMore) {
    int steps = 0, completions = 0;
    Tween t = Count(0, 1, 1).OnUpdate([&] { ++steps; }).OnComplete([&] { ++completions; });
    Seconds(0.3f);
    // A plain Kill neither jumps to the end value nor completes. The value and step count of this
    // moment are compared with those a second later, when the tween would long have ended by
    // itself.
    t.Kill();
    int stepsAtKill = steps;
    float valueAtKill = value;
    Seconds(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(steps, stepsAtKill);
    EXPECT_EQ(value, valueAtKill);
    EXPECT_EQ(completions, 0);
    t.Kill(true);  // a handle to a finished tween does nothing
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    int completions = 0;
    Tween t = Count(0, 4, 1).OnComplete([&] { ++completions; });
    Seconds(0.2f);
    t.Complete();
    EXPECT_EQ(value, 4);
    EXPECT_EQ(completions, 1);
    // Runs past the point where the tween would have ended by itself, so a second completion would
    // show up here.
    Seconds(1);
    EXPECT_EQ(completions, 1);
}

// Counts how deeply a callback is re-entered; past a few levels it stops calling back, so a
// fault shows as a failed expectation instead of a stack overflow.
struct Reentry {
    // depth is the number of bodies running right now, deepest the largest that number has been,
    // and calls counts each entry, even one turned away at the limit. A deepest of 1 means the
    // callback ran but was not entered again while it was running.
    int depth = 0, deepest = 0, calls = 0;
    template <class F>
    void operator()(F&& body) {
        ++calls;
        // Tested after calls is raised and before depth is, so deepest can reach 4 and go no
        // further.
        if (depth >= 4) return;
        ++depth;
        deepest = std::max(deepest, depth);
        body();
        --depth;
    }
};

// A HUD bar or an ad countdown that ends its own tween from its own callback.
TEST_F(TweenTest, CompletingATweenFromItsOwnCallbacksEndsItOnce) {
    // Update and Completion call Complete from the tween's own callbacks while it runs by itself.
    // In the third case the test calls Complete from outside, and an update that runs as part of
    // that jump calls it once more.
    enum class From { Update, Completion, UpdateDuringACompletion };
    for (From from : {From::Update, From::Completion, From::UpdateDuringACompletion}) {
        SCOPED_TRACE(static_cast<int>(from));
        Reentry updates, completions;
        // Declared before it is assigned, because the callbacks hold it by reference and need the
        // handle of the very tween they are set on.
        Tween t;
        t = Count(0, 4, 1).OnUpdate([&] {
            updates([&] {
                // Stays true once the value has passed 1, also at the end value of 4, so an update
                // that runs while the tween is completing calls Complete again.
                if (from != From::Completion && value > 1) t.Complete();
            });
        });
        t.OnComplete([&] {
            completions([&] {
                if (from == From::Completion) t.Complete();
            });
        });
        switch (from) {
            case From::Update:
                Seconds(0.5f);
                break;
            case From::Completion:
                Seconds(1.5f);
                break;
            case From::UpdateDuringACompletion:
                Seconds(0.1f);
                t.Complete();
                break;
        }
        EXPECT_EQ(value, 4) << "the end value is applied";
        EXPECT_EQ(completions.calls, 1);
        EXPECT_EQ(updates.deepest, 1) << "no callback runs inside itself";
        EXPECT_FALSE(t.IsActive());
        int updatesAtEnd = updates.calls;
        Seconds(1);
        EXPECT_EQ(updates.calls, updatesAtEnd) << "nothing runs after the end";
        EXPECT_EQ(completions.calls, 1);
    }
}

TEST_F(TweenTest, CompletingASequenceFromInsideItEndsItOnce) {
    // The first two cases end the sequence from its first part, Callback from the point between
    // the parts, and SequenceUpdate from the sequence's own update. The second part has not
    // reached its end in any of them, so completing has to carry it there.
    enum class From { PartUpdate, PartCompletion, Callback, SequenceUpdate };
    for (From from : {From::PartUpdate, From::PartCompletion, From::Callback, From::SequenceUpdate}) {
        SCOPED_TRACE(static_cast<int>(from));
        float a = 0, b = 0;
        // One counter serves both the part's update and the sequence's update, so the check on
        // deepest also fails if one of them runs inside the other.
        Reentry updates, completions;
        Sequence s = Tweens::NewSequence();
        Tween first = Tweens::Float([&] { return a; }, [&](float v) { a = v; }, 1, 1);
        first.OnUpdate([&] {
            updates([&] {
                if (from == From::PartUpdate && a > 0.5f) s.Complete();
            });
        });
        first.OnComplete([&] {
            if (from == From::PartCompletion) s.Complete();
        });
        s.Append(first);
        s.AppendCallback([&] {
            if (from == From::Callback) s.Complete();
        });
        s.Append(Tweens::Float([&] { return b; }, [&](float v) { b = v; }, 2, 1));
        s.OnUpdate([&] {
            updates([&] {
                if (from == From::SequenceUpdate && a > 0.5f) s.Complete();
            });
        });
        s.OnComplete([&] { completions([] {}); });
        // Short of the full 2 s: without the early Complete the second part would be only half
        // done and b would not be 2.
        Seconds(1.5f);
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 2) << "every part lands on its end value";
        EXPECT_EQ(completions.calls, 1);
        EXPECT_EQ(updates.deepest, 1);
        EXPECT_FALSE(s.IsActive());
        Seconds(1);
        EXPECT_EQ(completions.calls, 1);
    }
}

TEST_F(TweenTest, SequenceRunsAppendedPartsInTurnAndJoinedOnesTogether) {
    std::vector<std::string> log;
    // Makes a half-second tween of v to 1 that logs its start and its end. The name is copied into
    // the callbacks because they outlive this call, while v and the log are held by reference and
    // must live as long as the sequence does.
    auto part = [&](const std::string& name, float& v) {
        return Tweens::Float([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.5f)
            .OnStart([&log, name] { log.push_back(name + " starts"); })
            .OnComplete([&log, name] { log.push_back(name + " ends"); });
    };
    float a = 0, b = 0, c = 0;
    Sequence s = Tweens::NewSequence();
    // A runs from 0 to 0.5 s, then B and C both run from 0.5 to 1 s, because Join starts its part
    // together with the last appended one. That is why the duration is 1 and not 1.5.
    s.Append(part("A", a)).Append(part("B", b)).Join(part("C", c));
    s.OnComplete([&] { log.push_back("sequence ends"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    Seconds(0.25f);
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    Seconds(0.5f);
    EXPECT_EQ(a, 1);
    EXPECT_GT(b, 0);
    // Compared exactly: both parts have the same start, length and ease, so they must be given the
    // same elapsed time in each frame.
    EXPECT_EQ(b, c);
    Seconds(0.5f);
    // Parts that start or end at the same moment do so in the order they were added, B before C,
    // and the sequence completes after its parts have.
    std::vector<std::string> expected = {"A starts", "A ends", "B starts",     "C starts",
                                         "B ends",   "C ends", "sequence ends"};
    EXPECT_EQ(log, expected);
    // Once the sequence is over, neither it nor one of its parts is left counting as an active
    // tween.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceIntervalsAndCallbacksKeepTheirPlace) {
    std::vector<std::string> log;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { log.push_back("first"); }).AppendInterval(0.5f).AppendCallback([&] {
        log.push_back("after the pause");
    });
    // 0.3 s lies inside the 0.5 s pause and the 0.6 s reached below lies beyond it, so the second
    // callback has to wait out the interval.
    Seconds(0.3f);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    Seconds(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "after the pause"}));
}

TEST_F(TweenTest, TweenOnDeactivatedObjectCompletes) {
    GameObject* coin = Make("Coin");
    bool collected = false;
    Vector3 hero{4, 0, 2};
    Tweens::Jump(*coin->transform, hero, 1, 1, 1).OnComplete([&] { collected = true; });
    // Done before a single frame has run. Code that waits for OnComplete, as a pickup would, must
    // still hear from a tween whose object was hidden on the way.
    coin->SetActive(false);
    Seconds(1.1f);
    EXPECT_TRUE(collected);
    EXPECT_EQ(coin->transform->GetPosition(), hero);
}

TEST_F(TweenTest, TweenOnDestroyedObjectEndsQuietly) {
    GameObject* enemy = Make("Enemy");
    int steps = 0, completions = 0;
    Tween move =
        Tweens::Move(*enemy->transform, {0, 0, 5}, 1).OnUpdate([&] { ++steps; }).OnComplete([&] { ++completions; });
    // This tween only writes a number of the fixture, so SetTarget is what ties its life to the
    // enemy. The move above needs no such call, as it works on the enemy's own transform.
    Tween bar = Count(1, 0, 1).SetTarget(enemy).OnComplete([&] { ++completions; });
    Seconds(0.3f);
    engine->Destroy(enemy);
    Frames(1);  // destruction happens at the end of this frame
    // Read after that frame, because the move may still take a step before the enemy is gone.
    int stepsAfterDestroy = steps;
    Seconds(1);
    EXPECT_EQ(steps, stepsAfterDestroy);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(bar.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceEndsQuietlyWhenAPartsObjectIsDestroyed) {
    GameObject* enemy = Make("Enemy");
    bool restored = false;
    Sequence shake = Tweens::NewSequence();
    shake.Append(Tweens::Scale(*enemy->transform, {1, 1.2f, 1}, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::ShakeScale(*enemy->transform, 0.5f, 0.4f, 10, 90, true));
    shake.OnComplete([&] { restored = true; });  // would touch the enemy's transform
    Seconds(0.2f);
    engine->Destroy(enemy);
    // Goes past 0.5 s, where the sequence would have completed. No target was set on the sequence
    // itself, so the loss of its parts' object has to be enough to end it without calling
    // OnComplete.
    Seconds(0.5f);
    EXPECT_FALSE(restored);
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(TweenTest, WholeNumberTweenShowsRoundedValues) {
    int countDown = 5;
    std::vector<int> shown;
    Tweens::Int([&] { return countDown; }, [&](int v) { countDown = v; }, 0, 5).SetEase(Ease::Linear).OnUpdate([&] {
        // Notes a number only when it differs from the last one, so the list holds the changes in
        // order and a count that jumped back would show up as an extra entry.
        if (shown.empty() || shown.back() != countDown) shown.push_back(countDown);
    });
    Seconds(2);
    // After 2 of 5 s the exact value is about 3, perhaps a little below it. Rounding gives 3 on
    // both sides, while cutting off the fraction could give 2.
    EXPECT_EQ(countDown, 3);
    Seconds(3.1f);
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
}

TEST_F(TweenTest, DelayedTweenTakesItsStartValueWhenItBegins) {
    Count(0, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_EQ(value, 0);
    value = 6;  // changed by game code before the tween begins
    // At 0.75 s the tween has run for 0.25 s of its 1 s: from a start of 6 that is 6 + 4 * 0.25 =
    // 7. A start of 0 taken when the tween was made would give only 2.5.
    Seconds(0.5f);
    EXPECT_GT(value, 6);
    EXPECT_LT(value, 8);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    float restart = 0, yoyo = 0;
    int restartDone = 0;
    Tweens::Float([&] { return restart; }, [&](float v) { restart = v; }, 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnComplete([&] { ++restartDone; });
    Tweens::Float([&] { return yoyo; }, [&](float v) { yoyo = v; }, 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    // Both are in the middle of their second round, one on its way up again from 0 and the other
    // on its way back down from 1, so both read about 0.5.
    Seconds(0.75f);
    EXPECT_NEAR(restart, 0.5f, 0.05f);
    EXPECT_NEAR(yoyo, 0.5f, 0.05f);
    EXPECT_EQ(restartDone, 0);
    // The three restarting rounds end at 1.5 s and the two back-and-forth rounds at 1 s. An even
    // number of back-and-forth rounds ends where it began, hence 0. OnComplete comes once for the
    // whole tween, not once a round.
    Seconds(1);
    EXPECT_EQ(restart, 1);
    EXPECT_EQ(yoyo, 0);
    EXPECT_EQ(restartDone, 1);
    Tween forever = Count(0, 1, 0.1f).SetLoops(-1);
    // Time for thirty rounds of 0.1 s; a loop count of -1 has no last one.
    Seconds(3);
    EXPECT_TRUE(forever.IsActive());
}

TEST_F(TweenTest, JumpArcsAboveThePathAndLands) {
    Transform* coin = Make("Coin")->transform;
    coin->SetPosition({0, 1, 0});
    float highest = 0;
    // Height 1.5, two hops, 1 s. Each hop takes half a second, so after 0.25 s the coin is a
    // quarter of the way along, at x = 0.5, and at the top of its arc, at y = 1 + 1.5 = 2.5.
    Tweens::Jump(*coin, {2, 1, 0}, 1.5f, 2, 1).SetEase(Ease::Linear).OnUpdate([&] {
        highest = std::max(highest, coin->GetPosition().y);
    });
    Seconds(0.25f);  // top of the first of two hops
    EXPECT_NEAR(coin->GetPosition().y, 2.5f, 0.05f);
    EXPECT_NEAR(coin->GetPosition().x, 0.5f, 0.05f);
    Seconds(0.8f);
    EXPECT_EQ(coin->GetPosition(), Vector3(2, 1, 0));
    EXPECT_NEAR(highest, 2.5f, 0.05f);
}

TEST_F(TweenTest, ScaleShakeStaysWithinItsStrengthAndReturnsToTheStartScale) {
    // A fixed seed makes the shake the same in each run, so a failure can be repeated.
    Random::Seed(7);
    Transform* enemy = Make("Enemy")->transform;
    enemy->SetLocalScale({2, 2, 2});
    float farthest = 0;
    // Without this the test would also pass for a shake that does nothing, which stays within its
    // strength and ends on the start scale too.
    bool moved = false;
    Tweens::ShakeScale(*enemy, 0.5f, 0.4f, 10, 90, true).OnUpdate([&] {
        Vector3 d = enemy->GetLocalScale() - Vector3{2};
        farthest = std::max({farthest, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
        moved = moved || d != Vector3{0};
    });
    Seconds(0.6f);
    EXPECT_TRUE(moved);
    // The strength holds for each axis on its own: from 2, none may leave the range 1.6 to 2.4.
    // The tiny extra allows for float rounding.
    EXPECT_LE(farthest, 0.4f + 1e-5f);
    EXPECT_EQ(enemy->GetLocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesAlone) {
    Transform* crack = Make("Crack")->transform;
    crack->SetLocalScale({0, 0.3f, 0});
    // Two tweens work on one scale at the same time. Each may change only its own axis, or the one
    // that runs later in a frame would undo the other's step.
    Tweens::ScaleAxis(*crack, Axis::X, 1, 0.5f);
    Tweens::ScaleAxis(*crack, Axis::Z, 1, 0.5f);
    Transform* angel = Make("Angel")->transform;
    angel->SetPosition({1, 2, 3});
    Tweens::MoveAxis(*angel, Axis::Y, 32, 1);
    Seconds(0.5f);
    // x has to end at 1 + 1 = 2, which works only if the tween keeps the x it finds in each frame.
    // Writing back the x it began with would pull the object to 1 again.
    angel->SetPosition(angel->GetPosition() + Vector3{1, 0, 0});  // other code moves it sideways
    Seconds(0.6f);
    EXPECT_EQ(crack->GetLocalScale(), Vector3(1, 0.3f, 1));
    EXPECT_EQ(angel->GetPosition(), Vector3(2, 32, 3));
}

TEST_F(TweenTest, PausedTweenWaitsAndPlaysOn) {
    Tween t = Count(0, 1, 1).SetEase(Ease::Linear);
    Seconds(0.25f);
    t.Pause();
    float held = value;
    Seconds(1);
    EXPECT_EQ(value, held);
    // A paused tween is still active, just not playing, unlike one that has ended or been killed.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // 0.25 s before the pause and 0.8 s after it make 1.05 s, enough to finish. Had Play started
    // the tween over, it would still be short of its end.
    Seconds(0.8f);
    EXPECT_EQ(value, 1);
}

TEST(Eases, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on Linear coming first, InOutBounce last and no gaps
    // between them. An ease added after InOutBounce would not be covered until this bound is
    // moved.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0), 0);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1), 1);
        // Just before the end the curve must already be near 1, which catches an ease that is
        // right at t = 1 only because that point is handled apart.
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.999f), 1, 0.05f);
    }
}

TEST(Eases, KnownValuesAndNames) {
    // InOutCubic is 4 * t^3 in its first half, so 0.25 gives 0.0625, and the second half mirrors
    // it, so 0.75 gives 1 - 0.0625 = 0.9375. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75. OutBounce
    // first touches 1 at t = 1 / 2.75, long before its end.
    struct Case {
        Ease ease;
        float t, value;
    } cases[] = {{Ease::Linear, 0.3f, 0.3f},         {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.5f, 0.5f},
                 {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InQuad, 0.5f, 0.25f},
                 {Ease::OutBounce, 1 / 2.75f, 1}};
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f);
    EXPECT_EQ(EaseFromName("InOutCubic"), Ease::InOutCubic);
    EXPECT_EQ(EaseFromName("Linear"), Ease::Linear);
    EXPECT_FALSE(EaseFromName("Wobbly").has_value());
}

}  // namespace
}  // namespace qf
