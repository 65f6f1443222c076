// Objects: activation, lookups by type, base class and interface, instantiation and handles.
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Builds small object trees and checks activation, component lookup, copying and handles against
// them. The component classes differ in base class and interface, so that a lookup must match more
// than the concrete type and return a correctly adjusted pointer. Linked carries references and
// notes what it sees in Awake, which lets the copy tests tell whether references were redirected
// and the pose applied in time. Recorders write activation calls to the fixture's journal, as in
// the lifecycle tests.
struct IDamageLike {
    virtual ~IDamageLike() = default;
    virtual int Damage() const = 0;
};

class EnemyBase : public Component {
    QF_COMPONENT(EnemyBase)
public:
    // Tests set other values than this default, so a copy that was merely constructed anew would
    // be noticed.
    int hp = 10;
};

class Thrower : public EnemyBase, public IDamageLike {
    QF_COMPONENT(Thrower)
public:
    int Damage() const override { return 7; }
};

// The interface at another place in the object than in Thrower.
class Trap : public Component, public IDamageLike {
    QF_COMPONENT(Trap)
public:
    int spikes = 3;
    // Reads a member instead of returning a constant, so an interface pointer with the wrong
    // offset would show up as a wrong number.
    int Damage() const override { return spikes; }
};

// Holds references into its own template, which a copy must point at its own parts.
class Linked : public Component {
    QF_COMPONENT(Linked)
public:
    Handle<GameObject> part;
    Handle<EnemyBase> partEnemy;
    // Refers to something outside the template, so a copy must keep it unchanged, unlike the two
    // handles above.
    Handle<GameObject> outside;
    Vector3 seenPositionAtAwake{0};
    bool hadParentAtAwake = false;
    void Awake() override {
        // Taken here because a pose or parent set after Awake would look right by the time the
        // test inspects the copy.
        seenPositionAtAwake = transform->GetPosition();
        hadParentAtAwake = transform->GetParent() != nullptr;
    }
};

class ObjectTest : public EngineTest {
protected:
    Journal j;
};

TEST_F(ObjectTest, ActivatingRunsCreatedOnceAndEnabledBeforeReturning) {
    GameObject* o = Make("A");
    o->SetActive(false);
    // Adding to an inactive object makes no calls; Awake is held until the first activation and
    // does not run again on the second.
    AddRecorder(o, j, "A");
    EXPECT_TRUE(j.empty());
    o->SetActive(true);
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable"}));
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}));
}

TEST_F(ObjectTest, ChildOfAnInactiveParentStaysInactiveUntilTheParentActivates) {
    GameObject* parent = Make("P");
    parent->SetActive(false);
    GameObject* child = Make("C", parent->transform);
    AddRecorder(child, j, "C");
    // ActiveSelf is the object's own switch, ActiveInHierarchy also needs every ancestor to be
    // active. The child's switch stays on throughout, so activating the parent is enough to wake
    // it.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"C.Awake", "C.OnEnable"}));
}

TEST_F(ObjectTest, ComponentsAreFoundByConcreteTypeBaseClassAndInterface) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root->transform);
    child->AddComponent<Thrower>();
    EXPECT_NE(child->GetComponent<Thrower>(), nullptr);
    EXPECT_NE(child->GetComponent<EnemyBase>(), nullptr);
    ASSERT_NE(child->GetComponent<IDamageLike>(), nullptr);
    EXPECT_EQ(child->GetComponent<IDamageLike>()->Damage(), 7);
    // A plain lookup stays on the object itself; only the InChildren form reaches the child.
    EXPECT_EQ(root->GetComponent<EnemyBase>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<EnemyBase>(), nullptr);
    EXPECT_NE(child->GetComponentInParent<Transform>(), nullptr);
    EXPECT_EQ(engine->FindObjectOfType<IDamageLike>(), child->GetComponent<IDamageLike>());
    child->SetActive(false);
    // Inactive objects are skipped unless true is passed, and the engine-wide search below skips
    // them by default as well.
    EXPECT_EQ(root->GetComponentInChildren<EnemyBase>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<EnemyBase>(true), nullptr);
    EXPECT_EQ(engine->FindObjectOfType<EnemyBase>(), nullptr);
}

TEST_F(ObjectTest, RepeatedLookupsGiveTheFirstAnswerForEveryClass) {
    GameObject* thrower = Make("Thrower");
    GameObject* trap = Make("Trap");
    GameObject* plain = Make("Plain");
    thrower->AddComponent<Thrower>();
    trap->AddComponent<Trap>()->spikes = 5;
    plain->AddComponent<EnemyBase>();
    for (int round = 0; round < 3; ++round) {  // the first round works the answers out, the others reuse them
        SCOPED_TRACE(round);
        // Each round mixes classes that have the interface with one that does not, so an answer
        // remembered for one class but used for another would fail here, as would a forgotten
        // "none".
        ASSERT_NE(thrower->GetComponent<IDamageLike>(), nullptr);
        EXPECT_EQ(thrower->GetComponent<IDamageLike>()->Damage(), 7);
        // The interface part lies at its own offset inside the object; the cast works out the
        // right address independently of the lookup.
        EXPECT_EQ(thrower->GetComponent<IDamageLike>(), dynamic_cast<IDamageLike*>(thrower->GetComponent<Thrower>()));
        ASSERT_NE(trap->GetComponent<IDamageLike>(), nullptr);
        EXPECT_EQ(trap->GetComponent<IDamageLike>()->Damage(), 5);
        EXPECT_EQ(plain->GetComponent<IDamageLike>(), nullptr);
        EXPECT_EQ(trap->GetComponent<EnemyBase>(), nullptr);
        EXPECT_NE(plain->GetComponent<EnemyBase>(), nullptr);
        EXPECT_EQ(thrower->GetComponent<EnemyBase>(), thrower->GetComponent<Thrower>());
    }
}

