// Making tweens and sequences, and the operations of their handles.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/internal/TweenSlot.h"

namespace qf {

using tween::Kind;
using tween::TweenSlot;

// ---- handles ----------------------------------------------------------------------------------

TweenSlot* Tween::Resolve() const {
    // A handle is only a pool serial, a slot index and a generation, so it is checked against the
    // live pool on every use. Callers treat null as a tween that is gone, which makes calls on
    // stale handles do nothing.
    TweenManager* m = TweenManager::Find();
    if (!m || manager == 0) return nullptr;
    TweenManager::Pool& pool = m->Slots();
    // The serial rejects handles made by another pool, whose index could otherwise hit an
    // unrelated tween here.
    if (pool.serial != manager || index >= pool.slots.size()) return nullptr;
    TweenSlot* s = pool.slots[index].get();
    // Slots are reused: a handle holding generation 3 fails here once its slot has moved on to
    // generation 4.
    return s->inUse && s->generation == generation ? s : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = Resolve()) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative delays become 0, and so does NaN, because std::max keeps its first argument when
    // the comparison is false.
    if (auto* s = Resolve()) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = Resolve()) {
        // Any negative count means endless and is stored as -1, while 0 is raised to 1: -5 gives
        // -1, 0 gives 1, 3 stays 3.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto* s = Resolve()) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (auto* s = Resolve()) {
        // The flag records that a target was given, apart from the handle itself; Tweens::Kill
        // compares the handle only when it is set. Passing null clears both.
        s->hasTarget = target != nullptr;
        s->target = Handle<Object>(const_cast<Object*>(target));
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto* s = Resolve()) s->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* s = Resolve()) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* s = Resolve()) s->onComplete = std::move(callback);
    return *this;
}

// Ends the tween, first jumping it to its end when asked. Without `complete`, the completion
// callback is not called from here.
void Tween::Kill(bool complete) {
    TweenSlot* s = Resolve();
    if (!s || !s->Live()) return;
    TweenManager::Pool& pool = TweenManager::Find()->Slots();
    // An endless tween has no end to jump to, so it is killed where it stands.
    if (complete && s->loops >= 0) {
        tween::Finish(pool, index);
        // Finish can run user callbacks, which may free or reuse the slot, so the earlier pointer
        // must not be used after it.
        s = Resolve();
        // Asked from inside the tween's own step: that step finishes it once its callback returns.
        if (!s || s->completeRequested || s->finishing) return;
    }
    s->killed = true;
    // A killed tween no longer belongs among those that run on their own, so the list is flagged
    // as out of date.
    pool.rootsDirty = true;
}

void Tween::Pause() {
    if (auto* s = Resolve()) s->paused = true;
}

void Tween::Play() {
    if (auto* s = Resolve()) s->paused = false;
}

bool Tween::IsActive() const {
    const TweenSlot* s = Resolve();
    return s && s->Live();
}

bool Tween::IsPlaying() const {
    const TweenSlot* s = Resolve();
    // A paused tween is still active: pausing changes this answer but not that of IsActive.
    return s && s->Live() && !s->paused;
}

// ---- sequences --------------------------------------------------------------------------------

Sequence& Sequence::Insert(float seconds, Tween part) {
    TweenSlot* self = Resolve();
    TweenSlot* child = part.Resolve();
    if (!self || !child) return *this;
    if (child == self || child->parent >= 0 || child->began || !child->Live()) {
        PlatformLog::Warning("A tween can join a sequence only once, before it has begun");
        return *this;
    }
    if (child->loops < 0) {
        PlatformLog::Warning("A tween that loops forever plays once inside a sequence");
        child->loops = 1;
    }
    child->parent = static_cast<int32_t>(index);
    child->startInParent = std::max(0.0f, seconds);
    self->children.push_back(part.index);
    self->sequenceLength =
        std::max(self->sequenceLength, child->startInParent + static_cast<float>(tween::Span(*child)));
    TweenManager::Find()->Slots().rootsDirty = true;
    return *this;
}

Sequence& Sequence::Append(Tween part) {
    TweenSlot* self = Resolve();
    if (!self) return *this;
    float at = self->sequenceLength;
    // Remembered so that a following Join starts together with this part rather than after it.
    self->lastAppendAt = at;
    return Insert(at, part);
}

Sequence& Sequence::Join(Tween part) {
    TweenSlot* self = Resolve();
    if (!self) return *this;
    // Appending A (1 s) and B (0.5 s), then joining C (2 s), starts B and C both at 1 s. The
    // sequence grows to 3 s, which is where the next Append goes.
    return Insert(self->lastAppendAt, part);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenSlot* self = Resolve()) {
        // The gap counts as the last appended thing, so a Join after it starts at the beginning of
        // the gap.
        self->lastAppendAt = self->sequenceLength;
        self->sequenceLength += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Checked before making the callback tween: one that could not be added would stay listed as
    // running on its own.
    if (!Resolve()) return *this;
    // The callback is a zero-length tween whose completion is the call, so it takes its place in
    // time without making the sequence longer.
    Tween call = Tweens::Make(Kind::Callback, 0);
    call.OnComplete(std::move(callback));
    return Append(call);
}

float Sequence::Duration() const {
    const TweenSlot* s = Resolve();
    return s ? s->sequenceLength : 0;
}

// ---- factories --------------------------------------------------------------------------------

