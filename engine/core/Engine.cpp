// The engine: object ownership, activation, the frame loop, delayed calls and destruction.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"

namespace qf {

namespace {
// These values must equal the ones in Component.cpp, whose default calls clear the same bits.
constexpr uint8_t kFixedBit = 1, kUpdateBit = 2, kLateBit = 4;
// Seconds of tolerance for summed rounding, so a step or a due time missed by a hair does not slip
// to the next frame.
constexpr double kTimeSlack = 1e-7;

// Maps each original's life record to the one its copy will take.
struct RemapTable final : detail::HandleRemap {
    std::unordered_map<const detail::Life*, std::shared_ptr<detail::Life>> map;
    // Null means the record lies outside the tree being copied.
    std::shared_ptr<detail::Life> Find(const detail::Life* original) const override {
        auto it = map.find(original);
        return it == map.end() ? nullptr : it->second;
    }
};

// A parent always comes before its children in the result. CloneTree depends on this, because it
// looks up the copy of a parent while making the child.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform->Children()) CollectTree(*c->gameObject, out);
}

// Rounds of objects made by the previous round's teardown calls before a scene teardown gives up.
constexpr int kTeardownRounds = 32;
}  // namespace

Engine* Engine::current = nullptr;

// Registered before any object exists, since components reach their engine through Current().
Engine::Engine() : scenes(*this) {
    assert(!current && "only one engine runs at a time");
    current = this;
    objects.reserve(1024);
    updateList.reserve(1024);
    fixedList.reserve(1024);
    lateList.reserve(1024);
}

Engine::~Engine() {
    // Components may call their services while being destroyed, so objects go first.
    std::vector<GameObject*> roots;
    // Persistent objects and templates are included here, unlike in SceneRoots.
    for (auto& o : objects)
        if (!o->transform->GetParent()) roots.push_back(o.get());
    for (GameObject* r : roots)
        if (r->activeInHierarchy) DeactivateTree(*r);
    DestroyMany(roots);
    // From here on no object is left in the list, but their memory still sits in the graveyards.
    // The current pointer is cleared last, so destructors run by these steps can still reach the
    // engine.
    routines.StopEverything();
    graveyard.clear();
    componentGraveyard.clear();
    delayedCalls.clear();
    systems.clear();
    services.clear();
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::Exists() {
    return current != nullptr;
}

// ---- objects ---------------------------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, Transform* parent, bool asTemplate) {
    // The new object is appended with the next order number, so the list stays sorted by
    // sceneOrder; EndBuild searches it on that assumption. The object is left inactive, and the
    // caller decides when to call RefreshActive.
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    raw->sceneOrder = nextOrder++;
    // Anything made under a template is part of it and so never activates.
    raw->isTemplate = asTemplate || (parent && parent->gameObject->isTemplate);
    objects.push_back(std::move(object));
    if (parent) {
        raw->transform->parent = parent;
        parent->children.push_back(raw->transform);
        // Made under an object being destroyed (in its destroy call, say): it goes with it.
        if (parent->gameObject->destroyed) Destroy(raw);
    }
    return raw;
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    GameObject* o = NewObject(std::move(name), parent, false);
    RefreshActive(*o);
    return o;
}

GameObject* Engine::CreateTemplate(std::string name) {
    // No RefreshActive follows, and a later one would refuse a template, so its components are
    // never woken.
    return NewObject(std::move(name), nullptr, true);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = CloneTree(original, parent, false);
    // CloneTree copies the local pose. Without a parent that would lose whatever the original's
    // own parents contributed, so the full pose is set instead. With a parent the local pose is
    // kept relative to it.
    if (!parent)
        copy->transform->SetPositionAndRotation(original.transform->GetPosition(), original.transform->GetRotation());
    RefreshActive(*copy);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* copy = CloneTree(original, parent, false);
    // The pose is set before activation, so Awake and OnEnable already see the object in its final
    // place.
    copy->transform->SetPositionAndRotation(position, rotation);
    RefreshActive(*copy);
    return copy;
}

