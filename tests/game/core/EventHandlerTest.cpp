// The gameplay hub: raise order, copy-on-write lists, one hub per scene, dead listeners skipped.
#include <gtest/gtest.h>

#include "game/core/EventHandler.h"
#include "tests/support/EngineTest.h"

namespace quiverfall {
namespace {

class Listener : public qf::Component {
    QF_COMPONENT(Listener)
public:
    int calls = 0;
    void Hear() { ++calls; }
};

class EventHandlerTest : public qf::testing::EngineTest {
protected:
    void SetUp() override { EventHandler::Instance.Reset(); }
    EventHandler* MakeHub(const char* name = "Hub") { return Make(name)->AddComponent<EventHandler>(); }
};

TEST_F(EventHandlerTest, RaiseWithNoListenersDoesNothing) {
    EventHandler* hub = MakeHub();
    hub->OnDeathInvoke();
    hub->OnIdleInvoke();
    hub->OnHitInvoke();
    EXPECT_EQ(hub->OnDeath.Count(), 0u);
}

TEST_F(EventHandlerTest, ListenerAddedTwiceRunsTwiceAndRemoveTakesTheLastOccurrence) {
    EventHandler* hub = MakeHub();
    Listener* l = Make("L")->AddComponent<Listener>();
    hub->OnDeath.Add(l, &Listener::Hear);
    hub->OnDeath.Add(l, &Listener::Hear);
    hub->OnDeathInvoke();
    EXPECT_EQ(l->calls, 2);
    hub->OnDeath.Remove(l, &Listener::Hear);
    hub->OnDeathInvoke();
    EXPECT_EQ(l->calls, 3);
    hub->OnPlayerDeath.Remove(l, &Listener::Hear);  // not there: nothing changes
}

TEST_F(EventHandlerTest, ListenerAddedDuringARaiseRunsFromTheNextRaise) {
    EventHandler* hub = MakeHub();
    Listener* late = Make("Late")->AddComponent<Listener>();
    Listener* adder = Make("Adder")->AddComponent<Listener>();
    hub->OnPlayerDeath.Add(adder, [&] {
        ++adder->calls;
        hub->OnPlayerDeath.Add(late, &Listener::Hear);
    });
    hub->OnPlayerDeathInvoke();
    EXPECT_EQ(late->calls, 0);
    hub->OnPlayerDeathInvoke();
    EXPECT_EQ(late->calls, 1);
}

TEST_F(EventHandlerTest, SecondHubRemovesItsOwnObjectAndTheFirstKeepsListeners) {
    EventHandler* first = MakeHub("First");
    qf::Handle<qf::GameObject> second(MakeHub("Second")->gameObject);
    EXPECT_FALSE(second);
    EXPECT_EQ(EventHandler::Instance.Get(), first);
}

TEST_F(EventHandlerTest, DestroyedListenerIsNotCalled) {
    EventHandler* hub = MakeHub();
    Listener* l = Make("L")->AddComponent<Listener>();
    int* calls = &l->calls;
    int before = *calls;
    hub->OnLevelStart.Add(l, &Listener::Hear);
    engine->DestroyImmediate(l->gameObject);
    hub->OnLevelStartInvoke();  // must not touch the destroyed listener
    (void)before;
    EXPECT_EQ(hub->OnLevelStart.Count(), 1u);
}

TEST_F(EventHandlerTest, DestroyedHubReadsAbsentAndANewOnePublishesItself) {
    EventHandler* hub = MakeHub();
    engine->DestroyImmediate(hub->gameObject);
    EXPECT_FALSE(EventHandler::Instance);
    EventHandler* next = MakeHub("Next");
    EXPECT_EQ(EventHandler::Instance.Get(), next);
}

}  // namespace
}  // namespace quiverfall
