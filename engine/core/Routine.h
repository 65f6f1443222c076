// Timed routines: C++20 coroutines owned by a component. A routine runs at once up to its first
// wait when started; waits are scaled seconds, real seconds, one frame, one physics step or the
// end of the frame. A routine stops when its owning component is destroyed or its object is
// deactivated, not when the component is merely disabled. Frames and scheduler entries come from
// the reused routine pool (BlockPool), so starting a routine in steady play takes no heap memory.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"

namespace qf {

class Component;
class GameObject;

namespace detail {
struct RoutineState;
}

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, Frame, PhysicsStep, EndOfFrame, Until };

// The coroutine type: `Routine Beacon::Blink() { ... co_await WaitForSeconds(1); ... }`.
class Routine {
public:
    struct promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineState* state = nullptr;  // the scheduler entry running this coroutine
        Routine get_return_object() { return Routine(CoroutineHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Coroutine frames live in the routine pool; the frame's size comes back on delete.
        static void* operator new(std::size_t size) { return BlockPool::Routines().Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Routines().Give(frame, size); }
    };

    Routine() = default;
    explicit Routine(CoroutineHandle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Lets a routine wait for another one: `co_await Fade();` runs Fade to its end first.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    void await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

    CoroutineHandle Release() {
        auto h = handle;
        handle = {};
        return h;
    }

private:
    CoroutineHandle handle;
};

// A started routine, for stopping it by handle; reads as not running once it ended or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    std::weak_ptr<detail::RoutineState> state;
};

// The waits. Each is awaited inside a Routine.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const;
    void await_resume() const noexcept {}
};
// Scaled game seconds: stands still while the time scale is 0. A wait of NaN seconds acts as 0.
inline WaitAwaiter WaitForSeconds(double seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
// Real seconds, independent of the time scale.
inline WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
// Until the next frame's routine phase.
inline WaitAwaiter NextFrame() {
    return {WaitKind::Frame, 0, {}};
}
// Until the next physics step, after its per-step calls and before its simulation step.
inline WaitAwaiter WaitForFixedUpdate() {
    return {WaitKind::PhysicsStep, 0, {}};
}
// Until the end of this frame, after drawing.
inline WaitAwaiter WaitForEndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
// Checked once per frame from the next frame on, until the condition holds.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}

namespace detail {
struct RoutineState {
    std::vector<Routine::CoroutineHandle, RoutineAllocator<Routine::CoroutineHandle>> stack;  // innermost routine last
    Component* owner = nullptr;
    std::shared_ptr<struct Life> ownerLife;  // held as handles hold it: checked every phase without a lock
    WaitKind wait = WaitKind::None;
    double waitStart = 0, waitSeconds = 0;
    uint64_t waitFrame = 0, waitStep = 0;
    std::function<bool()> condition;
    bool waitInEndOfFrame = false;
    bool running = false;  // being resumed right now
    bool finished = false;
    ~RoutineState();
};
}  // namespace detail

// Runs every routine of the engine in the frame phases; owned by the engine.
class RoutineScheduler {
public:
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    void StopAllOnObject(const GameObject& object);
    void StopEverything();

    // Frame phases.
    void RunPhysicsStepWaits(uint64_t step);
    void RunFrameWaits(uint64_t frame, double gameTime, double realTime);
    void RunEndOfFrameWaits(uint64_t frame);
    // Routines still running.
    size_t Count() const;
    bool InEndOfFrame() const { return inEndOfFrame; }

private:
    void Resume(detail::RoutineState& s);
    void StopState(detail::RoutineState& s);
    template <class Due>
    void RunWhere(Due due);
    void Sweep();
    std::vector<std::shared_ptr<detail::RoutineState>> routines;
    int depth = 0;  // nested resumes: sweeping waits until the outermost one returns
    bool inEndOfFrame = false;
};

}  // namespace qf