// Works in three passes: list the tree, make a life record for each object and component, then
// build the copies parent first. The copies stay inactive until the caller refreshes the root.
GameObject* Engine::CloneTree(const GameObject& original, Transform* parent, bool asTemplate) {
    std::vector<GameObject*> originals;
    CollectTree(const_cast<GameObject&>(original), originals);

    // Every copy's life record exists before any component is copied, so a handle to any part
    // of the original tree can be redirected while copying.
    RemapTable remap;
    for (GameObject* o : originals) {
        remap.map[o->LifeRecord().get()] = std::make_shared<detail::Life>();
        for (auto& c : o->components) remap.map[c->LifeRecord().get()] = std::make_shared<detail::Life>();
    }

    // The previous table is put back afterwards, so a clone made while another is under way does
    // not lose the outer one's redirections.
    const detail::HandleRemap* previous = detail::activeRemap;
    detail::activeRemap = &remap;
    std::unordered_map<const GameObject*, GameObject*> copies;
    GameObject* root = nullptr;
    for (GameObject* o : originals) {
        // Only the root goes under the given parent; for the others the parent's copy was already
        // made.
        Transform* copyParent = o == &original ? parent : copies.at(o->Parent())->transform;
        GameObject* c = NewObject(o->name, copyParent, asTemplate);
        c->isTemplate = asTemplate || (copyParent && copyParent->gameObject->isTemplate);
        c->tag = o->tag;
        c->layer = o->layer;
        c->activeSelf = o->activeSelf;
        // Taking over the prepared record makes handles that were redirected before this copy
        // existed lead to it.
        c->AdoptLife(remap.map.at(o->LifeRecord().get()));
        Transform* t = c->transform;
        t->localPosition = o->transform->localPosition;
        t->localRotation = o->transform->localRotation;
        t->localScale = o->transform->localScale;
        t->Moved();
        t->AdoptLife(remap.map.at(o->transform->LifeRecord().get()));
        // Slot 0 holds the transform, which the new object already has; its fields were copied
        // above. Loops over components elsewhere start at 1 for the same reason.
        for (size_t i = 1; i < o->components.size(); ++i) {
            const Component& src = *o->components[i];
            if (src.destroyed) continue;
            std::unique_ptr<Component> clone = src.Clone();
            clone->AdoptLife(remap.map.at(src.LifeRecord().get()));
            clone->gameObject = c;
            clone->transform = t;
            c->components.push_back(std::move(clone));
        }
        copies[o] = c;
        if (!root) root = c;
    }
    detail::activeRemap = previous;
    return root;
}

// Only queues the object; RunDeferredDestroys does the work at the end of a frame. The delay runs
// on game time, so it stands still while the time scale is zero. Queuing twice is harmless, as the
// second entry finds its target gone and is dropped.
void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyed) return;
    if (delaySeconds <= 0) object->destroyQueued = true;
    pendingDestroys.push_back({object->LifeRecord(), time.gameTime + delaySeconds, true});
}

void Engine::Destroy(Component* component, float delaySeconds) {
    if (!component || component->destroyed) return;
    if (component == component->gameObject->transform) {  // a transform goes with its object
        Destroy(component->gameObject, delaySeconds);
        return;
    }
    if (delaySeconds <= 0) component->destroyQueued = true;
    pendingDestroys.push_back({component->LifeRecord(), time.gameTime + delaySeconds, false});
}

// The disable and destroy calls run before this returns, but the memory stays in the graveyard
// until the end of the frame. DestroyMany skips the object if one of its own disable calls has
// already destroyed it.
void Engine::DestroyImmediate(GameObject* object) {
    if (!object || object->destroyed) return;
    if (object->activeInHierarchy) DeactivateTree(*object);
    DestroyMany({object});
}

void Engine::DestroyImmediate(Component* component) {
    if (component) DestroyComponentNow(*component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Detaching comes first because only roots can persist: OnParentChanged clears the flag on any
    // object that has a parent.
    if (object->transform->GetParent()) object->transform->SetParent(nullptr);
    object->persistent = true;
}

GameObject* Engine::Find(std::string_view name) const {
    // The list is in creation order, so the oldest match wins.
    for (auto& o : objects)
        if (Findable(*o, false) && o->name == name) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects)
        if (Findable(*o, false) && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects)
        if (Findable(*o, false) && o->tag == tag) out.push_back(o.get());
    return out;
}

// ---- activation ------------------------------------------------------------------------------

bool Engine::PendingBuild(const GameObject& o) const {
    // Holds back only objects made since the outermost BeginBuild; older ones keep activating
    // normally during a build.
    return IsBuilding() && o.sceneOrder >= buildStartOrder;
}