Tween Tweens::Make(Kind kind, float duration) {
    TweenManager& manager = TweenManager::Get();
    TweenManager::Pool& pool = manager.Slots();
    uint32_t index = tween::Allocate(pool);
    TweenSlot& s = *pool.slots[index];
    s.kind = kind;
    s.duration = std::max(0.0f, duration);
    // Sequences and shakes progress evenly unless SetEase says otherwise; the other kinds slow
    // down towards their end.
    s.ease = kind == Kind::ShakeScale || kind == Kind::Sequence ? Ease::Linear : Ease::OutQuad;
    return Tween(pool.serial, index, s.generation);
}

Tween Tweens::MakeOn(Transform& transform, Kind kind, float duration) {
    Tween t = Make(kind, duration);
    // The slot was allocated a moment ago, so Resolve cannot fail here. The same holds for the
    // unchecked calls in the factories below.
    t.Resolve()->transform = Handle<Transform>(&transform);
    return t;
}

Tween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    Tween t = Make(Kind::Float, duration);
    // Only the accessors and the end value are stored; the getter is not called here, so no start
    // value is fixed yet.
    TweenSlot& s = *t.Resolve();
    s.getFloat = std::move(get);
    s.setFloat = std::move(set);
    s.to.x = end;
    return t;
}

Tween Tweens::Int(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    Tween t = Make(Kind::Int, duration);
    TweenSlot& s = *t.Resolve();
    s.getInt = std::move(get);
    s.setInt = std::move(set);
    s.to.x = static_cast<float>(end);
    return t;
}

Tween Tweens::Vector(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    Tween t = Make(Kind::Vector, duration);
    TweenSlot& s = *t.Resolve();
    s.getVector = std::move(get);
    s.setVector = std::move(set);
    s.to = end;
    return t;
}

Tween Tweens::Move(Transform& transform, Vector3 end, float duration) {
    Tween t = MakeOn(transform, Kind::Move, duration);
    t.Resolve()->to = end;
    return t;
}

Tween Tweens::LocalMove(Transform& transform, Vector3 end, float duration) {
    Tween t = MakeOn(transform, Kind::LocalMove, duration);
    t.Resolve()->to = end;
    return t;
}

Tween Tweens::MoveAxis(Transform& transform, Axis axis, float end, float duration) {
    Tween t = MakeOn(transform, Kind::MoveAxis, duration);
    t.Resolve()->axis = axis;
    // The end goes in x whichever axis is chosen: moving Y to 5 stores axis Y and to.x = 5.
    t.Resolve()->to.x = end;
    return t;
}

Tween Tweens::LocalMoveAxis(Transform& transform, Axis axis, float end, float duration) {
    Tween t = MakeOn(transform, Kind::LocalMoveAxis, duration);
    t.Resolve()->axis = axis;
    t.Resolve()->to.x = end;
    return t;
}

Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
    Tween t = MakeOn(transform, Kind::Scale, duration);
    t.Resolve()->to = end;
    return t;
}

Tween Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3{end}, duration);
}

Tween Tweens::ScaleAxis(Transform& transform, Axis axis, float end, float duration) {
    Tween t = MakeOn(transform, Kind::ScaleAxis, duration);
    t.Resolve()->axis = axis;
    t.Resolve()->to.x = end;
    return t;
}

Tween Tweens::Jump(Transform& transform, Vector3 end, float height, int jumps, float duration) {
    Tween t = MakeOn(transform, Kind::Jump, duration);
    TweenSlot& s = *t.Resolve();
    s.to = end;
    s.jumpHeight = height;
    // At least one jump, so zero or negative counts act as a single one.
    s.jumps = std::max(1, jumps);
    return t;
}

Tween Tweens::ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return ShakeScale(transform, duration, Vector3{strength}, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
    Tween t = MakeOn(transform, Kind::ShakeScale, duration);
    TweenSlot& s = *t.Resolve();
    s.shakeStrength = strength;
    s.vibrato = std::max(1, vibrato);
    s.randomness = std::clamp(randomness, 0.0f, 180.0f);
    s.fadeOut = fadeOut;
    return t;
}

Sequence Tweens::NewSequence() {
    // The duration stays 0 because a sequence's length comes from sequenceLength, which grows as
    // parts are added.
    Tween t = Make(Kind::Sequence, 0);
    return Sequence(t.manager, t.index, t.generation);
}

int Tweens::Kill(const Object& target, bool complete) {
    TweenManager* manager = TweenManager::Find();
    if (!manager) return 0;
    TweenManager::Pool& pool = manager->Slots();
    int killed = 0;
    // The size is read again on each pass because completion callbacks may add tweens. Slots are
    // held by pointer, so growth of the vector does not move them.
    for (size_t i = 0; i < pool.slots.size(); ++i) {
        TweenSlot& s = *pool.slots[i];
        if (!s.Live()) continue;
        // A transform tween matches its Transform even when SetTarget was never called.
        if ((s.hasTarget && s.target.Get() == &target) || s.transform.Get() == &target) {
            Tween(pool.serial, static_cast<uint32_t>(i), s.generation).Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int Tweens::KillAll(const GameObject& object, bool complete) {
    // Tweens may be tied to the object itself or to one of its components, its Transform for
    // example, so both are searched.
    int killed = Kill(object, complete);
    for (const auto& component : object.Components()) killed += Kill(*component, complete);
    return killed;
}

size_t Tweens::ActiveCount() {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->ActiveCount() : 0;
}

}  // namespace qf
