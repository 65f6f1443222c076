// The screen size shared by cameras, canvases and the window.
#include "engine/camera/Screen.h"

#include <algorithm>

namespace qf {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = 0;
    ScreenInsets safeArea;
    Event<int, int> changed;
};
ScreenState& State() {
    // Built on the first call, so even code that runs during static initialisation finds the
    // defaults in place.
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
float Screen::AspectRatio() {
    // The casts avoid integer division, which would give 0 for the default 540 by 960 instead of
    // 0.5625. The height is never 0, because SetSize raises it to at least 1.
    return static_cast<float>(State().width) / static_cast<float>(State().height);
}
float Screen::Dpi() {
    return State().dpi;
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after clamping, so SetSize(0, 0) on a screen already 1 by 1 notifies nobody.
    if (width == s.width && height == s.height) return;
    s.width = width;
    s.height = height;
    s.changed.Invoke(width, height);
}

void Screen::SetDpi(float dpi) {
    State().dpi = std::max(dpi, 0.0f);
}

void Screen::SetSafeArea(ScreenInsets insets) {
    ScreenState& s = State();
    insets = {std::max(insets.top, 0), std::max(insets.bottom, 0), std::max(insets.left, 0), std::max(insets.right, 0)};
    if (insets == s.safeArea) return;
    s.safeArea = insets;
    // Listeners get only the size, unchanged here; one that cares about insets has to call
    // SafeArea(), which already returns the new ones.
    s.changed.Invoke(s.width, s.height);
}

ScreenInsets Screen::SafeArea() {
    return State().safeArea;
}

void Screen::Reset() {
    // Written directly rather than through the setters, so listeners are not told of a reset.
    ScreenState& s = State();
    s.width = kDefaultWidth;
    s.height = kDefaultHeight;
    s.dpi = 0;
    s.safeArea = {};
}

ListenerId Screen::AddChangeListener(std::function<void(int, int)> listener) {
    return State().changed.AddListener(std::move(listener));
}

void Screen::RemoveChangeListener(ListenerId id) {
    State().changed.RemoveListener(id);
}

}  // namespace qf