// Compares the state the object should have with the one it has and acts only on a difference, so
// repeated calls are harmless. Children need no call of their own, as both tree walks reach them.
void Engine::RefreshActive(GameObject& o) {
    if (o.destroyed) return;
    GameObject* parent = o.Parent();
    bool shouldBeActive =
        o.activeSelf && !o.isTemplate && !PendingBuild(o) && (parent ? parent->activeInHierarchy : true);
    if (shouldBeActive && !o.activeInHierarchy)
        ActivateTree(o);
    else if (!shouldBeActive && o.activeInHierarchy)
        DeactivateTree(o);
}

// The flag is set first, so the object's components already see it as active in Awake. Its own
// components come before its children.
void Engine::ActivateTree(GameObject& o) {
    o.activeInHierarchy = true;
    // Index loop: a created call may add components, which then activate through Attach.
    for (size_t i = 1; i < o.components.size(); ++i) {
        AwakeAndEnable(*o.components[i]);
        if (!o.activeInHierarchy || o.destroyed) return;  // a created call switched it off
    }
    // The children are copied because the calls below may add, remove or reparent some. The walk
    // uses indices since deeper levels append to the same vector and may reallocate it.
    const size_t from = PushChildren(o), to = treeWalk.size();
    for (size_t i = from; i < to; ++i) {
        Transform* c = treeWalk[i];
        // Checked again for each child: an earlier sibling's calls may have moved it elsewhere,
        // switched it off or activated it already.
        if (c->parent == o.transform && c->gameObject->activeSelf && !c->gameObject->activeInHierarchy)
            ActivateTree(*c->gameObject);
    }
    treeWalk.resize(from);
}

// One vector serves as a stack for all levels of a tree walk, which saves an allocation per
// object. With three children the top level holds slots 0 to 2; a child with two of its own uses 3
// and 4, then cuts the vector back to 3. Each caller must restore the size it was given.
size_t Engine::PushChildren(const GameObject& o) {
    const size_t from = treeWalk.size();
    treeWalk.insert(treeWalk.end(), o.transform->children.begin(), o.transform->children.end());
    return from;
}

// Awake runs once in a component's life, as soon as its object is active, even if the component
// itself is disabled. OnEnable runs on each change to live, and Start is left to RunStarts.
void Engine::AwakeAndEnable(Component& c) {
    if (c.destroyed) return;
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
        // Awake may have destroyed the component or switched its object off; OnEnable must not
        // follow then.
        if (c.destroyed || !c.gameObject->activeInHierarchy) return;
    }
    if (c.enabled && !c.live) {
        c.live = true;
        c.OnEnable();
        QueueStart(c);
    }
}

// Components are disabled before those of the children. The flag drops first, so StartRoutine
// refuses new routines from within OnDisable. Delayed calls are left alone and still run on an
// inactive object.
void Engine::DeactivateTree(GameObject& o) {
    o.activeInHierarchy = false;
    for (size_t i = 1; i < o.components.size(); ++i) Disable(*o.components[i]);
    routines.StopAllOnObject(o);
    const size_t from = PushChildren(o), to = treeWalk.size();
    for (size_t i = from; i < to; ++i)
        if (treeWalk[i]->gameObject->activeInHierarchy) DeactivateTree(*treeWalk[i]->gameObject);
    treeWalk.resize(from);
}

void Engine::Disable(Component& c) {
    if (!c.live) return;
    // Cleared before the call, so a second disable from within OnDisable does nothing.
    c.live = false;
    c.OnDisable();
}

void Engine::SetObjectActive(GameObject& o, bool active) {
    if (o.activeSelf == active) return;
    o.activeSelf = active;
    RefreshActive(o);
}

void Engine::OnParentChanged(GameObject& o) {
    // An object under a parent shares that parent's fate, so it can no longer persist by itself.
    if (o.persistent && o.transform->GetParent()) o.persistent = false;
    RefreshActive(o);
    if (GameObject* p = o.Parent(); p && p->destroyed) Destroy(&o);
}

void Engine::OnComponentAttached(GameObject& o, Component& c) {
    // On an inactive object the component waits, and ActivateTree wakes it later.
    if (o.activeInHierarchy) AwakeAndEnable(c);
}

void Engine::OnComponentEnabledChanged(Component& c, bool enabled) {
    if (!c.gameObject->activeInHierarchy) return;
    if (enabled)
        AwakeAndEnable(c);
    else
        Disable(c);
}

