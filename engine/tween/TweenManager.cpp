// The tween manager: the slot pool and the per-frame stepping of every tween and sequence.
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/tween/internal/TweenSlot.h"

namespace qf {

using tween::Kind;
using tween::StepResult;
using tween::TweenSlot;

namespace {

// Steps tweens held in pooled slots. Each frame Advance walks the root list, adds the scaled or
// unscaled step to a tween's elapsed time and hands that total to StepTo. StepOnce then waits out
// the delay, takes the start values, works out loop and progress, writes the value and runs the
// callbacks. A sequence takes the same path, with Apply passing its time on to its parts.
// Callbacks may kill, complete or add tweens in mid-step, so generations and flags are checked
// again afterwards, and Advance recycles slots only after its walk.
std::atomic<uint32_t> nextSerial{1};
TweenManager* live = nullptr;

float Lerp(float a, float b, float e) {
    // Returns `b` itself at the end because the formula can miss it through rounding: from 1e8 to
    // 1 in floats it gives 0. Values of `e` above 1 still overshoot, as Back and Elastic need.
    return e == 1 ? b : a + (b - a) * e;
}
Vector3 Lerp(Vector3 a, Vector3 b, float e) {
    return e == 1 ? b : a + (b - a) * e;
}

// Lists the kinds that work without a Transform. A new kind of that sort has to be added here, or
// TargetLost ends it on its first step.
bool NeedsTransform(Kind kind) {
    return kind != Kind::Float && kind != Kind::Int && kind != Kind::Vector && kind != Kind::Callback &&
           kind != Kind::Sequence;
}

bool TargetLost(const TweenSlot& s) {
    // `hasTarget` tells a target that was destroyed from one that was never set; both leave
    // `target` empty.
    return (s.hasTarget && !s.target) || (NeedsTransform(s.kind) && !s.transform);
}

// A uniform height and a uniform angle give directions spread evenly over the unit sphere.
Vector3 RandomDirection() {
    float z = Random::Range(-1.0f, 1.0f);
    float angle = glm::radians(Random::Range(0.0f, 360.0f));
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Grow reserves this many offsets in each slot, so planning a shake does not reallocate.
constexpr int kMaxShakePoints = 100;

// The shake's turning points as offsets from the start scale; the last one is the start itself.
void PlanShake(TweenSlot& s) {
    // A vibrato of 10 over 0.5 s gives 5 points. The minimum of 2 leaves one real offset before
    // the closing zero.
    int count = std::clamp(static_cast<int>(s.vibrato * s.duration), 2, kMaxShakePoints);
    s.shakeOffsets.clear();
    Vector3 direction = RandomDirection();
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) {
            float r = s.randomness;
            Quaternion turn = math::Euler({Random::Range(-r, r), Random::Range(-r, r), Random::Range(-r, r)});
            // The next shake starts from the opposite direction and is then turned at random; a
            // randomness of 0 swings back and forth along one line.
            direction = math::Normalized(turn * -direction);
        }
        // With 5 points the offsets are weighted 1, 0.75, 0.5 and 0.25, and the closing zero
        // follows.
        float fade = s.fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(count - 1) : 1;
        s.shakeOffsets.push_back(direction * s.shakeStrength * fade);
    }
    s.shakeOffsets.push_back(Vector3{0});
}

// Splits the progress into equal stretches, each running from the previous offset to the next, the
// first from zero. With 5 offsets, `e` = 0.5 gives x = 2.5: halfway from the second offset to the
// third.
Vector3 ShakeOffset(const TweenSlot& s, float e) {
    size_t n = s.shakeOffsets.size();
    if (n == 0 || e >= 1) return Vector3{0};
    float x = std::max(0.0f, e) * static_cast<float>(n);
    size_t k = std::min(static_cast<size_t>(x), n - 1);
    Vector3 previous = k == 0 ? Vector3{0} : s.shakeOffsets[k - 1];
    return Lerp(previous, s.shakeOffsets[k], x - static_cast<float>(k));
}

float Hop(float x) {
    float f = x - std::floor(x);
    return 4 * f * (1 - f);
}

// Takes the start values; false when the thing to animate has gone.
bool Begin(TweenSlot& s) {
    Transform* t = s.transform.Get();
    if (NeedsTransform(s.kind) && !t) return false;
    // The order X, Y, Z of the enum doubles as the vector index. Single-axis kinds keep their
    // start in `from.x` whichever axis they drive.
    int axis = static_cast<int>(s.axis);
    switch (s.kind) {
        case Kind::Float:
            s.from.x = s.getFloat ? s.getFloat() : 0;
            break;
        case Kind::Int:
            s.from.x = s.getInt ? static_cast<float>(s.getInt()) : 0;
            break;
        case Kind::Vector:
            s.from = s.getVector ? s.getVector() : Vector3{0};
            break;
        case Kind::Move:
        case Kind::Jump:
            s.from = t->GetPosition();
            break;
        case Kind::LocalMove:
            s.from = t->GetLocalPosition();
            break;
        case Kind::MoveAxis:
            s.from.x = t->GetPosition()[axis];
            break;
        case Kind::LocalMoveAxis:
            s.from.x = t->GetLocalPosition()[axis];
            break;
        case Kind::Scale:
            s.from = t->GetLocalScale();
            break;
        case Kind::ScaleAxis:
            s.from.x = t->GetLocalScale()[axis];
            break;
        case Kind::ShakeScale:
            s.from = t->GetLocalScale();
            // Planned once, when the tween begins, so later loops repeat the same shake.
            PlanShake(s);
            break;
        case Kind::Callback:
        case Kind::Sequence:
            break;
    }
    return true;
}

// Leaves `began` set, so on later loops the parts keep the start values of their first run and do
// not call OnStart again.
void ResetChildren(TweenManager::Pool& pool, const TweenSlot& sequence) {
    for (uint32_t c : sequence.children) {
        TweenSlot& child = *pool.slots[c];
        child.completed = false;
        child.loopIndex = 0;
        if (child.kind == Kind::Sequence) ResetChildren(pool, child);
    }
}

// Gives each part its own clock, the sequence time minus the part's start: a part placed at 0.5 is
// stepped to 0.2 when the sequence stands at 0.7. Completed parts are skipped so they do not write
// their end value again over later ones.
StepResult StepChildren(TweenManager::Pool& pool, TweenSlot& sequence, double time) {
    // Index by index: a child's callback may add tweens, which can move the slot list.
    for (size_t i = 0; i < sequence.children.size(); ++i) {
        uint32_t c = sequence.children[i];
        TweenSlot& child = *pool.slots[c];
        if (time < child.startInParent || !child.inUse || child.killed || child.completed) continue;
        // One lost part ends the whole sequence; a part that merely finished does not.
        if (tween::StepTo(pool, c, time - child.startInParent) == StepResult::Lost) return StepResult::Lost;
        if (sequence.killed || sequence.completeRequested) break;
    }
    return StepResult::Running;
}

StepResult Apply(TweenManager::Pool& pool, TweenSlot& s, float e, double within) {
    Transform* t = s.transform.Get();
    int axis = static_cast<int>(s.axis);
    switch (s.kind) {
        case Kind::Float:
            if (s.setFloat) s.setFloat(Lerp(s.from.x, s.to.x, e));
            break;
        case Kind::Int:
            if (s.setInt) s.setInt(static_cast<int>(std::lround(Lerp(s.from.x, s.to.x, e))));
            break;
        case Kind::Vector:
            if (s.setVector) s.setVector(Lerp(s.from, s.to, e));
            break;
        case Kind::Move:
            t->SetPosition(Lerp(s.from, s.to, e));
            break;
        case Kind::LocalMove:
            t->SetLocalPosition(Lerp(s.from, s.to, e));
            break;
        case Kind::MoveAxis: {
            // Read afresh at each step, so whatever other code wrote to the other two coordinates
            // survives.
            Vector3 p = t->GetPosition();
            p[axis] = Lerp(s.from.x, s.to.x, e);
            t->SetPosition(p);
            break;
        }
        case Kind::LocalMoveAxis: {
            Vector3 p = t->GetLocalPosition();
            p[axis] = Lerp(s.from.x, s.to.x, e);
            t->SetLocalPosition(p);
            break;
        }
        case Kind::Scale:
            t->SetLocalScale(Lerp(s.from, s.to, e));
            break;
        case Kind::ScaleAxis: {
            Vector3 v = t->GetLocalScale();
            v[axis] = Lerp(s.from.x, s.to.x, e);
            t->SetLocalScale(v);
            break;
        }
        case Kind::Jump: {
            Vector3 p = Lerp(s.from, s.to, e);
            if (e < 1) p.y += s.jumpHeight * Hop(e * static_cast<float>(s.jumps));
            t->SetPosition(p);
            break;
        }
        case Kind::ShakeScale:
            t->SetLocalScale(s.from + ShakeOffset(s, e));
            break;
        case Kind::Callback:
            break;
        case Kind::Sequence: {
            // An eased sequence runs its parts on the eased clock.
            double length = s.sequenceLength;
            double time = length > 0 ? static_cast<double>(e) * length : within;
            return StepChildren(pool, s, time);
        }
    }
    return StepResult::Running;
}

}  // namespace

