// The picture of a full-screen ad: a dark cover over the game, a card naming the ad, a countdown
// and a close button, all plain UI controls on a canvas above every other, so the window, a tap
// by name ("AdCard", "AdClose") and a headless run see the same ad.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "sdk/ads/AdSettings.h"

namespace qf {
class GameObject;
class Text;
class Image;
}  // namespace qf

namespace qf::sdk {

class AdOverlay {
public:
    // Built on the running engine, kept across scene loads until the ad closes.
    AdOverlay(AdFormat format, const std::string& unitId, double showSeconds, std::function<void()> onClose,
              std::function<void()> onClick);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Shows the seconds left of the watch (whole seconds: the text changes once a second) and,
    // once watched, that the ad may be closed.
    void Update(double elapsedSeconds, bool watched);

    // The overlay's named parts.
    static constexpr const char* kRoot = "AdOverlay";
    static constexpr const char* kCard = "AdCard";
    static constexpr const char* kCountdown = "AdCountdown";
    static constexpr const char* kClose = "AdClose";

private:
    AdFormat format;
    double showSeconds;
    Handle<GameObject> root;
    Handle<Text> countdown;
    Handle<Image> progress;
    int shownSeconds = -1;
    bool shownWatched = false;
    std::string text;  // reused for the countdown line
};

}  // namespace qf::sdk
