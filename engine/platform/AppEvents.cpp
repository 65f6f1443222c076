// Application notifications: kept state, listeners, and delivery to the running engine.
#include "engine/platform/AppEvents.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/internal/HostProbe.h"

namespace qf {

namespace {

// Keeps one process-wide record of the application's state and passes changes on. A pause, focus
// or quit notification is first compared with the stored flag, then stored, then sent to the
// listeners, and last to the engine if one exists. Low memory and resource release have no such
// check, so each call reaches their listeners. HostMemoryWatch feeds the low-memory path by
// polling free memory at the start of a frame.
struct AppState {
    bool paused = false;
    bool focused = true;
    bool quitting = false;
    int lowMemoryCount = 0;
    Event<bool> onPause;
    Event<bool> onFocus;
    Event<> onQuit;
    Event<> onLowMemory;
    Event<> releases;
};

AppState& State() {
    static AppState state;
    return state;
}

}  // namespace

void AppEvents::NotifyPause(bool paused) {
    AppState& s = State();
    if (s.paused == paused) return;
    // Stored before the listeners run, so IsPaused() already gives the new value inside them and a
    // nested call with the same value returns early.
    s.paused = paused;
    s.onPause.Invoke(paused);
    if (Engine::Exists()) Engine::Current().NotifyApplicationPause(paused);
}

void AppEvents::NotifyFocus(bool focused) {
    AppState& s = State();
    if (s.focused == focused) return;
    s.focused = focused;
    s.onFocus.Invoke(focused);
    if (Engine::Exists()) Engine::Current().NotifyApplicationFocus(focused);
}

void AppEvents::NotifyQuit() {
    AppState& s = State();
    if (s.quitting) return;
    // Stays set until ResetToDefaults(), so a quit requested from inside a listener does not start
    // a second round.
    s.quitting = true;
    s.onQuit.Invoke();
    if (Engine::Exists()) {
        Engine::Current().NotifyApplicationQuit();
        Engine::Current().RequestQuit();
    }
}

bool AppEvents::IsPaused() {
    return State().paused;
}
bool AppEvents::IsFocused() {
    return State().focused;
}
bool AppEvents::IsQuitting() {
    return State().quitting;
}

Event<bool>& AppEvents::OnPause() {
    return State().onPause;
}
Event<bool>& AppEvents::OnFocus() {
    return State().onFocus;
}
Event<>& AppEvents::OnQuit() {
    return State().onQuit;
}

void AppEvents::RaiseLowMemory(std::string_view reason) {
    ++State().lowMemoryCount;
    PlatformLog::Warning("Low memory: " + std::string(reason));
    State().onLowMemory.Invoke();
}

Event<>& AppEvents::OnLowMemory() {
    return State().onLowMemory;
}
int AppEvents::LowMemoryCount() {
    return State().lowMemoryCount;
}

ListenerId AppEvents::AddResourceRelease(std::function<void()> release) {
    return State().releases.AddListener(std::move(release));
}

void AppEvents::RemoveResourceRelease(ListenerId id) {
    State().releases.RemoveListener(id);
}

void AppEvents::ReleaseUnusedResources() {
    PlatformLog::Info("Releasing unused resources");
    State().releases.Invoke();
}

void AppEvents::ResetToDefaults() {
    // Replaces the whole record, including the low-memory count. A HostMemoryWatch holds its own
    // low flag, which this leaves as it was.
    State() = AppState{};
}

HostMemoryWatch::HostMemoryWatch(float intervalSeconds, double lowShare, double recoveredShare, Reading reading)
    : reading(std::move(reading)),
      intervalSeconds(intervalSeconds),
      lowShare(lowShare),
      recoveredShare(recoveredShare) {}

void HostMemoryWatch::BeginFrame() {
    float now = Time::RealtimeSinceStartup();
    if (now < nextCheck) return;
    // Counted from now rather than from the missed time, so a long frame leads to one check, not
    // several.
    nextCheck = now + intervalSeconds;
    RamInfo ram;
    if (reading) {
        ram = reading();
    } else {
        internal::MemInfo host = internal::ReadMemInfo();
        ram = {host.totalBytes, host.availableBytes};
    }
    // Without a total there is no share to compute; the low flag keeps its value until a later
    // reading.
    if (ram.totalBytes <= 0) return;
    double share = static_cast<double>(ram.availableBytes) / static_cast<double>(ram.totalBytes);
    // With shares 0.10 and 0.15 of 16000 MB, 1500 MB free (0.094) raises the warning, 2000 MB
    // (0.125) changes nothing, and 2400 MB (0.15) arms it again.
    if (!low && share < lowShare) {
        low = true;
        AppEvents::RaiseLowMemory("the host has " + std::to_string(ram.availableBytes / (1024L * 1024)) + " MB of " +
                                  std::to_string(ram.totalBytes / (1024L * 1024)) + " MB free");
    } else if (low && share >= recoveredShare) {
        low = false;
    }
}

}  // namespace qf
