// Contact tracking: the touching pairs of each step, compared with the previous step's, turned into
// enter, stay and exit notifications for the components of both objects.
#include <algorithm>
#include <tuple>

#include "engine/physics/internal/Overlap.h"
#include "engine/physics/internal/World.h"

namespace qf::physics_internal {

namespace {
// Finds the collider pairs that touch in a step and tells the components on both sides when
// contact begins, lasts and ends. DetectTriggerOverlaps must run first, at the poses the step
// starts from; ScanContacts then turns Bullet's manifolds into pair entries, adds the trigger
// entries and leaves current sorted with one entry per pair. DiffAndDeliver walks current against
// previous, queues events, and only then calls components through Deliver and DeliverTo. Pairs are
// keyed by collider serials, lower first, so a pair matches from step to step whichever way Bullet
// orders it.
enum EventType : int { kEnter = 0, kStay = 1, kExit = 2 };

// Points farther apart than this do not count as touching (Bullet keeps points up to 0.02 apart).
constexpr float kTouchSlop = 0.01f;

// Orders pairs by first serial, then second: (1, 9) comes before (2, 3). The sort and the walk in
// DiffAndDeliver must share this order.
bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
    return std::tie(a1, b1) < std::tie(a2, b2);
}
}  // namespace

namespace {
// Calls `visit(record)` for each collider behind a Bullet object.
template <class Visit>
void ForEachPart(const btCollisionObject* object, Visit&& visit) {
    // A body stands for its whole list of solids, a lone collider for itself; an object with
    // another tag is skipped.
    if (object->getUserIndex() == kColliderTag) {
        visit(static_cast<ColliderRecord*>(object->getUserPointer()));
    } else if (object->getUserIndex() == kBodyTag) {
        for (ColliderRecord* s : static_cast<BodyRecord*>(object->getUserPointer())->solids) visit(s);
    }
}
}  // namespace

namespace {
// The step's lists grow with the crowd: doubled while a step fills over half their room, so the
// peaks of steady play find the room made while the crowd gathered, not a new allocation.
template <class List>
void KeepRoom(List& list, size_t used) {
    // With room for 100, 50 used changes nothing, while 60 used reserves 200.
    if (used * 2 > list.capacity()) list.reserve(std::max(list.capacity(), used) * 2);
}
}  // namespace

void World::DetectTriggerOverlaps() {
    triggerEntries.clear();
    btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* objA = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* objB = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // Pairs where both objects respond are left to ScanContacts, which reads their manifolds.
        if (objA->hasContactResponse() && objB->hasContactResponse()) continue;
        if (!PairAllowed(objA, objB, true)) continue;
        // Placements hold the poses the step starts from, as Bullet's own detection sees them.
        ForEachPart(objA, [&](ColliderRecord* ra) {
            ForEachPart(objB, [&](ColliderRecord* rb) {
                // Broadphase pairs only have overlapping bounds, so the shapes themselves are
                // tested here.
                if (!ra->inWorld || !rb->inWorld || !ShapesOverlap(*ra, *rb, kTouchSlop)) return;
                bool swapped = ra->serial > rb->serial;
                PairEntry& e = triggerEntries.emplace_back();
                e.a = swapped ? rb : ra;
                e.b = swapped ? ra : rb;
                e.keyA = e.a->serial;
                e.keyB = e.b->serial;
                e.trigger = true;
                e.count = 0;
            });
        });
    }
}