namespace tween {

// The time from the start of the delay to the end of the last loop: a delay of 0.5 and 3 loops of
// 1 s give 3.5. Endless tweens return -1, and a loop count of 0 counts as one.
double Span(const TweenSlot& s) {
    if (s.loops < 0) return -1;
    return s.delay + static_cast<double>(s.Length()) * std::max(1, s.loops);
}

namespace {
// Doubles the pool at once, each new slot with room for the longest shake and a few sequence
// children: the many hit tweens of a growing crowd reach their peak in a few growths, and a
// slot's later tweens of any kind allocate nothing.
void Grow(TweenManager::Pool& pool) {
    const size_t from = pool.slots.size(), to = from + std::max<size_t>(64, from);
    pool.slots.reserve(to);
    pool.freeSlots.reserve(to);
    pool.roots.reserve(to);
    for (size_t i = from; i < to; ++i) {
        // Each slot is its own heap object, so a TweenSlot reference held across a callback stays
        // valid when the slot list grows.
        auto slot = std::make_unique<TweenSlot>();
        slot->shakeOffsets.reserve(kMaxShakePoints);
        slot->children.reserve(8);
        pool.slots.push_back(std::move(slot));
    }
    for (size_t i = to; i > from; --i) pool.freeSlots.push_back(static_cast<uint32_t>(i - 1));  // lowest first
}
}  // namespace

uint32_t Allocate(TweenManager::Pool& pool) {
    if (pool.freeSlots.empty()) Grow(pool);
    const uint32_t index = pool.freeSlots.back();
    pool.freeSlots.pop_back();
    TweenSlot& s = *pool.slots[index];
    s.inUse = true;
    // New tweens all enter the root list, even those later placed in a sequence; Advance skips
    // such parts by their `parent`. The stored generation exposes entries whose slot has been
    // reused.
    pool.roots.emplace_back(index, s.generation);
    return index;
}

namespace {

StepResult StepOnce(TweenManager::Pool& pool, uint32_t index, double local);

// Marks a tween as being stepped for as long as the step lasts.
class Stepping {
public:
    Stepping(TweenSlot& slot) : slot(slot), generation(slot.generation), outer(slot.stepping) { slot.stepping = true; }
    ~Stepping() {
        // If the slot was recycled during the step, the flag now belongs to another tween and is
        // left alone. Otherwise the outer value returns, so a nested step does not clear the mark
        // of the one around it.
        if (slot.generation == generation) slot.stepping = outer;
    }

private:
    TweenSlot& slot;
    uint32_t generation;
    bool outer;
};

}  // namespace

StepResult StepTo(TweenManager::Pool& pool, uint32_t index, double local) {
    TweenSlot& s = *pool.slots[index];
    const uint32_t generation = s.generation;
    StepResult result;
    {
        // The scope must close before the check below: while the slot is marked as stepping,
        // Finish would only record the request again.
        Stepping guard(s);
        result = StepOnce(pool, index, local);
    }
    // A callback of this step asked to complete the tween: finish it now that it has returned.
    if (s.generation == generation && s.completeRequested && result == StepResult::Running) {
        s.completeRequested = false;
        return Finish(pool, index);
    }
    return result;
}

StepResult Finish(TweenManager::Pool& pool, uint32_t index) {
    TweenSlot& s = *pool.slots[index];
    if (!s.Live()) return StepResult::Finished;
    // Returning here also keeps `completeRequested` clear, which would otherwise cut the final
    // step short before OnComplete.
    if (s.finishing) return StepResult::Running;  // already on its way to the end
    if (s.stepping) {
        // The call came from inside the tween's own step; StepTo picks the request up once that
        // step has unwound.
        s.completeRequested = true;
        return StepResult::Running;
    }
    const uint32_t generation = s.generation;
    s.finishing = true;
    StepResult result;
    {
        Stepping guard(s);
        // Straight to the end: the remaining steps collapse into one.
        result = StepOnce(pool, index, Span(s) + 1);
    }
    if (s.generation == generation) s.finishing = false;
    return result;
}

namespace {

StepResult StepOnce(TweenManager::Pool& pool, uint32_t index, double local) {
    TweenSlot& s = *pool.slots[index];
    const uint32_t generation = s.generation;
    // After each callback: killed (or reused) ends the step; a request to complete made by the
    // callback stops it too, and StepTo then finishes the tween.
    auto gone = [&] { return s.generation != generation || s.killed; };
    if (!s.Live()) return StepResult::Finished;
    if (TargetLost(s)) return StepResult::Lost;
    double t = local - s.delay;
    if (t < 0) return StepResult::Running;
    if (!s.began) {
        if (!Begin(s)) return StepResult::Lost;
        s.began = true;
        if (s.onStart) s.onStart();
        if (gone()) return StepResult::Finished;
        if (s.completeRequested) return StepResult::Running;
    }
    const double length = s.Length();
    const int loops = std::max(1, s.loops);
    const bool reachesEnd = s.loops >= 0 && t >= length * loops;
    int loop = 0;
    // The last step keeps the full length, so progress is exactly 1; taking the remainder there
    // would give 0 and jump back to the start.
    double within = length;
    if (reachesEnd) {
        loop = loops - 1;
    } else if (length > 0) {
        // With loops of 1 s, t = 2.5 is loop 2 (counted from 0), 0.5 s in.
        loop = static_cast<int>(std::floor(t / length));
        within = t - loop * length;
    }
    if (loop != s.loopIndex) {
        // A sequence finishes the loop it was in before starting the next one over.
        if (s.kind == Kind::Sequence) {
            // A long frame that skips several loops still plays out only the one it was in, then
            // goes straight to the current one.
            if (StepChildren(pool, s, length) == StepResult::Lost) return StepResult::Lost;
            if (gone()) return StepResult::Finished;
            if (s.completeRequested) return StepResult::Running;
            ResetChildren(pool, s);
        }
        s.loopIndex = loop;
    }
    double p = length > 0 ? within / length : 1;
    // Flipped before easing, so a backward loop retraces the forward curve. A yoyo with an even
    // number of loops therefore ends on its start value. Sequences are left out and restart
    // instead.
    if (s.loopType == LoopType::Yoyo && s.kind != Kind::Sequence && loop % 2 == 1) p = 1 - p;
    if (Apply(pool, s, EaseValue(s.ease, static_cast<float>(p)), within) == StepResult::Lost) return StepResult::Lost;
    if (gone()) return StepResult::Finished;
    if (s.completeRequested) return StepResult::Running;
    if (s.onUpdate) s.onUpdate();
    if (gone()) return StepResult::Finished;
    if (s.completeRequested) return StepResult::Running;
    if (!reachesEnd) return StepResult::Running;
    // For a part of a sequence, this makes StepChildren pass over it until ResetChildren clears
    // the flag for the next loop.
    s.completed = true;
    if (s.onComplete) s.onComplete();
    return StepResult::Finished;
}

}  // namespace

}  // namespace tween

