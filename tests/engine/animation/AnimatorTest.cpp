// Animation controllers: normalised time, hooks, clip events, transitions, triggers and the
// enable switch, on a small archer controller from the fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace qf {
namespace {

// Hooks are created by the animators and not by the tests, so they report through this list. It
// lives as long as the process and is shared by the tests, which is why SetUp empties it.
std::vector<std::string>& HookLog() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes every notification it gets, with its own entry count, so tests see order and identity.
class RecordingHook : public StateHook {
public:
    // Kept per hook instance and not reset on leaving a state. A second entry that logs 2
    // therefore proves the same instance is still in use, and a 1 from another object proves it
    // has its own.
    int entries = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo& state) override {
        ++entries;
        // std::to_string writes six decimals, so the expected lines spell the entry time as
        // 0.000000 or 0.250000.
        HookLog().push_back(GetGameObject().name + " " + StateName() + " entered " + std::to_string(entries) + " at " +
                            std::to_string(state.normalizedTime));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override {
        HookLog().push_back(GetGameObject().name + " " + StateName() + " left");
    }
};

// Normalised times at which VolleyHook fired, shared and emptied in the same way as HookLog.
std::vector<float>& Volleys() {
    static std::vector<float> times;
    return times;
}

// Fires once per loop at `attackTime` of it, the way the hero's attack state shoots.
class VolleyHook : public StateHook {
public:
    float attackTime = 0.5f;
    // The normalised time that counts as the start of the current loop; the next shot is due
    // attackTime after it.
    float mark = 0;
    bool SetField(std::string_view name, const MethodArg& value) override {
        return name == "attackTime" && ReadField(value, attackTime);
    }
    // Starts from the time of entry and not from 0, since Play can enter a state part of the way
    // through.
    void OnStateEnter(Animator&, const AnimatorStateInfo& state) override { mark = state.normalizedTime; }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& state) override {
        if (state.normalizedTime < mark + attackTime) return;
        Volleys().push_back(state.normalizedTime);
        // Moves the mark to the start of the next loop, which also keeps the hook from firing
        // again in the rest of this one. With attackTime 0.7, a shot at 0.7 sets the mark to 1.0
        // and the next is due at 1.7.
        mark = state.normalizedTime + (1 - attackTime);
    }
};

// Receives the "Nock" clip event. It keeps the argument of each call, so a test can check both how
// often the event fired and with what value.
class Quiver : public Component {
    QF_COMPONENT(Quiver)
public:
    std::vector<int> nocks;
    void Nock(int arrows) { nocks.push_back(arrows); }
};

