// Small physics scenes for tests: a fresh engine stepped one physics step per frame, shapes made in
// one line, and a component that writes down every contact notification it gets.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {

// Every contact notification one object's components received.
class ContactLog : public Component {
    QF_COMPONENT(ContactLog)
public:
    struct Entry {
        std::string what;   // "TriggerEnter", "CollisionStay", ...
        std::string other;  // the other object's name
        // This is the engine's physics step count at the moment of the call, so entries from
        // different logs can be compared.
        uint64_t step = 0;
        Vector3 normal{0};
        Vector3 relativeVelocity{0};
        int contacts = 0;
    };
    // Entries stay in the order in which the notifications arrived, and tests rely on this when
    // they read the first or last one.
    std::vector<Entry> entries;

    void OnTriggerEnter(Collider& c) override { Note("TriggerEnter", c); }
    void OnTriggerStay(Collider& c) override { Note("TriggerStay", c); }
    void OnTriggerExit(Collider& c) override { Note("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    // The result is null if nothing matches. It points into the list, so read it before further
    // steps, as a new entry may move the storage.
    const Entry* First(const std::string& what) const {
        for (auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }

private:
    // Triggers carry no contact details, so the normal, the relative velocity and the contact
    // count keep their zero defaults.
    void Note(const char* what, Collider& c) {
        entries.push_back({what, c.gameObject->name, Engine::Current().GetTime().physicsSteps});
    }
    void Note(const char* what, const Collision& c) {
        Entry e{what, c.gameObject->name, Engine::Current().GetTime().physicsSteps};
        e.contacts = c.contactCount;
        e.relativeVelocity = c.relativeVelocity;
        // A collision may come without contact points, and then there is no first contact to read.
        // The normal stays zero in that case.
        if (c.contactCount > 0) e.normal = c.GetContact(0).normal;
        entries.push_back(e);
    }
};

// Scenes are built with one-line helpers that return the component a test goes on to use, while
// the owner is reached through its gameObject.
class PhysicsTest : public EngineTest {
protected:
    // One frame of exactly one physics step.
    void Steps(int n) { engine->StepFrames(n, Time::FixedDeltaTime()); }
    uint64_t StepCount() const { return engine->GetTime().physicsSteps; }

    GameObject* Place(const std::string& name, Vector3 position) {
        GameObject* o = Make(name);
        o->transform->SetPosition(position);
        return o;
    }
    // Without a body added by the caller the box stays a still collider, so two such boxes never
    // notify each other.
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
        GameObject* o = Place(name, position);
        return o->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
            b.SetSize(size);
            b.SetTrigger(trigger);
        });
    }
    // A dynamic sphere without gravity unless asked.
    Rigidbody* Ball(const std::string& name, Vector3 position, float radius = 0.25f, bool gravity = false) {
        GameObject* o = Place(name, position);
        o->AddComponentWith<SphereCollider>([&](SphereCollider& s) { s.SetRadius(radius); });
        return o->AddComponentWith<Rigidbody>([&](Rigidbody& rb) { rb.SetUseGravity(gravity); });
    }
    // The log hears only what happens after it is added, so attach it before the steps under test.
    // Its place among the object's components can matter when another one destroys it.
    ContactLog* Log(GameObject* o) { return o->AddComponent<ContactLog>(); }
    ContactLog* Log(Component* c) { return Log(c->gameObject); }
};

}  // namespace qf::testing
