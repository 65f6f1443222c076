// Quality settings: process-wide values with a change counter; every change is logged.
#include "engine/platform/QualitySettings.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/core/Log.h"

namespace qf {

namespace {

// Each setting is its own atomic, so a single read is never torn, but a reader taking several may
// see old and new values mixed during a reset.
std::atomic<int> targetFrameRate{-1};
std::atomic<int> textureLimit{0};
std::atomic<int> vSyncCount{1};
std::atomic<AnisotropicFiltering> anisotropic{AnisotropicFiltering::Enable};
std::atomic<uint64_t> revision{0};

constexpr int MaxTextureLimit = 3;
constexpr int MaxVSyncCount = 4;

const char* Name(AnisotropicFiltering filtering) {
    switch (filtering) {
        case AnisotropicFiltering::Disable:
            return "off";
        case AnisotropicFiltering::ForceEnable:
            return "forced on";
        default:
            return "on";
    }
}

// Stores `value`; a change is counted and logged, a repeat of the same value is not.
template <class T>
void Change(std::atomic<T>& setting, T value, const std::string& line) {
    // The exchange stores the value and yields the old one in a single atomic step, so two threads
    // setting the same new value count it once.
    if (setting.exchange(value) == value) return;
    // Counted after the store, so a thread that sees the new revision also finds the new value in
    // place.
    ++revision;
    PlatformLog::Info("Quality: " + line);
}

int Clamped(int value, int max, const char* what) {
    int clamped = std::clamp(value, 0, max);
    if (clamped != value)
        PlatformLog::Warning(std::string("Quality: ") + what + " " + std::to_string(value) + " is outside 0.." +
                             std::to_string(max) + ", using " + std::to_string(clamped));
    return clamped;
}

}  // namespace

int QualitySettings::TargetFrameRate() {
    return targetFrameRate;
}

void QualitySettings::SetTargetFrameRate(int framesPerSecond) {
    // Zero and all negatives fold to -1 before the comparison in Change, so going from 0 to -5 is
    // no change.
    int value = framesPerSecond > 0 ? framesPerSecond : -1;
    Change(targetFrameRate, value,
           value > 0 ? "target frame rate " + std::to_string(value)
                     : std::string("target frame rate left to the display"));
}

int QualitySettings::TextureLimit() {
    return textureLimit;
}

void QualitySettings::SetTextureLimit(int limit) {
    int value = Clamped(limit, MaxTextureLimit, "texture limit");
    // The shift is defined because the value was clamped to 0..3 first; limit 2 logs as 1/4 size.
    Change(textureLimit, value,
           "texture limit " + std::to_string(value) + " (1/" + std::to_string(1 << value) + " size)");
}

int QualitySettings::LimitedTextureSize(int fullSize) {
    // With limit 3, 1024 becomes 128, while 4 would shift to 0 and is held at 1.
    return std::max(1, fullSize >> textureLimit.load());
}

int QualitySettings::VSyncCount() {
    return vSyncCount;
}

void QualitySettings::SetVSyncCount(int count) {
    int value = Clamped(count, MaxVSyncCount, "vertical sync count");
    Change(vSyncCount, value, "vertical sync count " + std::to_string(value));
}

AnisotropicFiltering QualitySettings::Anisotropic() {
    return anisotropic;
}

void QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering filtering) {
    Change(anisotropic, filtering, std::string("anisotropic filtering ") + Name(filtering));
}

uint64_t QualitySettings::Revision() {
    return revision;
}

void QualitySettings::ResetToDefaults() {
    // Stores directly instead of through Change, so no line is logged and the revision rises by
    // one for the whole reset, even when nothing differed.
    targetFrameRate = -1;
    textureLimit = 0;
    vSyncCount = 1;
    anisotropic = AnisotropicFiltering::Enable;
    ++revision;
}

}  // namespace qf