void World::ScanContacts() {
    current.clear();
    pointSetsUsed = 0;
    for (auto& b : bodies) b->inContact = false;
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* objA = m->getBody0();
        const btCollisionObject* objB = m->getBody1();
        if (!PairAllowed(objA, objB, true)) continue;
        const bool responds = objA->hasContactResponse() && objB->hasContactResponse();
        // Entries from here on belong to this manifold; the search below stays within them, and
        // duplicates across manifolds are merged after the sort.
        const size_t first = current.size();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchSlop) continue;
            ColliderRecord* ca = Resolve(objA, pt.m_index0);
            ColliderRecord* cb = Resolve(objB, pt.m_index1);
            if (!ca || !cb || ca == cb || !ca->inWorld || !cb->inWorld) continue;
            // Only pairs that physically respond mark a body as in contact, so passing through a
            // trigger does not.
            if (responds) {
                if (objA->getUserIndex() == kBodyTag)
                    static_cast<BodyRecord*>(objA->getUserPointer())->inContact = true;
                if (objB->getUserIndex() == kBodyTag)
                    static_cast<BodyRecord*>(objB->getUserPointer())->inContact = true;
            }
            bool swapped = ca->serial > cb->serial;
            ColliderRecord* lo = swapped ? cb : ca;
            ColliderRecord* hi = swapped ? ca : cb;
            PairEntry* entry = nullptr;
            for (size_t k = first; k < current.size(); ++k)
                if (current[k].a == lo && current[k].b == hi) entry = &current[k];
            if (!entry) {
                entry = &current.emplace_back();
                entry->a = lo;
                entry->b = hi;
                entry->keyA = lo->serial;
                entry->keyB = hi->serial;
                entry->trigger = lo->trigger || hi->trigger;
                entry->count = 0;
                // Point sets are reused from step to step, and the count of 0 keeps old points
                // from being read. Entries hold an index, not a pointer, so the list may grow and
                // move.
                if (pointSetsUsed == pointSets.size()) pointSets.emplace_back();
                entry->set = static_cast<int>(pointSetsUsed++);
            }
            if (entry->count >= Collision::kMaxContacts) continue;
            PairEntry::Point& p = PointsOf(*entry)[size_t(entry->count++)];
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            Vector3 onA = FromBt(pt.getPositionWorldOnA()), onB = FromBt(pt.getPositionWorldOnB());
            // When the pair was swapped, a is Bullet's body 1, so the normal is reversed and the
            // two surface points change places.
            p.normalTowardA = swapped ? -normal : normal;
            p.onA = swapped ? onB : onA;
            p.onB = swapped ? onA : onB;
            p.distance = pt.getDistance();
            p.impulse = pt.getAppliedImpulse();
        }
    }
    current.insert(current.end(), triggerEntries.begin(), triggerEntries.end());
    KeepRoom(triggerEntries, triggerEntries.size());
    KeepRoom(current, current.size());
    KeepRoom(pointSets, pointSetsUsed);
    triggerEntries.clear();
    std::sort(current.begin(), current.end(),
              [](const PairEntry& x, const PairEntry& y) { return KeyLess(x.keyA, x.keyB, y.keyA, y.keyB); });
    // A compound body meets another collider through several manifolds: one entry per pair.
    size_t w = 0;
    // Sorting put equal keys side by side, so comparing with the last kept entry finds duplicates.
    // w never passes i, so compacting in place does not overwrite unread entries.
    for (size_t i = 0; i < current.size(); ++i) {
        if (w > 0 && current[w - 1].keyA == current[i].keyA && current[w - 1].keyB == current[i].keyB) {
            PairEntry& into = current[w - 1];
            // The sort does not fix which duplicate comes first, so an entry without points may
            // precede one that has them; taking over the set index avoids copying.
            if (into.set < 0) {  // only the later entry has points
                into.set = current[i].set;
                into.count = current[i].count;
                continue;
            }
            for (int k = 0; k < current[i].count && into.count < Collision::kMaxContacts; ++k)
                PointsOf(into)[size_t(into.count++)] = PointsOf(current[i])[size_t(k)];
            continue;
        }
        if (w != i) current[w] = current[i];
        ++w;
    }
    current.resize(w);
}

void World::DiffAndDeliver() {
    events.clear();
    size_t i = 0, j = 0;
    while (i < current.size() || j < previous.size()) {
        // Both lists are sorted, so when the keys differ the smaller one is missing from the other
        // list. With current (1,2), (1,4) and previous (1,2), (1,3), this gives stay for (1,2),
        // exit for (1,3) and enter for (1,4).
        bool takeCurrent = j >= previous.size() || (i < current.size() && KeyLess(current[i].keyA, current[i].keyB,
                                                                                  previous[j].keyA, previous[j].keyB));
        bool takePrevious = i >= current.size() || (j < previous.size() && KeyLess(previous[j].keyA, previous[j].keyB,
                                                                                   current[i].keyA, current[i].keyB));
        if (takeCurrent) {
            const PairEntry& e = current[i];
            events.push_back({kEnter, e.trigger, e.a, e.b, static_cast<int>(i)});
            ++i;
        } else if (takePrevious) {
            const PairState& p = previous[j];
            // A pair with a dead collider ends without an exit notice. Its records are still read
            // here, so they must stay allocated until previous drops the pair.
            if (p.a->alive && p.b->alive) events.push_back({kExit, p.trigger, p.a, p.b, -1});
            ++j;
        } else {
            const PairEntry& e = current[i];
            events.push_back({kStay, e.trigger, e.a, e.b, static_cast<int>(i)});
            ++i;
            ++j;
        }
    }
    nextPrevious.clear();
    for (const PairEntry& e : current) nextPrevious.push_back({e.keyA, e.keyB, e.a, e.b, e.trigger});
    previous.swap(nextPrevious);
    KeepRoom(previous, previous.size());
    KeepRoom(nextPrevious, previous.size());
    KeepRoom(events, events.size());

    delivering = true;
    // Events refer to current by index, so current must not change until the last one is
    // delivered. Exits have no entry and pass null.
    for (const Event& ev : events)
        Deliver(ev.type, ev.trigger, ev.a, ev.b, ev.entry >= 0 ? &current[size_t(ev.entry)] : nullptr);
    delivering = false;
}

