// The gameplay hub: raise order, copy-on-write lists, one hub per scene, dead listeners skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/EventHandler.h"
#include "tests/game/GameTest.h"
#include "tests/support/EngineTest.h"

namespace quiverfall {
namespace {

// Raises the events of the gameplay hub and reads back which listeners ran, how often and in what
// order. A Listener reports into a list or counter owned by the test, so the result can still be
// read once the component is destroyed. MakeListener ties a listener to the fixture's shared list
// for tests about order, while tests about counts add the component directly. The hub publishes
// itself through a static Instance, so the order in which hubs are made and destroyed decides
// which one is found there.
class Listener : public qf::Component {
    QF_COMPONENT(Listener)
public:
    int calls = 0;
    std::vector<std::string>* heard = nullptr;  // outlives the listener: the order of calls
    int* outside = nullptr;                     // outlives the listener: a count of calls
    void Hear() {
        ++calls;
        if (heard) heard->push_back(gameObject->name);
        if (outside) ++*outside;
    }
};

class EventHandlerTest : public testing::GameTest {
protected:
    // Hubs and listeners each get an object of their own, so a test can destroy one without taking
    // the others along.
    EventHandler* MakeHub(const char* name = "Hub") { return Make(name)->AddComponent<EventHandler>(); }
    Listener* MakeListener(const char* name) {
        Listener* l = Make(name)->AddComponent<Listener>();
        l->heard = &heard;
        return l;
    }
    std::vector<std::string> heard;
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
    Listener* a = MakeListener("A");
    Listener* b = MakeListener("B");
    hub->OnDeath.Add(a, &Listener::Hear);
    hub->OnDeath.Add(b, &Listener::Hear);
    hub->OnDeath.Add(a, &Listener::Hear);
    hub->OnDeathInvoke();
    // The list is A, B, A. Removing A takes the one at the end and leaves A, B; removing B then
    // leaves a single A, and the second removal of B changes nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B", "A"}));
    hub->OnDeath.Remove(a, &Listener::Hear);
    heard.clear();
    hub->OnDeathInvoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B"})) << "the last A went, the first stays before B";
    hub->OnPlayerDeath.Remove(a, &Listener::Hear);  // not there: nothing changes
    hub->OnDeath.Remove(b, &Listener::Hear);
    hub->OnDeath.Remove(b, &Listener::Hear);  // no longer there
    heard.clear();
    hub->OnDeathInvoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"A"}));
}

TEST_F(EventHandlerTest, DistinctListenersAreCalledInTheOrderTheyWereAdded) {
    EventHandler* hub = MakeHub();
    // The names are not in alphabetical order, so a hub that sorted its listeners would fail.
    for (const char* name : {"Level", "Hud", "Tutorial", "Enemy"})
        hub->OnlevelClear.Add(MakeListener(name), &Listener::Hear);
    hub->OnLevelClearInvoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"Level", "Hud", "Tutorial", "Enemy"}));
}

TEST_F(EventHandlerTest, ListenerAddedDuringARaiseRunsFromTheNextRaise) {
    EventHandler* hub = MakeHub();
    Listener* late = Make("Late")->AddComponent<Listener>();
    Listener* adder = Make("Adder")->AddComponent<Listener>();
    // Each raise adds the late listener once more. The first raise runs the list as it stood,
    // without it; the second runs it once although it is added again meanwhile, so its count is 1
    // and not 2.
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
    // The second hub destroys its object while being made, so the raw pointer serves only to reach
    // that object within this frame, and the handle then reads empty.
    qf::Handle<qf::GameObject> second(MakeHub("Second")->gameObject);
    EXPECT_FALSE(second);
    EXPECT_EQ(EventHandler::Instance.Get(), first);
}

TEST_F(EventHandlerTest, DestroyedListenerIsNotCalled) {
    EventHandler* hub = MakeHub();
    int calls = 0;  // outlives the listener
    Listener* gone = Make("Gone")->AddComponent<Listener>();
    Listener* kept = Make("Kept")->AddComponent<Listener>();
    gone->outside = &calls;
    kept->outside = &calls;
    hub->OnLevelStart.Add(gone, &Listener::Hear);
    hub->OnLevelStart.Add(kept, &Listener::Hear);
    hub->OnLevelStartInvoke();
    EXPECT_EQ(calls, 2);
    engine->DestroyImmediate(gone->gameObject);
    Frames(1);  // its memory is gone too
    // The destroyed listener was never removed from the event, so the raise itself has to pass
    // over it: 2 calls before plus 1 now make 3.
    hub->OnLevelStartInvoke();
    EXPECT_EQ(calls, 3) << "only the live listener was called";
}

TEST_F(EventHandlerTest, ADestroyedHubEmptiesEveryList) {
    EventHandler* hub = MakeHub();
    Listener* l = Make("L")->AddComponent<Listener>();
    // Holds pointers into the hub itself. An event missing from this array is not covered by the
    // test.
    GameEvent* events[] = {&hub->OnIdle,  &hub->OnPatrol,      &hub->OnChase,       &hub->OnAttack,
                           &hub->OnDeath, &hub->OnLevelStart,  &hub->OnlevelClear,  &hub->OnLevelFailed,
                           &hub->OnHit,   &hub->OnPlayerDeath, &hub->OnPlayerRevive};
    for (GameEvent* e : events) e->Add(l, &Listener::Hear);
    engine->DestroyImmediate(hub->gameObject);  // its memory lasts to the end of the frame
    // No frame may be stepped before this loop, because the events live inside the destroyed hub.
    for (GameEvent* e : events) {
        EXPECT_EQ(e->Count(), 0u);
        e->Raise();
    }
    // The listener is still alive, so a count of 0 shows that the lists were emptied and not that
    // a dead listener was skipped.
    EXPECT_EQ(l->calls, 0);
}

TEST_F(EventHandlerTest, DestroyedHubReadsAbsentAndANewOnePublishesItself) {
    EventHandler* hub = MakeHub();
    engine->DestroyImmediate(hub->gameObject);
    EXPECT_FALSE(EventHandler::Instance);
    // The old hub no longer counts as present, so this one is not turned away as a second hub
    // would be.
    EventHandler* next = MakeHub("Next");
    EXPECT_EQ(EventHandler::Instance.Get(), next);
}

}  // namespace
}  // namespace quiverfall