std::string ReadFixture(const std::string& name) {
    std::ifstream file(testing::FixturesDir() / "animators" / name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class AnimatorTest : public testing::EngineTest {
protected:
    // Hook types and the Nock method are registered before the controller is parsed, as the
    // fixture refers to them by name. The two shared logs are emptied so that no lines from an
    // earlier test are counted.
    void SetUp() override {
        StateHooks::Register<RecordingHook>("RecordingHook");
        StateHooks::Register<VolleyHook>("VolleyHook");
        Methods::Bind("Nock", &Quiver::Nock);
        HookLog().clear();
        Volleys().clear();
        // Parsed afresh per test, so reports made once per controller start over.
        auto result = ParseAnimatorController(ReadFixture("Archer.json"), "Archer.json");
        ASSERT_TRUE(result.Ok()) << result.error;
        archer = result.controller;
    }

    // No frame has run when this returns, so a test can still set parameters or add components
    // before the first state is entered.
    Animator* MakeArcher(const std::string& name = "Archer") {
        Animator* animator = Make(name)->AddComponent<Animator>();
        animator->SetController(archer);
        return animator;
    }

    // Idle is entered and left in the first frame; Attack starts at normalised time 0.
    Animator* MakeAttackingArcher(float speed = 1) {
        Animator* animator = MakeArcher();
        animator->SetFloat("speed", speed);
        animator->SetBool("isAttacking", true);
        Frames(1);
        EXPECT_EQ(animator->CurrentStateName(), "Attack");
        return animator;
    }

    // Parsed once in SetUp and shared as const by the animators of a test; parameters, state and
    // time belong to the animator.
    std::shared_ptr<const AnimatorController> archer;
};

TEST_F(AnimatorTest, NormalisedTimeCountsPlaysOfTheClipAtItsSpeed) {
    // The expected time is speed times seconds, and the loops are its whole part: 1.5 times 2.5 s
    // gives 3.75, so three loops are done and the fourth is at 0.75.
    struct Case {
        float speed, seconds, normalizedTime;
        int loops;
    } cases[] = {{1, 0.5f, 0.5f, 0}, {1, 1.5f, 1.5f, 1}, {1.5f, 1.5f, 2.25f, 2}, {1.5f, 2.5f, 3.75f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", " + std::to_string(c.seconds) + " s");
        Animator* animator = MakeAttackingArcher(c.speed);
        Seconds(c.seconds);
        EXPECT_NEAR(animator->NormalizedTime(), c.normalizedTime, 1e-4);
        EXPECT_EQ(animator->LoopCount(), c.loops);
        // The Shoot clip lasts one second, so the fraction left after taking off the whole loops
        // is also the clip time in seconds.
        EXPECT_NEAR(animator->ClipTime(), c.normalizedTime - c.loops, 1e-4);
        EXPECT_EQ(animator->CurrentClipName(), "Shoot");
        // Stops this archer, so it does not go on playing beside the one made for the next case.
        animator->gameObject->SetActive(false);
    }
}

TEST_F(AnimatorTest, UpdateHookFiresAtSeventyPercentOfEveryLoop) {
    for (float speed : {1.0f, 1.5f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        // Both speeds use the same list, and the count below is for one archer alone.
        Volleys().clear();
        Animator* animator = MakeAttackingArcher(speed);
        // Dividing by the speed gives 3.5 loops in either case. Shots fall due at 0.7, 1.7 and
        // 2.7, and the fourth, at 3.7, lies beyond the end, so exactly three are expected.
        Seconds(3.5f / speed);
        ASSERT_EQ(Volleys().size(), 3u);
        // How far normalised time moves in one frame of a sixtieth of a second, 0.025 at speed
        // 1.5. A hook is asked once per frame, so a shot may come up to one frame late but not
        // early.
        float frame = speed / 60;
        for (int loop = 0; loop < 3; ++loop) {
            EXPECT_GE(Volleys()[loop], loop + 0.7f);
            EXPECT_LT(Volleys()[loop], loop + 0.7f + frame + 1e-4f);
        }
        animator->gameObject->SetActive(false);
    }
}

TEST_F(AnimatorTest, OldStateIsLeftBeforeNewStateIsEnteredAndHooksKeepTheirFields) {
    Animator* animator = MakeArcher("Hero");
    animator->SetBool("isAttacking", true);
    Frames(2);
    animator->SetBool("isAttacking", false);
    // In this frame the flag is off, so Attack gives way to Idle and Idle stays. With the flag on
    // again, the next frame leaves Idle for Attack.
    Frames(1);
    animator->SetBool("isAttacking", true);
    Frames(1);
    // Each "left" stands before the "entered" that follows it, and the second entries read 2
    // because the hooks outlive their states.
    std::vector<std::string> expected = {
        "Hero Idle entered 1 at 0.000000", "Hero Idle left", "Hero Attack entered 1 at 0.000000", "Hero Attack left",
        "Hero Idle entered 2 at 0.000000", "Hero Idle left", "Hero Attack entered 2 at 0.000000"};
    EXPECT_EQ(HookLog(), expected);
}

// Two copies of one template, with a frame run after each. Had they shared a hook, the second
// copy's line would read "entered 2"; had the template itself played, its own line would come
// first in the log.
TEST_F(AnimatorTest, EachAnimatorHasItsOwnHookInstances) {
    GameObject* prefab = engine->CreateTemplate("Goblin");
    prefab->AddComponent<Animator>()->SetController(archer);
    GameObject* first = engine->Instantiate(*prefab);
    // The name goes into the log when the state is entered, so it must be set before the frame
    // runs.
    first->name = "First";
    Frames(1);
    GameObject* second = engine->Instantiate(*prefab);
    second->name = "Second";
    Frames(1);
    EXPECT_EQ(HookLog()[0], "First Idle entered 1 at 0.000000");
    EXPECT_EQ(HookLog()[1], "Second Idle entered 1 at 0.000000");
    EXPECT_TRUE(first->GetComponent<Animator>()->IsInState("Idle"));
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
    Animator* animator = MakeArcher();
    animator->SetTrigger("Kick");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Kick"));
    // The trigger has to be cleared by the transition that used it; left set, it would start
    // another kick as soon as Idle was reached.
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Kick")));
    Seconds(0.5f);  // the kick plays once, then its exit time leads back to idle
    EXPECT_TRUE(animator->IsInState("Idle"));
    // A further second in Idle gives a leftover trigger time to show itself. The count of one exit
    // below confirms there was a single kick.
    Seconds(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "Archer Kick left"), 1);
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatUsesIt) {
    Animator* animator = MakeAttackingArcher();
    animator->SetTrigger("Kick");  // the attack state has no kick transition
    Seconds(1);
    EXPECT_TRUE(animator->IsInState("Attack"));
    // A state without a matching transition leaves the trigger set, so it can still be used a
    // second later.
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("Kick")));
    animator->SetBool("isAttacking", false);
    Frames(2);  // back to idle, then straight into the waiting kick
    EXPECT_TRUE(animator->IsInState("Kick"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesWhateverPlays) {
    Animator* animator = MakeAttackingArcher();
    animator->SetTrigger("Die");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Defeat"));
    EXPECT_EQ(HookLog().back(), "Archer Defeat entered 1 at 0.000000");
    // Fired again while Defeat is already playing. A new entry would add a line ending "entered
    // 2", so an unchanged last line shows that the state goes on undisturbed.
    animator->SetTrigger("Die");
    Frames(1);
    EXPECT_EQ(HookLog().back(), "Archer Defeat entered 1 at 0.000000") << "not re-entered";
}

TEST_F(AnimatorTest, ExitTimeBelowOneIsOfferedAtTheSamePointOfEveryLoop) {
    Animator* animator = MakeAttackingArcher();
    // The times add up to 0.7, then 1.3, then 1.55. The exit point at 0.5 has passed when Combo is
    // set, the one at 1.5 is still ahead at 1.3, and the last step crosses it.
    Seconds(0.7f);
    animator->SetInteger("Combo", 3);  // too late for this loop's half-way point
    Seconds(0.6f);
    EXPECT_TRUE(animator->IsInState("Attack"));
    Seconds(0.25f);
    EXPECT_TRUE(animator->IsInState("Flourish"));
}

TEST_F(AnimatorTest, ClipEventCallsTheNamedMethodAtItsClipTime) {
    Animator* animator = MakeArcher();
    // Added before the first frame, so the receiver is on the object before the clip starts to
    // play.
    Quiver* quiver = animator->gameObject->AddComponent<Quiver>();
    animator->SetBool("isAttacking", true);
    Frames(1);
    // Stops short of the event at 0.5. The next step ends at 2.55, just past the third event at
    // 2.5, so three calls are expected, each with the argument 2.
    Seconds(0.45f);
    EXPECT_TRUE(quiver->nocks.empty());
    Seconds(2.1f);  // half-way through loops 0, 1 and 2
    EXPECT_EQ(quiver->nocks, (std::vector<int>{2, 2, 2}));
}

TEST_F(AnimatorTest, ClipEventWithoutReceiverIsReportedOnce) {
    Animator* animator = MakeAttackingArcher();
    // With no Quiver on the object, the event comes due at 0.5, 1.5 and 2.5 and finds no receiver.
    // One log line must cover the three, and the state must go on playing.
    Seconds(3);
    EXPECT_EQ(PlatformLog::Count("Animation event 'Nock'"), 1u);
    EXPECT_TRUE(animator->IsInState("Attack"));
}

TEST_F(AnimatorTest, ParametersReadBackWhatWasSet) {
    Animator* animator = MakeArcher();
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1) << "authored default";
    // Names and hashed ids are mixed between setting and reading, to show that both reach the same
    // parameter.
    animator->SetFloat(Animator::StringToHash("speed"), 1.2f);
    animator->SetBool("isAttacking", true);
    animator->SetInteger("Combo", 4);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.2f);
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("isAttacking")));
    EXPECT_EQ(animator->GetInteger("Combo"), 4);
    EXPECT_TRUE(animator->HasParameter("Kick"));
    EXPECT_FALSE(animator->HasParameter("kick")) << "names are exact";
}