// Tells a first, then b. The first call may destroy either collider, hence the second check before
// FillCollision reads them again; DeliverTo makes the same check for triggers.
void World::Deliver(int type, bool trigger, ColliderRecord* a, ColliderRecord* b, const PairEntry* entry) {
    if (!a->alive || !b->alive) return;
    if (trigger) {
        DeliverTo(a, b, type, true, nullptr);
        DeliverTo(b, a, type, true, nullptr);
        return;
    }
    Collision collision;
    FillCollision(collision, a, b, entry, true);
    DeliverTo(a, b, type, false, &collision);
    if (!a->alive || !b->alive) return;
    FillCollision(collision, b, a, entry, false);
    DeliverTo(b, a, type, false, &collision);
}

void World::DeliverTo(ColliderRecord* self, ColliderRecord* other, int type, bool trigger, const Collision* collision) {
    if (!self->alive || !other->alive) return;
    GameObject* own = self->collider->gameObject;
    GameObject* bodyObject = self->owner ? self->owner->rb->gameObject : nullptr;
    // The collider's own object is told first, then its body's object if that is a different one,
    // so a shared object is told once.
    GameObject* targets[2] = {own, bodyObject != own ? bodyObject : nullptr};
    Collider& otherCollider = *other->collider;
    for (GameObject* target : targets) {
        if (!target) continue;
        // A component destroyed during a call keeps its memory (and its life record) until the
        // frame ends, so the record (and its queued-destroy mark) says whether it may be called.
        receivers.clear();
        // Trigger calls take values 0 to 2 and collision calls 3 to 5, so a collision stay is 3 +
        // 1 = 4. ContactCall must keep that order.
        const auto call = static_cast<Component::ContactCall>((trigger ? 0 : 3) + type);
        const auto& components = target->Components();
        // Receivers are gathered before any is called, so a notification that adds or removes
        // components does not disturb this loop.
        for (size_t k = 1; k < components.size(); ++k)
            if (components[k]->Answers(call))
                receivers.push_back({components[k].get(), components[k]->LifeRecord().get()});
        for (const Receiver& r : receivers) {
            if (!self->alive || !other->alive) return;  // the contact ended during a notification
            if (!r.life->target) continue;
            Component* c = r.component;
            if (c->IsDestroyQueued() || c->gameObject->IsDestroyQueued()) continue;  // going at frame end
            if (!c->gameObject->ActiveInHierarchy()) continue;
            if (trigger) {
                if (type == kEnter)
                    c->OnTriggerEnter(otherCollider);
                else if (type == kStay)
                    c->OnTriggerStay(otherCollider);
                else
                    c->OnTriggerExit(otherCollider);
            } else {
                if (type == kEnter)
                    c->OnCollisionEnter(*collision);
                else if (type == kStay)
                    c->OnCollisionStay(*collision);
                else
                    c->OnCollisionExit(*collision);
            }
        }
    }
}

// A dynamic body answers with its stored preVelocity, since the solver changes Bullet's own value
// while resolving the contact. Colliders without a character, body or mover count as still.
Vector3 World::VelocityOf(const ColliderRecord& rec) const {
    if (rec.kind == ShapeKind::Character) return static_cast<const CharacterController*>(rec.collider)->GetVelocity();
    if (rec.owner && rec.owner->body) {
        if (rec.owner->dynamic) return FromBt(rec.owner->preVelocity);
        return FromBt(rec.owner->body->getLinearVelocity());
    }
    if (rec.mover) return rec.mover->GetVelocity();
    return Vector3(0);
}

// Describes the contact as self sees it. Deliver reuses one Collision for both sides, so impulse
// and count are reset here. On exit entry is null, leaving no points and zero impulse, while
// relative velocity is still filled in.
void World::FillCollision(Collision& out, ColliderRecord* self, ColliderRecord* other, const PairEntry* entry,
                          bool selfIsA) const {
    out.collider = other->collider;
    out.rigidbody = other->owner ? other->owner->rb : nullptr;
    out.gameObject = other->collider->gameObject;
    out.transform = other->collider->transform;
    out.relativeVelocity = VelocityOf(*self) - VelocityOf(*other);
    out.impulse = Vector3(0);
    out.contactCount = 0;
    if (!entry) return;
    for (int k = 0; k < entry->count; ++k) {
        const PairEntry::Point& p = PointsOf(*entry)[size_t(k)];
        ContactPoint& cp = out.contacts[size_t(out.contactCount++)];
        // Normals point towards self, and the reported point lies on the other collider's surface.
        cp.normal = selfIsA ? p.normalTowardA : -p.normalTowardA;
        cp.point = selfIsA ? p.onB : p.onA;
        cp.separation = p.distance;
        cp.thisCollider = self->collider;
        cp.otherCollider = other->collider;
        // Summing along the normal gives the push on self: impulses 2 and 3 along (0, 1, 0) give a
        // (0, 5, 0) and b (0, -5, 0).
        out.impulse += cp.normal * p.impulse;
    }
}

}  // namespace qf::physics_internal