void Engine::QueueStart(Component& c) {
    // Start runs once in a lifetime, and a component switched off and on before its Start is not
    // queued twice.
    if (c.started || c.startQueued) return;
    c.startQueued = true;
    startQueue.push_back(&c);
}

// ---- building scenes -------------------------------------------------------------------------

void Engine::BeginBuild() {
    // Builds may nest; only the outermost sets the boundary, so everything made at any depth is
    // held until the last EndBuild.
    if (buildDepth++ == 0) buildStartOrder = nextOrder;
}

void Engine::EndBuild() {
    if (--buildDepth > 0) return;
    // Every object made during the build, in creation order, whatever its parent: one made
    // under an object that was already live (a persistent object's child) belongs to the build
    // as much as a root does. Activating a parent runs its children, which are then skipped.
    auto first = std::partition_point(objects.begin(), objects.end(),
                                      [&](const auto& o) { return o->sceneOrder < buildStartOrder; });
    // Handles, because activating one object may destroy others or grow the list, which would
    // break iterators into it. A handle to an object that is gone gives null and is passed over.
    std::vector<Handle<GameObject>> built;
    built.reserve(static_cast<size_t>(objects.end() - first));
    for (auto it = first; it != objects.end(); ++it) built.emplace_back(it->get());
    for (auto& h : built)
        if (GameObject* o = h.Get()) RefreshActive(*o);
}

std::vector<GameObject*> Engine::SceneRoots() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects)
        if (!o->transform->GetParent() && !o->persistent && !o->isTemplate && !o->destroyed) roots.push_back(o.get());
    return roots;
}

// A round either disables or destroys, not both. In the plain case round 0 disables every active
// root, round 1 destroys them and round 2 finds nothing left.
void Engine::DestroyScene() {
    // An object made by a teardown call (a coin dropped in a disabled call, a singleton made
    // lazily in a destroy call) belongs to the old scene too: each round tears down what the
    // calls of the last one made, until nothing new appears.
    for (int round = 0;; ++round) {
        std::vector<GameObject*> roots = SceneRoots();
        if (roots.empty()) break;
        if (round == kTeardownRounds) {
            PlatformLog::Error("scene teardown: objects kept making new objects; \"" + roots.front()->name + "\" and " +
                               std::to_string(roots.size() - 1) + " more stay in the next scene");
            break;
        }
        // Every disabled call runs before any object of the old scene is gone, those of objects
        // made by disabled calls included.
        bool disabledAny = false;
        // The flags are read again for each root, since an earlier root's disable calls may have
        // changed them. The pointers stay readable because destroyed objects remain in the
        // graveyard.
        for (GameObject* r : roots)
            if (r->activeInHierarchy && !r->persistent && !r->destroyed) {
                DeactivateTree(*r);
                disabledAny = true;
            }
        if (!disabledAny) DestroyMany(roots);
    }
    // Drops the queued destroys whose targets went with the scene. Those aimed at surviving
    // persistent objects keep their due time.
    std::erase_if(pendingDestroys,
                  [](const PendingDestroy& p) { return p.target.expired() || !p.target.lock()->target; });
}

// ---- frames ----------------------------------------------------------------------------------

void Engine::RunFrame(float unscaledDeltaTime) {
    // Negative time counts as zero, so no clock runs backwards.
    float dt = std::max(0.0f, unscaledDeltaTime);
    time.frameCount++;
    time.unscaledDeltaTime = dt;
    time.unscaledTime += dt;
    time.realTime += dt;
    // The cap applies before the scale and only to game time. With a cap of 0.1 s and a scale of
    // 2, a 0.5 s frame gives a deltaTime of 0.2 while unscaledTime advances by 0.5.
    time.deltaTime = std::min(dt, Time::MaximumDeltaTime()) * time.timeScale;
    time.gameTime += time.deltaTime;

    for (size_t i = 0; i < systems.size(); ++i) systems[i]->BeginFrame();
    scenes.Update(dt);
    // Comes before physics and Update, so a component has had its Start before its first call from
    // any dispatch list.
    RunStarts();
    RunPhysics();
    Dispatch(updateList, kUpdateBit, &Component::Update);
    routines.RunFrameWaits(time.frameCount, time.gameTime, time.realTime);
    RunDelayedCalls();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Advance(time.deltaTime, dt);
    Dispatch(lateList, kLateBit, &Component::LateUpdate);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Draw();
    routines.RunEndOfFrameWaits(time.frameCount);
    // Placed after drawing, so an object queued for destruction during the frame still takes part
    // in the rest of it.
    RunDeferredDestroys();
    if (dispatchDirty) CompactDispatch();
}