namespace {

void Recycle(TweenManager::Pool& pool, uint32_t index) {
    TweenSlot& s = *pool.slots[index];
    for (uint32_t c : s.children) Recycle(pool, c);
    // The new number makes old root entries for this slot stale. It is carried over the reset
    // below, which would otherwise bring back the default generation.
    uint32_t generation = s.generation + 1;
    // Keep the buffers: the next tween in this slot reuses them without allocating.
    std::vector<uint32_t> children = std::move(s.children);
    std::vector<Vector3> offsets = std::move(s.shakeOffsets);
    children.clear();
    offsets.clear();
    s = TweenSlot{};
    s.generation = generation;
    s.children = std::move(children);
    s.shakeOffsets = std::move(offsets);
    pool.freeSlots.push_back(index);
}

}  // namespace

// ---- the manager ------------------------------------------------------------------------------

TweenManager::TweenManager() : pool(std::make_unique<Pool>()) {
    // Serials start at 1, while a default Tween carries manager number 0.
    pool->serial = nextSerial++;
    pool->slots.reserve(256);
    pool->freeSlots.reserve(256);
    pool->roots.reserve(256);
    live = this;
}

TweenManager::~TweenManager() {
    // A manager made later may already have taken over `live`; destroying the older one must not
    // unregister it.
    if (live == this) live = nullptr;
}