TEST_F(AnimatorTest, SettingAMissingParameterChangesNothingAndIsReportedOnce) {
    Animator* animator = MakeArcher();
    Frames(1);
    // Three passes over four missing parameters, one for each setter. The two counted below must
    // be reported once and not three times, and reading a missing one gives false or 0.
    for (int i = 0; i < 3; ++i) {
        animator->SetBool("IsHitted", true);
        animator->SetTrigger("GetHurt");
        animator->SetFloat(Animator::StringToHash("Forwards"), 1);
        animator->SetInteger("Level", 2);
    }
    Frames(1);
    EXPECT_FALSE(animator->HasParameter("IsHitted"));
    EXPECT_FALSE(animator->GetBool("IsHitted"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Forwards"), 0);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(PlatformLog::Count("no parameter 'IsHitted'"), 1u);
    // The set passed a hash alone, so the report has to find its way back from the id to the
    // readable name.
    EXPECT_EQ(PlatformLog::Count("no parameter 'Forwards'"), 1u) << "named although set by id";
}

TEST_F(AnimatorTest, DisabledControllerKeepsItsStateAndTime) {
    Animator* animator = MakeAttackingArcher();
    Seconds(0.5f);
    float time = animator->NormalizedTime();
    animator->SetEnabled(false);
    Seconds(2);
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), time);
    // The clip was stopped at 0.5, short of the shot at 0.7. Two seconds of running while disabled
    // would have produced shots.
    EXPECT_TRUE(Volleys().empty());
    animator->SetEnabled(true);
    Seconds(0.5f);
    EXPECT_NEAR(animator->NormalizedTime(), time + 0.5f, 1e-4);
    // Play resumes from 0.5 and reaches 1.0, crossing 0.7 once. The single shot shows that the
    // hook kept its mark over the pause.
    EXPECT_EQ(Volleys().size(), 1u);
}

