// The recorder: the platform's events between frames, the inputs that took effect in each frame
// and the controls the frame pressed, written as the frame ends.
#include "app/RunRecorder.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/camera/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Input.h"

namespace quiverfall::app {

// The general readings come through DeviceInfo's own getters, but the four safe-area insets are
// added only where an override holds them. A missing inset key therefore means "not overridden",
// and HoldDeviceReadings leaves that field empty when it reads the text back.
std::string DeviceReadingsJson() {
    const qf::RuntimeHeap heap = qf::DeviceInfo::Heap();
    const qf::RamInfo ram = qf::DeviceInfo::Ram();
    nlohmann::json d{
        {"deviceModel", qf::DeviceInfo::DeviceModel()},
        {"systemMemoryMB", qf::DeviceInfo::SystemMemoryMB()},
        {"graphicsMemoryMB", qf::DeviceInfo::GraphicsMemoryMB()},
        {"processorCount", qf::DeviceInfo::ProcessorCount()},
        {"processorFrequencyMHz", qf::DeviceInfo::ProcessorFrequencyMHz()},
        {"apiLevel", qf::DeviceInfo::ApiLevel()},
        {"heapMaxBytes", heap.maxBytes},
        {"heapTotalBytes", heap.totalBytes},
        {"heapFreeBytes", heap.freeBytes},
        {"ramTotalBytes", ram.totalBytes},
        {"ramAvailableBytes", ram.availableBytes},
        {"internetReachability", std::string(qf::DeviceInfo::ReachabilityName(qf::DeviceInfo::InternetReachability()))},
    };
    const qf::DeviceOverrides o = qf::DeviceInfo::Overrides();
    if (o.safeAreaTop) d["safeAreaTop"] = *o.safeAreaTop;
    if (o.safeAreaBottom) d["safeAreaBottom"] = *o.safeAreaBottom;
    if (o.safeAreaLeft) d["safeAreaLeft"] = *o.safeAreaLeft;
    if (o.safeAreaRight) d["safeAreaRight"] = *o.safeAreaRight;
    return d.dump();
}

// Builds a fresh set of overrides and hands it over only once every key has converted. Text that
// does not parse gives a discarded value, which is not an object, so it returns at once; a number
// where text is expected throws and also returns. In both cases the overrides already in force
// stay as they were.
void HoldDeviceReadings(const std::string& text) {
    const nlohmann::json d = nlohmann::json::parse(text, nullptr, false);
    if (!d.is_object()) return;
    qf::DeviceOverrides o;
    // A missing or null key leaves its field empty. The fields are optionals, so value_type names
    // the plain type to convert to; the reference has to be stripped from decltype first.
    auto take = [&](const char* name, auto& field) {
        if (d.contains(name) && !d[name].is_null())
            field = d[name].get<typename std::remove_reference_t<decltype(field)>::value_type>();
    };
    try {
        take("deviceModel", o.deviceModel);
        take("systemMemoryMB", o.systemMemoryMB);
        take("graphicsMemoryMB", o.graphicsMemoryMB);
        take("processorCount", o.processorCount);
        take("processorFrequencyMHz", o.processorFrequencyMHz);
        take("apiLevel", o.apiLevel);
        take("heapMaxBytes", o.heapMaxBytes);
        take("heapTotalBytes", o.heapTotalBytes);
        take("heapFreeBytes", o.heapFreeBytes);
        take("ramTotalBytes", o.ramTotalBytes);
        take("ramAvailableBytes", o.ramAvailableBytes);
        take("safeAreaTop", o.safeAreaTop);
        take("safeAreaBottom", o.safeAreaBottom);
        take("safeAreaLeft", o.safeAreaLeft);
        take("safeAreaRight", o.safeAreaRight);
        // Reachability travels as a name, not a number. Anything but a string is skipped here,
        // whereas a wrong type in the keys above drops the whole set.
        if (d.contains("internetReachability") && d["internetReachability"].is_string())
            o.internetReachability = qf::DeviceInfo::ReachabilityFromName(d["internetReachability"].get<std::string>());
    } catch (const nlohmann::json::exception&) {
        return;
    }
    qf::DeviceInfo::SetOverrides(o);
}

// The "wb" mode empties an existing file at once, before any frame has played. The handle is meant
// for the constructor, whose object closes it.
FILE* RunRecorder::Open(const std::string& path, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) error = "--record " + path + ": cannot be written (" + std::strerror(errno) + ")";
    return file;
}

