// Running the game in its window, and taking a screenshot off-screen. The app builds the
// engine and its scenes, then hands over to one of these; neither throws or crashes when no
// display or OpenGL 3.3 is to be had, they return a message naming what was found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/window/Window.h"

namespace qf {

class Engine;

struct WindowRunOptions {
    WindowOptions window;
    // Stop after this much real time or this many frames (0: when the window is closed).
    float seconds = 0;
    int frames = 0;
    // Every frame advances exactly 1/60 s of game time (a replayable run); the window is
    // still paced in real time.
    bool fixedStep = false;
    // F1 opens the debug panel.
    bool debugPanel = true;
    // Escape taps the first of these controls that is on screen (the pause button).
    std::vector<std::string> pauseControls{"PauseButton", "pauseButton", "Pause"};
};

struct RunResult {
    bool ok = false;
    std::string error;  // why the run could not start or the picture could not be written
    uint64_t frames = 0;
    std::string context;  // the OpenGL context used
};

// Opens the window and runs the engine's frames until the window closes, the engine asks to
// quit or a limit is reached. Input reaches the UI's Input service: mouse and touch as
// pointers (the on-screen joystick and presses), WASD and the arrow keys, the gamepad's left
// stick, Escape as the pause control. The target frame rate and vertical sync follow
// QualitySettings.
RunResult RunWindow(Engine& engine, const WindowRunOptions& options);

// The debug panel's own overlays: "Physics colliders" (solid green, triggers orange), "Navigation
// agents" and "Renderer bounds". RunWindow adds them; they start switched off.
void AddDebugOverlays();

struct ScreenshotOptions {
    std::string path;
    // Seconds of game time run before the picture is taken, in frames of `frameSeconds`.
    float atSeconds = 0;
    int width = 540;
    int height = 960;
    // Samples per pixel, as the window's framebuffer has (0: none).
    int multisamples = 4;
    float frameSeconds = 1.0f / 60.0f;
};

// Renders off-screen (no display needed) after stepping the engine to `atSeconds` and writes
// a PNG. The frames are stepped at a fixed rate, so the picture is the same every run.
RunResult TakeScreenshot(Engine& engine, const ScreenshotOptions& options);

}  // namespace qf
