// Methods by name: delayed calls by name and authored event bindings with constant arguments.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Binds three methods of a small component to names, then calls them through those names: after a
// delay, or through bindings stored in an event. Each method leaves a trace in a field, which
// shows whether it ran and with which argument. The names must be bound before the first call that
// uses them.
class Door : public Component {
    QF_COMPONENT(Door)
public:
    int opened = 0;
    float lastSpeed = 0;
    std::string lastName;
    void Open() { ++opened; }
    void SetSpeed(float s) { lastSpeed = s; }
    void Rename(const std::string& n) { lastName = n; }
    static void Register() {
        Methods::Bind("Open", &Door::Open);
        Methods::Bind("SetSpeed", &Door::SetSpeed);
        Methods::Bind("Rename", &Door::Rename);
    }
};

class MethodsTest : public EngineTest {
protected:
    void SetUp() override { Door::Register(); }
    // Created while the fixture is constructed, so before SetUp binds the names. That is early
    // enough, as names are looked up only by the calls in the tests.
    Door* door = Make("Door")->AddComponent<Door>();
};

TEST_F(MethodsTest, DelayedCallByNameRunsTheRegisteredMethod) {
    door->Invoke(std::string_view("Open"), 0.5f);
    EXPECT_TRUE(door->IsInvoking("Open"));
    Seconds(0.6f);
    EXPECT_EQ(door->opened, 1);
    // A delayed call runs once and is then no longer pending.
    EXPECT_FALSE(door->IsInvoking("Open"));
}

TEST_F(MethodsTest, UnknownMethodNameIsAnErrorNotACall) {
    door->Invoke(std::string_view("Fly"), 0.1f);
    // The name is refused when the call is requested, not when the delay ends.
    EXPECT_FALSE(door->IsInvoking("Fly"));
    EXPECT_TRUE(PlatformLog::Contains("Door has no method Fly"));
}

TEST_F(MethodsTest, AuthoredBindingsPassTheirConstantOrTheEventsValue) {
    Event<float> changed;
    changed.bindings.push_back({door->gameObject, "Door", "SetSpeed", MethodArg(2.5f)});
    // The event carries 9, but the binding's own constant of 2.5 is what arrives.
    changed.Invoke(9.0f);
    EXPECT_FLOAT_EQ(door->lastSpeed, 2.5f);
    // The binding is changed in place and the next Invoke follows it; the stored constant is then
    // ignored.
    changed.bindings[0].passValue = true;
    changed.Invoke(9.0f);
    EXPECT_FLOAT_EQ(door->lastSpeed, 9.0f);

    Event<> clicked;
    clicked.bindings.push_back({door->gameObject, "Door", "Rename", MethodArg(std::string("Gate"))});
    clicked.bindings.push_back({door->gameObject, "Door", "Open", {}});
    clicked.Invoke();
    EXPECT_EQ(door->lastName, "Gate");
    EXPECT_EQ(door->opened, 1);
}

TEST_F(MethodsTest, ListenersAreAddedRemovedAndBindingsToDestroyedTargetsSkipped) {
    Event<> clicked;
    int calls = 0;
    ListenerId a = clicked.AddListener([&] { ++calls; });
    // The weights tell the listeners apart: 1 means only the first ran, 11 both, 10 only the
    // second.
    clicked.AddListener([&] { calls += 10; });
    clicked.RemoveListener(a);
    clicked.Invoke();
    EXPECT_EQ(calls, 10);
    clicked.RemoveAllListeners();
    EXPECT_EQ(clicked.ListenerCount(), 0u);
    clicked.bindings.push_back({door->gameObject, "Door", "Open", {}});
    // The door pointer dangles from here on, so the test can no longer read its fields and checks
    // only the listener count.
    engine->DestroyImmediate(door->gameObject);
    clicked.Invoke();  // the target is gone: nothing is called, nothing crashes
    EXPECT_EQ(calls, 10);
}

}  // namespace
}  // namespace qf::testing
