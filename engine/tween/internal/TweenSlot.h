// The reused record behind a tween handle, and the pool the tween manager keeps them in.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace qf::tween {

enum class Kind : uint8_t {
    Float,
    Int,
    Vector,
    Move,
    LocalMove,
    MoveAxis,
    LocalMoveAxis,
    Scale,
    ScaleAxis,
    Jump,
    ShakeScale,
    Callback,
    Sequence,
};

struct TweenSlot {
    uint32_t generation = 1;  // bumped at every reuse, so stale handles read as inactive
    bool inUse = false;
    bool killed = false;
    bool paused = false;
    bool began = false;
    bool completed = false;
    bool unscaled = false;
    bool hasTarget = false;
    // Completing a tween from inside its own step (its callbacks, or a part of a sequence): the
    // request waits until the callback returns, then the step under way finishes the tween.
    bool stepping = false;
    bool finishing = false;  // jumping to the end: further requests to complete are already met
    bool completeRequested = false;
    Kind kind = Kind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    Axis axis = Axis::X;
    int loops = 1;
    int loopIndex = 0;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // own clock of a tween that runs on its own

    // Sequences.
    int32_t parent = -1;
    float startInParent = 0;
    float sequenceLength = 0;
    float lastAppendAt = 0;
    std::vector<uint32_t> children;

    Handle<Object> target;
    Handle<Transform> transform;
    // Scalar tweens keep their values in x.
    Vector3 from{0}, to{0};
    float jumpHeight = 0;
    int jumps = 1;
    Vector3 shakeStrength{1};
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    std::vector<Vector3> shakeOffsets;

    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<Vector3()> getVector;
    std::function<void(Vector3)> setVector;
    std::function<void()> onStart, onUpdate, onComplete;

    bool Live() const { return inUse && !killed && !completed; }
    // One play of the tween, in seconds, without its delay.
    float Length() const { return kind == Kind::Sequence ? sequenceLength : duration; }
};

}  // namespace qf::tween

namespace qf {

struct TweenManager::Pool {
    uint32_t serial = 0;
    std::vector<std::unique_ptr<tween::TweenSlot>> slots;
    std::vector<uint32_t> freeSlots;
    // Tweens that run on their own, with the generation they had when added.
    std::vector<std::pair<uint32_t, uint32_t>> roots;
    bool rootsDirty = false;
};

}  // namespace qf

namespace qf::tween {

enum class StepResult { Running, Finished, Lost };

// A fresh slot (reused when one is free), already listed as running on its own.
uint32_t Allocate(TweenManager::Pool& pool);
// Moves a tween to `local` seconds after its own start (delay included), calling its callbacks.
StepResult StepTo(TweenManager::Pool& pool, uint32_t index, double local);
// Jumps a tween to its end: the end value applied and its completion called once. Asked from
// inside the tween's own step, it is done when that step's callback returns.
StepResult Finish(TweenManager::Pool& pool, uint32_t index);
// Seconds from the tween's start to its end, delay and loops included (loops forever: -1).
double Span(const TweenSlot& slot);

}  // namespace qf::tween