TEST_F(ObjectTest, GetOrAddComponentAddsOnlyWhenMissing) {
    GameObject* o = Make("A");
    EnemyBase* first = o->GetOrAddComponent<EnemyBase>();
    EXPECT_EQ(o->GetOrAddComponent<EnemyBase>(), first);
    // The count shows that the second call did not add another component and merely return the
    // first.
    EXPECT_EQ(o->GetComponents<EnemyBase>().size(), 1u);
}

TEST_F(ObjectTest, HandlesReadAsAbsentAfterDestruction) {
    GameObject* o = Make("A");
    Handle<GameObject> ho(o);
    Handle<Transform> ht(o->transform);
    Handle<EnemyBase> hc(o->AddComponent<EnemyBase>());
    // Destroys the transform and components along with the object, so all three handles must go
    // empty at once, with no frame in between.
    engine->DestroyImmediate(o);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(ht);
    EXPECT_FALSE(hc);
    EXPECT_EQ(hc.Get(), nullptr);
}

TEST_F(ObjectTest, InstantiateCopiesDeeplyAndRedirectsInnerReferences) {
    GameObject* outsider = Make("Outsider");
    GameObject* tpl = engine->CreateTemplate("Enemy");
    GameObject* part = engine->CreateGameObject("Body", tpl->transform);
    part->transform->SetLocalPosition({0, 1, 0});
    part->AddComponent<EnemyBase>()->hp = 42;
    Linked* link = tpl->AddComponent<Linked>();
    link->part = part;
    link->partEnemy = part->GetComponent<EnemyBase>();
    link->outside = outsider;
    // Inactive objects are included here, so the template is left out for being a template and not
    // for being inactive.
    EXPECT_EQ(engine->FindObjectOfType<Linked>(true), nullptr) << "templates are never found";

    GameObject* copy = engine->Instantiate(*tpl, Vector3(5, 0, 0), math::Identity());
    Linked* copied = copy->GetComponent<Linked>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // The copy's handle must lead to the copy's own Body; still pointing at part would tie every
    // copy to the template.
    EXPECT_EQ(copied->part.Get(), copy->transform->Find("Body")->gameObject);
    EXPECT_EQ(copied->partEnemy.Get(), copy->transform->Find("Body")->gameObject->GetComponent<EnemyBase>());
    EXPECT_EQ(copied->partEnemy->hp, 42);
    EXPECT_EQ(copied->outside.Get(), outsider) << "references outside the copy stay as they are";
    EXPECT_EQ(link->part.Get(), part) << "the template keeps its own references";
    // The body's local offset (0, 1, 0) is added to the copy's position (5, 0, 0).
    EXPECT_EQ(copy->transform->Find("Body")->GetPosition(), Vector3(5, 1, 0));
}

TEST_F(ObjectTest, InstantiationAppliesPoseAndParentBeforeTheCopysCalls) {
    GameObject* tpl = engine->CreateTemplate("T");
    tpl->AddComponent<Linked>();
    GameObject* parent = Make("Parent");
    parent->transform->SetPosition({0, 0, 10});
    // The position is in world space even with a parent: under a parent at (0, 0, 10) the copy
    // still wakes at (1, 2, 3), not at (1, 2, 13).
    GameObject* copy = engine->Instantiate(*tpl, Vector3(1, 2, 3), math::Identity(), parent->transform);
    Linked* l = copy->GetComponent<Linked>();
    EXPECT_EQ(l->seenPositionAtAwake, Vector3(1, 2, 3));
    EXPECT_TRUE(l->hadParentAtAwake);
}

TEST_F(ObjectTest, InstantiatingALiveObjectCopiesItsCurrentState) {
    GameObject* o = Make("Live");
    o->AddComponent<EnemyBase>()->hp = 3;
    GameObject* copy = engine->Instantiate(*o);
    EXPECT_EQ(copy->GetComponent<EnemyBase>()->hp, 3);
    EXPECT_NE(copy->GetComponent<EnemyBase>(), o->GetComponent<EnemyBase>());
    // Both the original and the copy are live and found, unlike with a template, where only copies
    // count.
    EXPECT_EQ(engine->FindObjectsOfType<EnemyBase>().size(), 2u);
}

TEST_F(ObjectTest, InactiveTemplateInstantiatesInactive) {
    GameObject* tpl = engine->CreateTemplate("T");
    tpl->SetActive(false);
    AddRecorder(tpl, j, "T");
    // The copy takes over the template's inactive state, so its Awake waits for the explicit
    // activation below.
    GameObject* copy = engine->Instantiate(*tpl);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(j.empty());
    copy->SetActive(true);
    EXPECT_EQ(j, (Journal{"T.Awake", "T.OnEnable"}));
}

TEST_F(ObjectTest, FindByNameAndTag) {
    GameObject* a = Make("Hero");
    a->tag = "Player";
    Make("Other");
    EXPECT_EQ(engine->Find("Hero"), a);
    EXPECT_EQ(engine->FindWithTag("Player"), a);
    // A name that matches nothing gives null, so callers must check the result.
    EXPECT_EQ(engine->Find("Nobody"), nullptr);
}

}  // namespace
}  // namespace qf::testing
