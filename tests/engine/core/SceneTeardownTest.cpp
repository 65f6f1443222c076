// Objects made while a scene is torn down (a coin dropped in a disabled call, a death effect, a
// singleton made lazily) belong to that scene and go with it.
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Runs a maker in its disabled or destroy call, as a dying enemy drops a coin or an effect.
class Dropper : public Component {
    QF_COMPONENT(Dropper)
public:
    // Either may be left empty. They are handed the Dropper so that a maker can reach the dying
    // object's transform.
    std::function<void(Dropper&)> onDisable, onDestroy;
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

class SceneTeardownTest : public EngineTest {
protected:
    Journal j;
    // Set by each test before it loads. SetUp only registers a lambda that looks it up when
    // "First" is built; calling it while empty would throw.
    std::function<void()> buildFirst;

    void SetUp() override {
        engine->Scenes().Register("First", [this] { buildFirst(); });
        engine->Scenes().Register("Second", [this] { AddRecorder(Make("Next"), j, "Next"); });
    }
    Dropper* MakeDropper(const std::string& name) { return Make(name)->AddComponent<Dropper>(); }
    // Returns a handle rather than a pointer, since tests query it after the object may be gone;
    // it then reads as false.
    Handle<GameObject> MadeNamed(const std::string& name, Transform* parent = nullptr) {
        GameObject* o = Make(name, parent);
        AddRecorder(o, j, name);
        return o;
    }
    // Clearing the journal in between drops what building and running "First" wrote, so an entry
    // found later stems from the teardown or the second scene. The frames after each request let
    // the load go through and give survivors the chance to log an Update.
    void LoadFirstThenSecond() {
        engine->Scenes().LoadScene("First");
        Frames(2);
        j.clear();
        engine->Scenes().LoadScene("Second");
        Frames(2);
    }
    // Reads every remaining object's world pose, as a camera or renderer would.
    void ReadEveryPose() {
        for (Transform* t : engine->FindObjectsOfType<Transform>(true)) (void)t->GetPosition();
    }
    // Each spawn makes the next one in its destroy call, for a while.
    int spawnsLeft = 1000;
    std::function<void(Dropper&)> spawnAgain = [this](Dropper&) {
        // Counts down from 1000, so at most 999 objects are made and the chain ends even if
        // nothing else stops it. Each new Dropper gets its own copy of this function.
        if (--spawnsLeft > 0)
            Engine::Current().CreateGameObject("Spawn")->AddComponent<Dropper>()->onDestroy = spawnAgain;
    };
    // Matches a whole entry such as "Coin.Awake" and says nothing of its place in the journal.
    bool Has(const std::string& entry) const { return std::find(j.begin(), j.end(), entry) != j.end(); }
};

TEST_F(SceneTeardownTest, ObjectMadeInADisabledCallGoesWithTheOldScene) {
    Handle<GameObject> coin;
    // Nothing is made here. The outer lambda runs when "First" is built, the inner one when Enemy
    // is disabled, so the locals they write to must live until the second load is over.
    buildFirst = [&] { MakeDropper("Enemy")->onDisable = [&](Dropper&) { coin = MadeNamed("Coin"); }; };
    LoadFirstThenSecond();
    // Asserted first, because the handle would also read false if the coin had never been made.
    ASSERT_TRUE(Has("Coin.Awake")) << "the coin was made during the teardown";
    EXPECT_FALSE(coin) << "the coin is not carried alive into the next scene";
    EXPECT_EQ(engine->Find("Coin"), nullptr);
    EXPECT_TRUE(Has("Coin.OnDisable"));
    EXPECT_TRUE(Has("Coin.OnDestroy"));
    EXPECT_FALSE(Has("Coin.Update"));
    EXPECT_NE(engine->Find("Next"), nullptr);
}

TEST_F(SceneTeardownTest, ObjectMadeInADestroyCallGoesWithTheOldScene) {
    Handle<GameObject> lazy;
    buildFirst = [&] { MakeDropper("Enemy")->onDestroy = [&](Dropper&) { lazy = MadeNamed("LazySingleton"); }; };
    LoadFirstThenSecond();
    ASSERT_TRUE(Has("LazySingleton.Awake"));
    EXPECT_FALSE(lazy);
    EXPECT_TRUE(Has("LazySingleton.OnDestroy"));
    EXPECT_FALSE(Has("LazySingleton.Update"));
}

TEST_F(SceneTeardownTest, ObjectMadeInADestroyCallUnderItsDyingObjectIsDestroyedWithIt) {
    Handle<GameObject> fx, adopted;
    buildFirst = [&] {
        MakeDropper("Enemy")->onDestroy = [&](Dropper& d) {
            fx = MadeNamed("DeathFx", d.transform);
            // The second way under the dying object: DeathFx is created there, while Adopted
            // starts without a parent and is moved in.
            adopted = MadeNamed("Adopted");
            adopted->transform->SetParent(d.transform);
        };
    };
    LoadFirstThenSecond();
    EXPECT_FALSE(fx) << "a child of a destroyed object goes with it";
    EXPECT_FALSE(adopted);
    EXPECT_TRUE(Has("Adopted.OnDisable"));
    EXPECT_TRUE(Has("Adopted.OnDestroy")) << "a child that was created gets its destroy call";
    ReadEveryPose();  // no object is left pointing at a freed parent
}

TEST_F(SceneTeardownTest, ChildMadeUnderAnObjectDestroyedDuringPlayGoesWithIt) {
    Dropper* enemy = MakeDropper("Enemy");
    Handle<GameObject> fx;
    enemy->onDestroy = [&](Dropper& d) { fx = MadeNamed("DeathFx", d.transform); };
    engine->Destroy(enemy->gameObject);
    Frames(1);
    // The child is gone within the same frame as its parent. The further frame and the pose reads
    // then run without either.
    EXPECT_FALSE(fx);
    Frames(1);
    ReadEveryPose();
}

TEST_F(SceneTeardownTest, PersistentObjectsMadeDuringTheTeardownSurvive) {
    Handle<GameObject> loader;
    buildFirst = [&] {
        MakeDropper("Enemy")->onDisable = [&](Dropper&) {
            loader = MadeNamed("Loader");
            // Asked for while the teardown is already under way, so a list of survivors fixed
            // before the disabled calls would miss it.
            engine->DontDestroyOnLoad(loader.Get());
        };
    };
    LoadFirstThenSecond();
    EXPECT_TRUE(loader) << "an object asked to survive loads does";
    EXPECT_TRUE(Has("Loader.Update"));
}

TEST_F(SceneTeardownTest, AnObjectThatKeepsMakingObjectsStillEndsTheTeardown) {
    buildFirst = [&] { MakeDropper("Spawner")->onDestroy = spawnAgain; };
    LoadFirstThenSecond();
    EXPECT_NE(engine->Find("Next"), nullptr);
    // One log entry for the whole teardown, not one for each spawn.
    EXPECT_EQ(PlatformLog::Count("scene teardown"), 1u);
    EXPECT_GT(spawnsLeft, 0) << "the teardown gave up before the spawner did";
}

}  // namespace
}  // namespace qf::testing
