// What the operating system tells the game: pause and resume, focus lost and gained, quit, and
// low memory; and the call that releases resources nothing uses any more.
//
// The window layer reports its events here; a debug key, a command-line flag or HostMemoryWatch
// raise low memory. Pause, focus and quit reach the listeners here first, then every live
// component through the running engine.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/platform/DeviceInfo.h"

namespace qf {

class AppEvents {
public:
    // Each is delivered only when the state changes (a window reporting "minimised" twice
    // pauses once). Focus starts gained, pause starts off.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    // Delivered once; the running engine is then asked to stop after its frame.
    static void NotifyQuit();
    static bool IsPaused();
    static bool IsFocused();
    static bool IsQuitting();

    static Event<bool>& OnPause();  // true when paused, false when resumed
    static Event<bool>& OnFocus();  // true when gained, false when lost
    static Event<>& OnQuit();

    // The low-memory notification. `reason` goes into the log line ("Low memory: debug key").
    static void RaiseLowMemory(std::string_view reason);
    static Event<>& OnLowMemory();
    static int LowMemoryCount();

    // Services that keep loaded resources (textures, clips, templates) register a release; the
    // call runs every one of them, in the order added.
    static ListenerId AddResourceRelease(std::function<void()> release);
    static void RemoveResourceRelease(ListenerId id);
    static void ReleaseUnusedResources();

    // No listeners, no releases, focused, not paused, not quitting (a new run, a test).
    static void ResetToDefaults();
};

// Watches the host's free memory and raises low memory when it drops below a share of the
// total, once per drop: it is raised again only after memory has come back above the second,
// higher share. Checks every `intervalSeconds` of real time, at the start of a frame, without
// allocating.
class HostMemoryWatch : public EngineSystem {
public:
    using Reading = std::function<RamInfo()>;
    explicit HostMemoryWatch(float intervalSeconds = 2.0f, double lowShare = 0.10, double recoveredShare = 0.15,
                             Reading reading = {});
    void BeginFrame() override;

private:
    Reading reading;
    float intervalSeconds;
    double lowShare;
    double recoveredShare;
    float nextCheck = 0;
    bool low = false;
};

}  // namespace qf