TEST_F(AnimatorTest, DeactivatedObjectAndTimeScaleZeroStandStill) {
    Animator* animator = MakeAttackingArcher();
    Seconds(0.25f);
    float time = animator->NormalizedTime();
    animator->gameObject->SetActive(false);
    Seconds(1);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), time);
    animator->gameObject->SetActive(true);
    Time::SetTimeScale(0);
    // Set while time stands still: the change must be kept but not acted on, so Attack holds until
    // the scale is 1 again and one frame has run.
    animator->SetBool("isAttacking", false);
    Seconds(1);
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), time);
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnimatorMadeWhilePausedShowsItsFirstStateAndWaits) {
    Time::SetTimeScale(0);
    Animator* animator = MakeArcher();
    animator->SetBool("isAttacking", true);
    // With time running, a single frame would carry this archer through Idle into Attack, as in
    // MakeAttackingArcher. Paused, it enters Idle and stays at time 0 however many of these frames
    // pass.
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(animator->NormalizedTime(), 0);
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Attack"));
}

TEST_F(AnimatorTest, PlaySwitchesStateAtOnce) {
    Animator* animator = MakeAttackingArcher();
    // No frame runs before the checks: state, time and the hook's entry line must be in place when
    // Play returns, and the hook is told the 0.25 start.
    animator->Play("Defeat", 0.25f);
    EXPECT_TRUE(animator->IsInState("Defeat"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
    EXPECT_EQ(HookLog().back(), "Archer Defeat entered 1 at 0.250000");
    // An unknown state name is logged and leaves the current state as it was.
    animator->Play("Nowhere");
    EXPECT_TRUE(animator->IsInState("Defeat"));
    EXPECT_TRUE(PlatformLog::Contains("no state 'Nowhere'"));
}

TEST_F(AnimatorTest, UnregisteredHookTypeIsReportedAndTheStateStillPlays) {
    // Two separate faults in one list: a type that is not registered, and a registered hook whose
    // SetField refuses "power". Neither makes the parse fail; they are logged, and the one-second
    // clip still reaches normalised time 1.
    auto result = ParseAnimatorController(
        R"({"name": "Door", "states": [{"name": "Open", "length": 1, "loop": true,
            "hooks": [{"type": "NoSuchHook"}, {"type": "VolleyHook", "fields": {"power": 3}}]}]})",
        "Door.json");
    ASSERT_TRUE(result.Ok()) << result.error;
    Animator* animator = Make("Door")->AddComponent<Animator>();
    animator->SetController(result.controller);
    Seconds(1);
    EXPECT_TRUE(PlatformLog::Contains("hook type 'NoSuchHook'"));
    EXPECT_TRUE(PlatformLog::Contains("field 'power'"));
    EXPECT_NEAR(animator->NormalizedTime(), 1, 1e-4);
}