TweenManager& TweenManager::Get() {
    if (live) return *live;
    return Engine::Current().EmplaceService<TweenManager>();
}

TweenManager* TweenManager::Find() {
    return live;
}

size_t TweenManager::ActiveCount() const {
    size_t count = 0;
    for (auto [index, generation] : pool->roots) {
        const TweenSlot& s = *pool->slots[index];
        if (s.generation == generation && s.parent < 0 && s.Live()) ++count;
    }
    return count;
}

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
    Pool& p = *pool;
    // Tweens made during this walk take their first step next frame.
    const size_t count = p.roots.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy rather than a reference, since a callback in StepTo may add roots and reallocate
        // the list.
        auto [index, generation] = p.roots[i];
        TweenSlot& s = *p.slots[index];
        if (s.generation != generation || s.parent >= 0 || !s.Live() || s.paused) continue;
        float step = s.unscaled ? unscaledDeltaTime : deltaTime;
        // At time scale 0 scaled tweens stop here, so they neither write values nor run callbacks.
        // The negated test also turns away NaN.
        if (!(step > 0)) continue;
        s.elapsed += step;
        if (tween::StepTo(p, index, s.elapsed) != StepResult::Running) {
            // Only marked here. Recycling waits for the pass below, so this walk frees no slot
            // that a callback could take over.
            s.killed = true;
            p.rootsDirty = true;
        }
    }
    if (!p.rootsDirty) return;
    p.rootsDirty = false;
    size_t kept = 0;
    for (size_t i = 0; i < p.roots.size(); ++i) {
        auto [index, generation] = p.roots[i];
        TweenSlot& s = *p.slots[index];
        // Reused slots and tweens now inside a sequence just lose their entry; the parts are
        // recycled along with their sequence.
        if (s.generation != generation || s.parent >= 0) continue;
        if (!s.Live()) {
            Recycle(p, index);
            continue;
        }
        // Compacts in place and keeps the order, so the remaining tweens go on being stepped in
        // the order they were made.
        p.roots[kept++] = p.roots[i];
    }
    p.roots.resize(kept);
}

}  // namespace qf