// The listeners capture this, so the object must stay where it is until the destructor removes
// them. What they queue in frame.platform waits for the next Draw, which writes it in that frame's
// block.
RunRecorder::RunRecorder(FILE* f, RunHeader h) : file(f), header(std::move(h)) {
    frame.inputs.reserve(16);
    // Only what the platform raises between frames is recorded: what a frame raises itself
    // (the host memory watch on held readings) happens again on replay.
    focus = qf::AppEvents::OnFocus().AddListener([this](bool focused) {
        if (!inFrame) frame.platform.emplace_back("focus", focused ? 1 : 0);
    });
    pause = qf::AppEvents::OnPause().AddListener([this](bool paused) {
        if (!inFrame) frame.platform.emplace_back("app-pause", paused ? 1 : 0);
    });
    lowMemory = qf::AppEvents::OnLowMemory().AddListener([this] {
        if (!inFrame) frame.platform.emplace_back("low-memory", 0);
    });
    // Written at once instead of queued, since the queue reaches the file only in a Draw and none
    // may follow a quit.
    quit = qf::AppEvents::OnQuit().AddListener([this] { Write("quit\n"); });
}

// The listeners go before the file closes: the quit listener writes to it, and all four use this
// object.
RunRecorder::~RunRecorder() {
    qf::AppEvents::OnFocus().RemoveListener(focus);
    qf::AppEvents::OnPause().RemoveListener(pause);
    qf::AppEvents::OnLowMemory().RemoveListener(lowMemory);
    qf::AppEvents::OnQuit().RemoveListener(quit);
    std::fclose(file);
}

void RunRecorder::Write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

void RunRecorder::BeginFrame() {
    if (!headerWritten) {
        // From here on the device reads as it does now, so the replay sees the same phone.
        header.device = DeviceReadingsJson();
        HoldDeviceReadings(header.device);
        header.width = qf::Screen::Width();
        header.height = qf::Screen::Height();
        header.dpi = qf::Screen::Dpi();
        header.safeArea = qf::Screen::SafeArea();
        // Starting from the header's size keeps the check below from reporting a screen change in
        // the very first frame.
        screenWidth = header.width;
        screenHeight = header.height;
        Write(HeaderText(header));
        headerWritten = true;
    }
    // A resize between frames becomes a "screen" entry whose own value is 0; the new size travels
    // in the frame's screenWidth and screenHeight. Turning 1080 x 2400 on its side records 2400 x
    // 1080, once, because the remembered size moves along with it.
    if (qf::Screen::Width() != screenWidth || qf::Screen::Height() != screenHeight) {
        screenWidth = frame.screenWidth = qf::Screen::Width();
        screenHeight = frame.screenHeight = qf::Screen::Height();
        frame.platform.emplace_back("screen", 0);
    }
    inFrame = true;
}

void RunRecorder::Draw() {
    inFrame = false;
    qf::Input& input = qf::Input::Get();
    frame.seconds = qf::Time::UnscaledDeltaTime();
    frame.inputs = input.AppliedThisFrame();
    frame.pressed = input.ControlsPressedThisFrame();
    Write(FrameText(frame));
    // Emptied only after the write, so no event or input appears in two blocks; platform events
    // arriving from now on belong to the next frame.
    frame.platform.clear();
    frame.inputs.clear();
    frame.pressed.clear();
}

}  // namespace quiverfall::app