void Engine::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames && !quitRequested; ++i) RunFrame(frameSeconds);
}

void Engine::StepSeconds(float seconds, float frameSeconds) {
    // The small subtraction keeps rounding from adding a frame: a quotient of 10.00001 gives 10
    // frames, while 2.5 still rounds up to 3. The frame length must be above zero.
    int frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4));
    StepFrames(frames, frameSeconds);
}

// The condition is tested before each frame, so one that already holds runs none. The limit counts
// real time, which the cap and the time scale do not affect.
bool Engine::StepUntil(const std::function<bool()>& condition, float maxSeconds, float frameSeconds) {
    double end = time.realTime + maxSeconds;
    while (!condition()) {
        if (time.realTime >= end || quitRequested) return false;
        RunFrame(frameSeconds);
    }
    return true;
}

void Engine::RunStarts() {
    // The size is read on each pass, so a component enabled by another's Start gets its own Start
    // in this same frame. Null slots are components destroyed while they waited.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i];
        if (!c) continue;
        c->startQueued = false;
        if (!c->live || c->started) continue;  // disabled before its first run: queued again on enable
        c->started = true;
        // Every component begins in all three lists; the default calls then clear the bits of
        // those its class does not override.
        c->dispatchMask = kFixedBit | kUpdateBit | kLateBit;
        fixedList.push_back(c);
        updateList.push_back(c);
        lateList.push_back(c);
        c->Start();
    }
    startQueue.clear();
}

// Runs as many fixed steps as the saved-up time covers and keeps the remainder. With a step of
// 0.02 s, a 0.05 s frame runs two steps and carries 0.01 s over, so some frames run none.
void Engine::RunPhysics() {
    // The frame's scaled time was already held to the catch-up limit times the scale; physics
    // gets all of it, so at any speed it keeps pace with the game clock.
    const double limit = double(Time::MaximumDeltaTime()) * std::max(1.0f, time.timeScale);
    time.accumulator = std::min(time.accumulator + time.deltaTime, limit);
    const double step = Time::FixedDeltaTime();
    while (time.accumulator + kTimeSlack >= step) {
        time.accumulator -= step;
        time.physicsSteps++;
        time.fixedTime += step;
        time.inPhysicsStep = true;
        Dispatch(fixedList, kFixedBit, &Component::FixedUpdate);
        // Routines waiting for a step resume after FixedUpdate but before the systems advance, so
        // what they change counts in this step.
        routines.RunPhysicsStepWaits(time.physicsSteps);
        for (size_t i = 0; i < systems.size(); ++i) systems[i]->PhysicsStep(Time::FixedDeltaTime());
        time.inPhysicsStep = false;
    }
    // The slack can let a step start a hair early and leave a tiny negative remainder.
    if (time.accumulator < 0) time.accumulator = 0;
}

void Engine::Dispatch(std::vector<Component*>& list, uint8_t bit, void (Component::*call)()) {
    // While this is above zero PurgeDestroyed empties slots instead of erasing them, so the index
    // below keeps pointing at the right component.
    ++dispatching;
    // The length is fixed up front: a component added during the walk is first called in the next
    // pass.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        // A disabled component keeps its slot, so it resumes in its old position once enabled
        // again.
        if (c->live) (c->*call)();
        // The slot is compared first because the call may have destroyed the component, which
        // empties the slot.
        if (list[i] == c && !(c->dispatchMask & bit)) {  // the class does not use this call
            list[i] = nullptr;
            dispatchDirty = true;
        }
    }
    --dispatching;
}

// Must not run during a dispatch, as erasing shifts the slots; RunFrame calls it after the last
// one.
void Engine::CompactDispatch() {
    for (auto* list : {&fixedList, &updateList, &lateList}) std::erase(*list, nullptr);
    dispatchDirty = false;
}

// ---- delayed calls ---------------------------------------------------------------------------

void Engine::ScheduleCall(Component& owner, std::string name, float delay, std::function<void()> call) {
    // The frame number is stored so that the call cannot run in the frame that scheduled it, even
    // with no delay.
    delayedCalls.push_back({&owner, owner.LifeRecord(), std::move(name), time.gameTime + std::max(0.0f, delay),
                            time.frameCount, std::move(call)});
}

