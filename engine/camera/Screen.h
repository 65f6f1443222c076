// The size of the screen the game draws to, in pixels, its safe area (the part no status bar,
// camera hole or rounded corner covers), and notices when either changes (a window resize, a
// phone turning, an off-screen target). Headless runs keep a fixed size tests may set.
#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace qf {

// How far in from each edge the safe area begins, in pixels.
struct ScreenInsets {
    int top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    // The portrait size a window opens with and a headless run assumes.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Drawable pixels (on a high-density display, more than the window's logical size).
    static int Width();
    static int Height();
    // Width divided by height.
    static float AspectRatio();
    // Dots per inch of the display, 0 when unknown.
    static float Dpi();

    // Changes the size; listeners hear only of real changes, after the new size is readable.
    // Sizes below one pixel are taken as one pixel.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // The insets the platform reports or a setting gives; none by default. Kept as given, and
    // applied only as far as they leave at least one pixel of the screen each way.
    static void SetSafeArea(ScreenInsets insets);
    static ScreenInsets SafeArea();
    // Back to the default size and no insets (between tests); listeners stay.
    static void Reset();

    // Called with the width and height each time the size or the safe area changes.
    static ListenerId AddChangeListener(std::function<void(int, int)> listener);
    static void RemoveChangeListener(ListenerId id);
};

}  // namespace qf
