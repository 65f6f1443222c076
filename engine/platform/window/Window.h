// The game's window: an SDL window with an OpenGL 3.3 core context (portrait 540 x 960 by
// default, resizable, sharp on high-density displays), or the same context off-screen with no
// display at all. It turns the platform's events into the engine's terms: pointer, key and
// gamepad input, resizes, focus, pause and quit. No SDL type appears here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qf {

struct WindowOptions {
    std::string title = "Quiverfall";
    // Logical size; the drawable size is larger on high-density displays.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    // Off-screen: SDL's off-screen video driver (EGL with Mesa); needs no display, shows nothing.
    bool offscreen = false;
    // Vertical syncs per frame (0 off); SDL can only wait for one.
    int vsyncCount = 1;
    // Anti-aliasing samples of the window's framebuffer (0 none).
    int multisamples = 4;
    // An OpenGL ES 3.0 context instead of OpenGL 3.3 core, as the phone build has.
    bool openGlEs = false;
};

enum class PointerAction { Down, Move, Up };

// What the window reports while events are polled.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    // Keys by the name of the physical key: "A".."Z", "Num0".."Num9", "Space", "Enter", "Escape",
    // "Backspace", "Tab", "Left", "Right", "Up", "Down", "LeftShift", "F1".."F12"...; "Back" for
    // the phone's back button and for a mouse's back button (a browser's back gesture).
    virtual void OnKey(std::string_view /*keyName*/, bool /*down*/) {}
    // Pointer 0 is the mouse's left button or the first finger; positions are drawable pixels
    // from the window's top-left corner.
    virtual void OnPointer(PointerAction, int /*pointerId*/, float /*x*/, float /*y*/) {}
    // The gamepad's left stick, x right and y up, in the unit disc; (0, 0) once when it returns
    // to rest.
    virtual void OnStick(float /*x*/, float /*y*/) {}
    // A gamepad button by name: "A", "B", "X", "Y", "Start", "Back".
    virtual void OnGamepadButton(std::string_view /*name*/, bool /*down*/) {}
    // The drawable size changed (a resize, a turn, a move to another display).
    virtual void OnResize(int /*width*/, int /*height*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    // Minimised or sent to the background (true), and back.
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuitRequested() {}
};

class Window {
public:
    // Opens the window and makes its GL context current. Null, with `error` saying what was
    // found instead (no display and its video drivers, or the OpenGL version on offer), when a
    // window or an OpenGL 3.3 context cannot be had. Never crashes for want of a display.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Delivers every pending event to the listener; false once the window was asked to close.
    bool PollEvents(WindowListener& listener);
    void SwapBuffers();
    void SetVsyncCount(int count);

    int DrawableWidth() const;
    int DrawableHeight() const;
    // Drawable pixels per logical unit (2 on a typical high-density display).
    float PixelScale() const;
    float Dpi() const;
    // The display's refresh rate in Hz (60 when unknown).
    int RefreshRate() const;
    bool IsOffscreen() const;
    // The SDL video driver in use ("x11", "wayland", "offscreen").
    std::string VideoDriver() const;

    // Sees every raw event first (the debug panel); returning true keeps it from the listener.
    void SetRawEventHook(std::function<bool(const void* sdlEvent)> hook);
    // The SDL window and GL context, for code that must speak SDL itself (the debug panel).
    void* NativeWindow() const;
    void* NativeContext() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace qf