void Engine::CancelCalls(const Component& owner, std::string_view name) {
    // Marked, not erased, because this may be called from within RunDelayedCalls, which walks the
    // list by index.
    for (auto& d : delayedCalls)
        if (d.owner == &owner && d.name == name) d.cancelled = true;
}

void Engine::CancelCalls(const Component& owner) {
    for (auto& d : delayedCalls)
        if (d.owner == &owner) d.cancelled = true;
}

bool Engine::HasCall(const Component& owner, std::string_view name) const {
    for (auto& d : delayedCalls)
        if (!d.cancelled && d.owner == &owner && d.name == name) return true;
    return false;
}

bool Engine::HasCall(const Component& owner) const {
    for (auto& d : delayedCalls)
        if (!d.cancelled && d.owner == &owner) return true;
    return false;
}

// Calls that are due run in the order they were scheduled, not by due time. Whether the owner is
// active is not checked, only that it still exists.
void Engine::RunDelayedCalls() {
    const size_t n = delayedCalls.size();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        DelayedCall& d = delayedCalls[i];
        if (d.cancelled) {
            any = true;
            continue;
        }
        if (d.ownerLife.expired() || !d.ownerLife.lock()->target) {
            d.cancelled = true;
            any = true;
            continue;
        }
        // A call scheduled in frame 10 runs in frame 11 at the earliest.
        if (time.frameCount <= d.frame || time.gameTime + kTimeSlack < d.due) continue;
        d.cancelled = true;  // before the call, so the call can schedule its own name again
        any = true;
        // Moved out first, since the call may schedule another and reallocate the list that holds
        // it.
        auto call = std::move(d.call);
        call();  // may append to delayedCalls: `d` is not used after this
    }
    if (any) std::erase_if(delayedCalls, [](const DelayedCall& d) { return d.cancelled; });
}

// ---- destruction -----------------------------------------------------------------------------

void Engine::RunDeferredDestroys() {
    for (size_t i = 0; i < pendingDestroys.size(); ++i) {
        // A copy, because the destroy calls below may queue more entries and move the list. The
        // loop reads the size anew, so objects queued without delay by those calls go in this same
        // pass.
        PendingDestroy p = pendingDestroys[i];
        auto life = p.target.lock();
        if (!life || !life->target) {
            p.due = -1;
        } else if (time.gameTime + kTimeSlack >= p.due) {
            if (p.isObject) {
                auto* o = static_cast<GameObject*>(life->target);
                if (o->activeInHierarchy) DeactivateTree(*o);
                DestroyMany({o});
            } else {
                DestroyComponentNow(*static_cast<Component*>(life->target));
            }
            p.due = -1;
        }
        pendingDestroys[i].due = p.due;
    }
    // A due time below zero marks an entry as done.
    std::erase_if(pendingDestroys, [](const PendingDestroy& p) { return p.due < 0; });
    // The frame's one point where destroyed objects and components are freed. Until here, raw
    // pointers to them held by callers up the stack stay readable.
    graveyard.clear();
    componentGraveyard.clear();
}

