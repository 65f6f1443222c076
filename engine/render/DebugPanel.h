// The F1 debug panel (Dear ImGui on its SDL2 and OpenGL3 backends): frame time, time scale,
// draw statistics, the debug overlays and the game's tuning values.
#pragma once

#include <array>
#include <string>

namespace qf {

class Engine;
class Window;
struct RenderStats;

class DebugPanel {
public:
    bool Init(Window& window, std::string& error);
    ~DebugPanel();

    void Toggle() { visible = !visible; }
    bool IsVisible() const { return visible; }
    // Hands the panel a raw SDL event; true when the panel keeps it (the pointer is over it,
    // or it has the keyboard).
    bool HandleEvent(const void* sdlEvent);
    // Records the frame's time; draws the panel over the frame when visible.
    void Frame(Engine& engine, const RenderStats& stats, float frameMilliseconds, int targetFrameRate, int vsync);

private:
    bool started = false;
    bool visible = false;
    std::array<float, 120> frameTimes{};
    size_t frameCursor = 0;
};

}  // namespace qf
