// The routine scheduler: resumes each routine in the frame phase its wait belongs to.
#include "engine/core/Routine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qf {

namespace {
// Absorbs float drift in summed frame times, so 60 frames of 1/60 s reach a 1 s wait.
constexpr double kTimeSlack = 1e-7;

bool OwnerLives(const detail::RoutineState& s) {
    return s.ownerLife && s.ownerLife->target;
}
}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    PlatformLog::Error("a routine threw an exception; the game cannot continue");
    std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    // The child joins the parent's entry and is run right away by the scheduler.
    detail::RoutineState* state = parent.promise().state;
    handle.promise().state = state;
    state->stack.push_back(Release());
}

void WaitAwaiter::await_suspend(Routine::CoroutineHandle h) const {
    detail::RoutineState* s = h.promise().state;
    const TimeState& t = Engine::Current().GetTime();
    s->wait = kind;
    s->waitSeconds = std::isnan(seconds) ? 0 : seconds;  // else no clock would ever reach it
    s->waitStart = kind == WaitKind::RealSeconds ? t.realTime : t.gameTime;
    s->waitFrame = t.frameCount;
    s->waitStep = t.physicsSteps;
    s->condition = condition;
    s->waitInEndOfFrame = Engine::Current().Routines().InEndOfFrame();
}

bool RoutineHandle::IsRunning() const {
    auto s = state.lock();
    return s && !s->finished;
}

namespace detail {
RoutineState::~RoutineState() {
    for (auto& h : stack) h.destroy();
}
}  // namespace detail

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    using Entry = detail::RoutineState;
    auto state = std::allocate_shared<Entry>(RoutineAllocator<Entry>{});  // from the routine pool
    h.promise().state = state.get();
    state->stack.push_back(h);
    state->owner = &owner;
    state->ownerLife = owner.LifeRecord();
    routines.push_back(state);
    ++owner.routinesListed;
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(detail::RoutineState& s) {
    ++depth;
    s.running = true;
    while (!s.finished && !s.stack.empty()) {
        auto top = s.stack.back();
        s.wait = WaitKind::None;
        top.resume();
        if (s.finished) break;  // stopped from inside
        if (top.done()) {
            top.destroy();
            s.stack.pop_back();
            continue;  // the awaiting parent goes on at once
        }
        if (s.stack.back() != top) continue;  // a nested routine was pushed: run it now
        break;                                // waiting
    }
    s.running = false;
    if (s.stack.empty()) s.finished = true;
    if (s.finished) {
        for (auto& h : s.stack) h.destroy();
        s.stack.clear();
    }
    --depth;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.state.lock()) StopState(*s);
}

void RoutineScheduler::StopState(detail::RoutineState& s) {
    if (s.finished) return;
    s.finished = true;
    if (!s.running) {  // a running routine's frames go when its resume returns
        for (auto& h : s.stack) h.destroy();
        s.stack.clear();
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routinesListed == 0) return;  // most objects a frame switches off or destroys run none
    for (auto& s : routines)
        if (s->owner == &owner) StopState(*s);
}

void RoutineScheduler::StopAllOnObject(const GameObject& object) {
    const auto& components = object.Components();
    if (std::none_of(components.begin(), components.end(), [](const auto& c) { return c->routinesListed > 0; })) return;
    for (auto& s : routines) {
        if (s->finished) continue;
        // An owner whose life has ended is never looked at.
        if (!OwnerLives(*s) || s->owner->gameObject == &object) StopState(*s);
    }
}

void RoutineScheduler::StopEverything() {
    for (auto& s : routines) StopState(*s);
    Sweep();
}

template <class Due>
void RoutineScheduler::RunWhere(Due due) {
    size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineState* s = routines[i].get();
        if (s->finished || s->running) continue;
        if (!OwnerLives(*s)) {
            StopState(*s);
            continue;
        }
        if (due(*s)) Resume(*s);
    }
    Sweep();
}

void RoutineScheduler::RunPhysicsStepWaits(uint64_t step) {
    RunWhere([step](const detail::RoutineState& s) { return s.wait == WaitKind::PhysicsStep && step > s.waitStep; });
}

void RoutineScheduler::RunFrameWaits(uint64_t frame, double gameTime, double realTime) {
    RunWhere([&](detail::RoutineState& s) {
        if (frame <= s.waitFrame) return false;  // a wait never ends in the frame that began it
        switch (s.wait) {
            case WaitKind::Seconds:
                return gameTime - s.waitStart >= s.waitSeconds - kTimeSlack;
            case WaitKind::RealSeconds:
                return realTime - s.waitStart >= s.waitSeconds - kTimeSlack;
            case WaitKind::Frame:
                return true;
            case WaitKind::Until:
                return !s.condition || s.condition();
            default:
                return false;
        }
    });
}

void RoutineScheduler::RunEndOfFrameWaits(uint64_t frame) {
    inEndOfFrame = true;
    RunWhere([frame](const detail::RoutineState& s) {
        return s.wait == WaitKind::EndOfFrame && !(s.waitFrame == frame && s.waitInEndOfFrame);
    });
    inEndOfFrame = false;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(routines.begin(), routines.end(), [](const auto& s) { return !s->finished; }));
}

void RoutineScheduler::Sweep() {
    if (depth > 0) return;
    std::erase_if(routines, [](const auto& s) {
        if (!s->finished || s->running) return false;
        if (OwnerLives(*s)) --s->owner->routinesListed;
        return true;
    });
}

}  // namespace qf