// Goes in stages: mark the whole tree, run the destroy calls, expire the handles, unlink, then
// move the objects to the graveyard. Callers deactivate the trees first, so disable calls come
// before destroy calls.
void Engine::DestroyMany(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots)
        if (!r->destroyed) CollectTree(*r, all);
    if (all.empty()) return;
    // Marked before any call runs, so a destroy call that destroys or reactivates part of the same
    // tree has no effect.
    for (GameObject* o : all) o->destroyed = true;
    for (size_t next = 0; next < all.size();) {
        for (; next < all.size(); ++next) {
            GameObject* o = all[next];
            for (size_t i = 0; i < systems.size(); ++i) systems[i]->ObjectDestroyed(*o);
            for (size_t i = 1; i < o->components.size(); ++i) {
                Component& c = *o->components[i];
                if (c.destroyed) continue;
                routines.StopAll(c);
                CancelCalls(c);
                // A component that was never woken gets no OnDestroy, so the two calls stay
                // paired.
                if (c.awoken) c.OnDestroy();
            }
            routines.StopAllOnObject(*o);
        }
        // A child made or parented under a dying object by those calls goes with it (its
        // parent's memory goes at the end of the frame).
        const size_t before = all.size();
        for (size_t k = 0; k < before; ++k) {
            const auto& kids = all[k]->transform->children;
            auto dying = [](Transform* c) { return c->gameObject->destroyed; };
            if (std::all_of(kids.begin(), kids.end(), dying)) continue;  // the usual case
            // Copied because the disable calls below can change the parent's list of children.
            std::vector<Transform*> children = kids;
            for (Transform* c : children) {
                GameObject& child = *c->gameObject;
                if (child.destroyed) continue;
                if (child.activeInHierarchy) DeactivateTree(child);
                size_t from = all.size();
                CollectTree(child, all);
                // The outer loop goes on with these. If three objects were dying and one gained a
                // child, the list grows to four and next, at 3, picks up the newcomer.
                for (size_t n = from; n < all.size(); ++n) all[n]->destroyed = true;
            }
        }
    }
    // Handles expire only after every destroy call has run, so those calls can still reach other
    // parts of the dying tree.
    for (GameObject* o : all) {
        for (auto& c : o->components) {
            c->destroyed = true;
            c->Expire();
        }
        o->Expire();
    }
    PurgeDestroyed();
    for (GameObject* r : roots) {
        Transform* p = r->transform->parent;
        // The parent of a root may survive, so its list must drop the dead child.
        if (p) std::erase(p->children, r->transform);
        r->transform->parent = nullptr;
    }
    for (GameObject* o : all) {
        o->transform->parent = nullptr;
        o->transform->Moved();
        o->transform->children.clear();
    }
    // Memory goes at the end of the frame: a caller up the stack (an activation, a dispatch)
    // may still look at the object's flags.
    for (auto& o : objects)
        if (o->destroyed) graveyard.push_back(std::move(o));
    std::erase(objects, nullptr);
}

// Runs disable, then destroy, then expires the handles. The component itself moves to the
// graveyard, so a caller still inside one of its methods can return into it.
void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed) return;
    if (&c == c.gameObject->transform) {
        DestroyImmediate(c.gameObject);
        return;
    }
    Disable(c);
    routines.StopAll(c);
    CancelCalls(c);
    if (c.awoken) c.OnDestroy();
    routines.StopAll(c);  // one it started in its destroy call goes with it
    c.destroyed = true;
    c.Expire();
    PurgeDestroyed();
    auto& list = c.gameObject->components;
    for (auto& p : list)
        if (p.get() == &c) componentGraveyard.push_back(std::move(p));
    std::erase(list, nullptr);
}

void Engine::PurgeDestroyed() {
    auto dead = [](Component* c) { return c && c->destroyed; };
    // The start queue is always emptied in place, since RunStarts may be walking it, and is
    // cleared when that walk ends.
    for (auto* list : {&fixedList, &updateList, &lateList, &startQueue}) {
        if (dispatching > 0 || list == &startQueue) {
            for (auto& c : *list)
                if (dead(c)) c = nullptr;
            dispatchDirty = true;
        } else {
            std::erase_if(*list, dead);
        }
    }
}

// ---- systems and application events ----------------------------------------------------------

// The phases walk the list by index: a service may install another (a tween or particle
// service made on first use inside a contact call) while the list is being walked.
void Engine::AddSystem(EngineSystem* system) {
    // Adding a system twice leaves one entry. The stable sort keeps systems of equal order in the
    // sequence they were added.
    if (std::find(systems.begin(), systems.end(), system) != systems.end()) return;
    systems.push_back(system);
    std::stable_sort(systems.begin(), systems.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems, system);
}

void Engine::NotifySceneActivated() {
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->SceneActivated();
}

template <class F>
static void ForEachLive(std::vector<std::unique_ptr<GameObject>>& objects, F f) {
    // The receivers are gathered before the first call, because a call may create or destroy
    // objects. One destroyed meanwhile is skipped, and one created meanwhile is not told.
    std::vector<Handle<Component>> live;
    for (auto& o : objects)
        if (o->ActiveInHierarchy())
            for (auto& c : o->Components())
                if (c->IsActiveAndEnabled()) live.emplace_back(c.get());
    for (auto& h : live)
        if (Component* c = h.Get()) f(*c);
}

void Engine::NotifyApplicationPause(bool paused) {
    ForEachLive(objects, [&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyApplicationFocus(bool focused) {
    ForEachLive(objects, [&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::NotifyApplicationQuit() {
    ForEachLive(objects, [&](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace qf