TEST(AnimatorControllerFile, BrokenContentNamesFileAndField) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"states": [)", "broken.json: /: not valid JSON at line 1"},
        {R"({"states": []})", "broken.json: /states: a controller needs at least one state"},
        {R"({"states": [{"name": "A", "length": 0}]})", "/states/0/length: a clip length must be above 0"},
        {R"({"parameters": [{"name": "p", "type": "string"}], "states": [{"name": "A"}]})",
         "/parameters/0/type: unknown type \"string\""},
        {R"({"states": [{"name": "A", "transitions": [{"to": "Nowhere", "exitTime": 1}]}]})",
         "/states/0/transitions/0/to: no state named \"Nowhere\""},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "/states/0/transitions/0: a transition needs conditions or an exit time"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "x"}]}]}]})",
         "/states/0/transitions/0/conditions/0/parameter: no parameter named \"x\""},
        {R"({"parameters": [{"name": "b", "type": "bool"}],
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "b", "mode": "greater"}]}]}]})",
         "/conditions/0/mode: \"greater\" does not apply to parameter \"b\""},
        {R"({"parameters": [{"name": "f", "type": "float"}],
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "less"}]}]}]})",
         "/conditions/0: missing field \"threshold\""},
        {R"({"defaultState": "B", "states": [{"name": "A"}]})", "/defaultState: no state named \"B\""},
        {R"({"states": [{"name": "A", "speedParameter": "s"}]})", "/states/0/speedParameter: no float parameter"},
        {R"({"states": [{"name": "A", "events": [{"time": 2, "method": "M"}]}]})",
         "/states/0/events/0/time: outside the clip"},
        {R"({"states": [{"name": "A", "speed": 1e39}]})",
         "/states/0/speed: the number 1e+39 is beyond the range of a float"},
        {R"({"parameters": [{"name": "f", "type": "float", "default": -1e39}], "states": [{"name": "A"}]})",
         "/parameters/0/default: the number -1e+39 is beyond the range of a float"},
        {R"({"states": [{"name": "A", "events": [{"time": 0.5, "method": "M", "argument": 1e39}]}]})",
         "/states/0/events/0/argument: the number 1e+39 is beyond the range of a float"},
    };
    // Each text is built around one fault, and the fragment gives the path to the field with the
    // reason. The 1e39 cases are valid JSON numbers that fit a double but exceed the largest
    // float, about 3.4e38, so they must be refused rather than turned into infinity.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The text is parsed from memory; "broken.json" is the label that the messages start with.
        AnimatorControllerResult result = ParseAnimatorController(c.json, "broken.json");
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST(AnimatorControllerFile, FilesAreSharedAndAMissingFileIsAnError) {
    std::string path = (testing::FixturesDir() / "animators" / "Archer.json").string();
    AnimatorControllerResult first = LoadAnimatorController(path);
    ASSERT_TRUE(first.Ok()) << first.error;
    // Compares the pointers, so a second parse with equal content would fail: the same path must
    // give the same controller object.
    EXPECT_EQ(LoadAnimatorController(path).controller, first.controller);
    EXPECT_TRUE(first.controller->HasState("Kick"));
    EXPECT_TRUE(first.controller->HasParameter("speed"));
    AnimatorControllerResult missing = LoadAnimatorController("/no/such/Hero.json");
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find("/no/such/Hero.json: /: cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace qf
