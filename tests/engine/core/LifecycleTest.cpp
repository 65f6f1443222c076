// Order of the lifecycle calls across creation, frames, activation and destruction.
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Records every lifecycle call in a journal and compares it with the exact expected sequence.
// Recorders are attached to objects, the engine is driven through frames or activation changes,
// and the journal is cleared just before the part under test so that earlier calls do not count.
// Frame lengths are chosen to include or avoid a physics step, since FixedUpdate entries would
// otherwise change the sequence. Hooks on a recorder's update create or destroy objects in the
// middle of a frame.
class LifecycleTest : public EngineTest {
protected:
    Journal j;  // outlives the engine: the fixture's teardown destroys the engine first
};

TEST_F(LifecycleTest, FirstFrameRunsStartThenStepThenFrameThenAfterFrame) {
    AddRecorder(Make("A"), j, "A");
    // On a live object Awake and OnEnable run while the component is being added; only Start waits
    // for the next frame.
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable"}));
    j.clear();
    engine->RunFrame(0.02f);  // exactly one physics step
    EXPECT_EQ(j, (Journal{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneBuildActivatesEveryObjectInCreationOrderAfterBuilding) {
    engine->BeginBuild();
    GameObject* a = Make("A");
    AddRecorder(a, j, "A");
    AddRecorder(Make("A1", a->transform), j, "A1");
    AddRecorder(Make("B"), j, "B");
    EXPECT_TRUE(j.empty()) << "nothing is created while the scene is still being built";
    // Ending the build releases the held calls object by object: each gets Awake and OnEnable
    // before the next one's Awake, instead of all Awakes coming first.
    engine->EndBuild();
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable"}));
}

TEST_F(LifecycleTest, SceneBuildActivatesObjectsMadeUnderAnAlreadyLiveParentLikeTheRest) {
    GameObject* keeper = Make("Keeper");  // a persistent object, live before the build
    engine->DontDestroyOnLoad(keeper);
    GameObject* shape = engine->CreateTemplate("Shape");
    AddRecorder(shape, j, "Copy");
    Frames(1);
    j.clear();
    engine->BeginBuild();
    AddRecorder(Make("A"), j, "A");
    AddRecorder(Make("KeeperChild", keeper->transform), j, "KeeperChild");
    // The parent is already live, which outside a build would activate the copy at once. The
    // copied recorder keeps the template's label and journal, so its calls appear as Copy.
    GameObject* copy = engine->Instantiate(*shape, keeper->transform);
    AddRecorder(Make("B"), j, "B");
    EXPECT_TRUE(j.empty()) << "nothing is created while the scene is still being built";
    engine->EndBuild();
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "KeeperChild.Awake", "KeeperChild.OnEnable", "Copy.Awake",
                          "Copy.OnEnable", "B.Awake", "B.OnEnable"}));
    EXPECT_TRUE(copy->ActiveInHierarchy());
    j.clear();
    engine->RunFrame(0.001f);  // no physics step
    // Only the Start calls are compared; the frame's updates follow them in the journal.
    EXPECT_EQ(std::vector<std::string>(j.begin(), j.begin() + 4),
              (Journal{"A.Start", "KeeperChild.Start", "Copy.Start", "B.Start"}));
}

TEST_F(LifecycleTest, DeactivateAndReactivateCallDisableAndEnableButNotCreateAgain) {
    GameObject* parent = Make("P");
    AddRecorder(parent, j, "P");
    AddRecorder(Make("C", parent->transform), j, "C");
    Frames(1);
    j.clear();
    parent->SetActive(false);
    // Both calls are made inside SetActive, parent before child, without a frame having to run.
    EXPECT_EQ(j, (Journal{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(parent->transform->GetChild(0)->gameObject->ActiveInHierarchy());
    j.clear();
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"P.OnEnable", "C.OnEnable"}));
    j.clear();
    engine->RunFrame(0.001f);  // no physics step
    EXPECT_EQ(j, (Journal{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"})) << "Start runs once";
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsInTheNextFrameBeforeItsFirstCalls) {
    Recorder* spawner = AddRecorder(Make("S"), j, "S");
    bool spawned = false;
    spawner->onUpdate = [&](Recorder&) {
        // Without this flag the second frame would create another N and change the sequence
        // expected below.
        if (spawned) return;
        spawned = true;
        AddRecorder(Make("N"), j, "N");
    };
    Frames(1);
    EXPECT_EQ(j.back(), "S.LateUpdate");
    EXPECT_NE(std::find(j.begin(), j.end(), "N.Awake"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "N.Update"), j.end());
    j.clear();
    // Long enough for a physics step, which shows that N.Start comes even before the FixedUpdate
    // of the older object.
    engine->RunFrame(0.02f);
    EXPECT_EQ(j, (Journal{"N.Start", "S.FixedUpdate", "N.FixedUpdate", "S.Update", "N.Update", "S.LateUpdate",
                          "N.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* o = Make("A");
    AddRecorder(o, j, "A");
    Handle<GameObject> h(o);
    Frames(1);
    j.clear();
    engine->Destroy(o);
    EXPECT_TRUE(h) << "still there until the frame ends";
    engine->RunFrame(0.001f);
    // An object queued for destruction still gets the updates of its last frame.
    EXPECT_EQ(j, (Journal{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* o = Make("A");
    Recorder* r = AddRecorder(o, j, "A");
    Handle<Recorder> h(r);
    engine->Destroy(r);
    EXPECT_TRUE(r->IsDestroyQueued());
    EXPECT_FALSE(o->IsDestroyQueued());
    Frames(1);
    // From here on only the handle may be used, as r points to a destroyed component.
    EXPECT_FALSE(h);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(j.back(), "A.OnDestroy");
}

TEST_F(LifecycleTest, DestroyAfterADelayWaitsScaledSeconds) {
    GameObject* o = Make("A");
    Handle<GameObject> h(o);
    engine->Destroy(o, 0.5f);
    // 0.45 s and then 0.55 s lie on either side of the 0.5 s delay, with room for it to expire on
    // a whole frame.
    Seconds(0.45f);
    EXPECT_TRUE(h);
    Seconds(0.1f);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheDestroyedComponent) {
    Recorder* killer = AddRecorder(Make("K"), j, "K");
    GameObject* victim = Make("V");
    AddRecorder(victim, j, "V");
    Frames(1);
    j.clear();
    killer->onUpdate = [&](Recorder&) {
        // V was added after K, so its update is still due when K destroys it; the engine must pass
        // over it in the rest of this frame. Clearing the pointer keeps a later call from
        // destroying it again.
        if (victim) engine->DestroyImmediate(victim);
        victim = nullptr;
    };
    engine->RunFrame(0.001f);
    EXPECT_EQ(j, (Journal{"K.Update", "V.OnDisable", "V.OnDestroy", "K.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCalls) {
    Recorder* r = AddRecorder(Make("A"), j, "A");
    Frames(1);
    r->SetEnabled(false);
    // Cleared after disabling, so the OnDisable call is not mistaken for a frame call.
    j.clear();
    Frames(3);
    EXPECT_TRUE(j.empty());
    r->SetEnabled(true);
    EXPECT_EQ(j, (Journal{"A.OnEnable"}));
}

}  // namespace
}  // namespace qf::testing
