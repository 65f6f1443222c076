// The SDL window, its OpenGL context and the translation of SDL's events.
#include "engine/platform/window/Window.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/platform/Haptics.h"

namespace qf {

namespace {
// Opens an SDL window with an OpenGL context and turns SDL's event queue into calls on a listener.
// Create fills an Impl step by step; when a step fails it returns null with an error text, and the
// Impl's destructor releases what was made so far. After that PollEvents is the pump: an event
// goes first to the raw hook, then to Impl::Handle, and the stick is read once the queue is empty.
// The drawable size is cached in Impl, refreshed at creation and on size or display events, and
// pointer positions are scaled by it.
constexpr float kStickDeadZone = 0.2f;

// Lists the drivers built into SDL, joined by commas, whether or not they can start on this
// machine.
std::string VideoDriverList() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) list += (i ? ", " : "") + std::string(SDL_GetVideoDriver(i));
    return list.empty() ? "none" : list;
}

// A variable that is set but empty counts as unset, and either of the two is enough. The result
// only chooses the ending of Create's error texts.
bool HasDisplayVariable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Works on scancodes, so a name follows the key's position and not the keyboard layout. The result
// points into string literals and stays valid; it is empty for a key without a name, which Handle
// then drops.
std::string_view KeyName(SDL_Scancode s) {
    static const std::array<const char*, 26> letters{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                     "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const std::array<const char*, 10> digits{"Num1", "Num2", "Num3", "Num4", "Num5",
                                                    "Num6", "Num7", "Num8", "Num9", "Num0"};
    static const std::array<const char*, 12> functions{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                       "F7", "F8", "F9", "F10", "F11", "F12"};
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return letters[size_t(s - SDL_SCANCODE_A)];
    // SDL numbers the digit row 1 to 9 and then 0, so SDL_SCANCODE_0 gives index 9, which is why
    // "Num0" stands last in the table.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) return digits[size_t(s - SDL_SCANCODE_1)];
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return functions[size_t(s - SDL_SCANCODE_F1)];
    switch (s) {
        case SDL_SCANCODE_SPACE:
            return "Space";
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return "Enter";
        case SDL_SCANCODE_ESCAPE:
            return "Escape";
        case SDL_SCANCODE_BACKSPACE:
            return "Backspace";
        case SDL_SCANCODE_TAB:
            return "Tab";
        case SDL_SCANCODE_LEFT:
            return "Left";
        case SDL_SCANCODE_RIGHT:
            return "Right";
        case SDL_SCANCODE_UP:
            return "Up";
        case SDL_SCANCODE_DOWN:
            return "Down";
        case SDL_SCANCODE_LSHIFT:
            return "LeftShift";
        case SDL_SCANCODE_RSHIFT:
            return "RightShift";
        case SDL_SCANCODE_LCTRL:
            return "LeftControl";
        case SDL_SCANCODE_RCTRL:
            return "RightControl";
        case SDL_SCANCODE_LALT:
            return "LeftAlt";
        case SDL_SCANCODE_RALT:
            return "RightAlt";
        case SDL_SCANCODE_AC_BACK:
            return "Back";
        default:
            return {};
    }
}

std::string_view ButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_START:
            return "Start";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Back";
        default:
            return {};
    }
}

// What the GL driver offers when the asked-for context cannot be made, for the error message.
std::string ProbeAvailableGl(SDL_Window* window) {
    // Clears the version and profile requests so that the driver may offer its default context.
    // The attributes are global to SDL, so this is only for the failure path, after which the
    // window is given up.
    SDL_GL_ResetAttributes();
    SDL_GLContext any = SDL_GL_CreateContext(window);
    if (!any) return std::string("no OpenGL context at all (") + SDL_GetError() + ")";
    using GetString = const unsigned char* (*)(unsigned int);
    // glGetString is fetched at run time and needs a current context, which SDL_GL_CreateContext
    // has just provided.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    std::string found = "none";
    if (getString) {
        const unsigned char* version = getString(0x1F02);   // GL_VERSION
        const unsigned char* renderer = getString(0x1F01);  // GL_RENDERER
        found = std::string("OpenGL ") + (version ? reinterpret_cast<const char*>(version) : "?") + " (" +
                (renderer ? reinterpret_cast<const char*>(renderer) : "?") + ")";
    }
    SDL_GL_DeleteContext(any);
    return found;
}
#ifdef __EMSCRIPTEN__
// A hidden tab gets no animation frames, so its frame loop stops at once: the pause is told
// right here, from the browser's event, and the resume when the tab shows again. `slot` holds
// the listener events were last polled for.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* slot) {
    // The slot is null until the first PollEvents call, so a tab hidden before then reports
    // nothing.
    if (WindowListener* listener = *static_cast<WindowListener**>(slot)) listener->OnPause(event->hidden);
    return EM_FALSE;
}
#endif
}  // namespace

// Owns the SDL objects and the input state carried from one poll to the next. It lives on the heap
// and does not move, so the address of `listener` can be handed to the browser callback.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    // Set only after SDL_InitSubSystem succeeds, so that the destructor does not quit subsystems
    // that were not started.
    bool videoStarted = false;
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GameController* pad = nullptr;
    // The instance id, which stays with the pad while it is connected; a device index can shift
    // when other devices come or go.
    SDL_JoystickID padId = -1;
    // True once the listener has been told (0, 0), so a resting stick is not reported again on
    // each poll.
    bool stickAtRest = true;
    std::array<SDL_FingerID, 8> fingers{};  // pointer ids 1..7 by finger; 0 is the mouse
    std::array<bool, 8> fingerUsed{};
    std::function<bool(const void*)> rawHook;
    WindowListener* listener = nullptr;  // the last one events were polled for

    // Releases in reverse order of dependence: the context before its window, the video subsystem
    // last. Members may be null when Create stopped early, hence the tests.
    ~Impl() {
#ifdef __EMSCRIPTEN__
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
#endif
        if (pad) {
            // The rumble function holds the raw pad pointer, so it is replaced by an empty one
            // before the pad is closed.
            Haptics::SetRumble({});
            SDL_GameControllerClose(pad);
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    void RefreshDrawable() {
        if (offscreen)
            SDL_GetWindowSize(window, &drawableWidth, &drawableHeight);
        else
            SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    }

    // Gives a finger a small id that holds from its Down to its Up. With fingers 1 and 2 down,
    // lifting the first frees slot 1, and the next new finger takes it. Returns -1 when the finger
    // is unknown and `create` is false, or when all seven slots are taken; Finger then ignores the
    // event.
    int PointerForFinger(SDL_FingerID id, bool create) {
        for (size_t i = 1; i < fingers.size(); ++i)
            if (fingerUsed[i] && fingers[i] == id) return int(i);
        if (!create) return -1;
        for (size_t i = 1; i < fingers.size(); ++i)
            if (!fingerUsed[i]) {
                fingerUsed[i] = true;
                fingers[i] = id;
                return int(i);
            }
        return -1;
    }

    // The first controller to open is kept and later ones are ignored while it is connected. This
    // also makes it harmless to see the same device twice, from the loop in Create and from SDL's
    // device-added event.
    void OpenPad(int deviceIndex) {
        if (pad || !SDL_IsGameController(deviceIndex)) return;
        pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) return;
        padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        SDL_GameController* p = pad;
        Haptics::SetRumble([p](float strength, int ms) {
            // Both motors get the same strength, mapped from 0..1 to SDL's 16-bit range: 0.5
            // becomes 32767. Clamping first keeps the conversion to Uint16 in range.
            Uint16 s = Uint16(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
            SDL_GameControllerRumble(p, s, s, Uint32(std::max(ms, 0)));
        });
    }

    void Stick(WindowListener& listener) {
        if (!pad) return;
        float x = float(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f;
        // SDL's y axis grows downwards, so it is negated to make up positive.
        float y = -float(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f;
        float length = std::sqrt(x * x + y * y);
        if (length < kStickDeadZone) {
            if (!stickAtRest) listener.OnStick(0, 0);
            stickAtRest = true;
            return;
        }
        // Rescaled past the dead zone so small deflections still start slowly.
        float scaled = std::min((length - kStickDeadZone) / (1 - kStickDeadZone), 1.0f) / length;
        listener.OnStick(x * scaled, y * scaled);
        stickAtRest = false;
    }

    // Mouse positions are logical; pointers are reported in drawable pixels.
    void Pointer(WindowListener& listener, PointerAction action, int id, int x, int y) {
        // For a window 540 wide with a drawable 1080 wide, x = 100 is reported as 200. The floor
        // of 1 avoids dividing by a zero size.
        int w = 1, h = 1;
        SDL_GetWindowSize(window, &w, &h);
        listener.OnPointer(action, id, float(x) * float(drawableWidth) / float(std::max(w, 1)),
                           float(y) * float(drawableHeight) / float(std::max(h, 1)));
    }

    void Finger(WindowListener& listener, const SDL_TouchFingerEvent& e, PointerAction action) {
        // Only a Down may claim a slot, so a Move or Up of a finger that never got one is dropped.
        int id = PointerForFinger(e.fingerId, action == PointerAction::Down);
        if (id < 0) return;
        // SDL gives touch positions as fractions of the window, so multiplying by the drawable
        // size is enough and no logical size is needed.
        listener.OnPointer(action, id, e.x * float(drawableWidth), e.y * float(drawableHeight));
        // The slot is freed after the Up has been reported, so the listener sees the same id from
        // start to end.
        if (action == PointerAction::Up) fingerUsed[size_t(id)] = false;
    }

    // Translates one event and returns false only for a request to close. Closing the last window
    // can bring both a window-close and a quit event, so a listener should expect OnQuitRequested
    // more than once.
    bool Handle(const SDL_Event& e, WindowListener& listener) {
        switch (e.type) {
            case SDL_QUIT:
                listener.OnQuitRequested();
                return false;
            case SDL_APP_WILLENTERBACKGROUND:
                listener.OnPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                listener.OnPause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
                        int oldW = drawableWidth, oldH = drawableHeight;
                        RefreshDrawable();
                        // Several events can describe one change, and a move to another display
                        // may change nothing; the listener hears only of a size that really
                        // differs from the cached one.
                        if (oldW != drawableWidth || oldH != drawableHeight)
                            listener.OnResize(drawableWidth, drawableHeight);
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        listener.OnFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        listener.OnFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        listener.OnPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        listener.OnPause(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        listener.OnQuitRequested();
                        return false;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so holding a key gives a single down until it is
                // released.
                if (!e.key.repeat)
                    if (auto name = KeyName(e.key.keysym.scancode); !name.empty())
                        listener.OnKey(name, e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as mouse events; they are taken from the finger events.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Pointer(listener, e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up, 0,
                            e.button.x, e.button.y);
                // A mouse's back button is what a browser's back gesture sends: the back key.
                if (e.button.button == SDL_BUTTON_X1) listener.OnKey("Back", e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held; plain hovering is not
                // reported.
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    Pointer(listener, PointerAction::Move, 0, e.motion.x, e.motion.y);
                break;
            case SDL_FINGERDOWN:
                Finger(listener, e.tfinger, PointerAction::Down);
                break;
            case SDL_FINGERMOTION:
                Finger(listener, e.tfinger, PointerAction::Move);
                break;
            case SDL_FINGERUP:
                Finger(listener, e.tfinger, PointerAction::Up);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device `which` is a device index, but for a removed one it is an
                // instance id, so the removal below compares it with `padId`.
                OpenPad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad && e.cdevice.which == padId) {
                    Haptics::SetRumble({});
                    SDL_GameControllerClose(pad);
                    pad = nullptr;
                    // Stick returns early without a pad, so the return to rest must be sent here
                    // or the listener would keep the last deflection.
                    if (!stickAtRest) listener.OnStick(0, 0);
                    stickAtRest = true;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (auto name = ButtonName(e.cbutton.button); !name.empty())
                    listener.OnGamepadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
        }
        return true;
    }
};

Window::Window(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
// Defined here because unique_ptr needs the complete Impl type to delete it, and the header only
// declares it.
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->offscreen = options.offscreen;
    // The hint is read when the video subsystem starts, so it has to be set before
    // SDL_InitSubSystem.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no window can be opened: ") + SDL_GetError() + " (video drivers: " + VideoDriverList() +
                (HasDisplayVariable() ? ")" : "; DISPLAY and WAYLAND_DISPLAY are unset)");
        return nullptr;
    }
    impl->videoStarted = true;
    if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // a later visible window may use the display
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // SDL can start successfully on a driver that shows nothing, so success alone does not prove
    // there is a display. Such a driver is refused for a visible window unless SDL_VIDEODRIVER
    // names it: "dummy" is accepted when the variable says "dummy".
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "no display found: SDL could only start its \"" + driver +
                "\" video driver (available: " + VideoDriverList() +
                (HasDisplayVariable() ? ")" : "; DISPLAY and WAYLAND_DISPLAY are unset)") +
                "; run headless or take a screenshot off-screen";
        return nullptr;
    }

#ifdef __EMSCRIPTEN__
    const bool openGlEs = true;  // WebGL 2
#else
    const bool openGlEs = options.openGlEs;
#endif
    // The attributes must be set before the window is created, since SDL chooses the window's
    // pixel format from them. The version asked for is ES 3.0 or 3.3 core.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, openGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(options.multisamples, 0));

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
    // The page lays the canvas out (its style sheet): SDL takes the canvas's size from there, at
    // once and on every resize, when the asked size differs from it, which 1 x 1 always does.
    const int width = 1, height = 1;
    flags |= SDL_WINDOW_RESIZABLE;
#else
    const int width = std::max(options.width, 1), height = std::max(options.height, 1);
#endif
    impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!impl->window && options.multisamples > 0) {
        // Some drivers offer no multisampled framebuffer: try once more without it.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, flags);
    }
    if (!impl->window) {
        error = std::string("no window can be opened on the \"") + driver + "\" video driver: " + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        // The text is copied before probing because the probe makes SDL calls of its own that can
        // replace the stored error.
        std::string reason = SDL_GetError();
        error = std::string(openGlEs ? "no OpenGL ES 3.0 context (" : "no OpenGL 3.3 core context (") + reason +
                "); found " + ProbeAvailableGl(impl->window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    impl->RefreshDrawable();
#ifdef __EMSCRIPTEN__
    // Passes the address of the listener slot, not its value, so the callback follows whichever
    // listener was polled last. The destructor removes the callback before the slot goes away.
    emscripten_set_visibilitychange_callback(&impl->listener, EM_FALSE, OnVisibilityChange);
#endif
    // The constructor is private, so make_unique cannot reach it. `impl` is empty from here on,
    // and the rest goes through `w`.
    std::unique_ptr<Window> w(new Window(std::move(impl)));
    w->SetVsyncCount(options.offscreen ? 0 : options.vsyncCount);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) w->impl->OpenPad(i);
    return w;
}

bool Window::PollEvents(WindowListener& listener) {
    // The pointer is kept after the call. In a browser build the visibility callback can use it
    // between polls, so the listener must outlive the window or be replaced by polling with
    // another.
    impl->listener = &listener;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // An event the hook claims skips Handle entirely, even a resize or a quit.
        if (impl->rawHook && impl->rawHook(&e)) continue;
        // The loop goes on after a close request so that the queue is still emptied. The false is
        // not remembered: the next call starts from true again.
        if (!impl->Handle(e, listener)) open = false;
    }
    // Read once per poll instead of from axis events, and after the queue, so that a pad just
    // removed is no longer read.
    impl->Stick(listener);
    return open;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(impl->window);
}

// Sets the interval of the current context, so Create calls it after making the context current.
// Any positive count gives an interval of 1; zero, a negative count or a refusal by the driver
// gives 0.
void Window::SetVsyncCount(int count) {
    // Without vertical sync on offer, frame pacing alone keeps time.
    if (count <= 0 || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
}

int Window::DrawableWidth() const {
    return impl->drawableWidth;
}
int Window::DrawableHeight() const {
    return impl->drawableHeight;
}

// Taken from the widths alone: 1080 drawable pixels over 540 logical units gives 2.
float Window::PixelScale() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(impl->window, &w, &h);
    return float(impl->drawableWidth) / float(std::max(w, 1));
}

// Returns the diagonal DPI, or 0 when SDL cannot tell, so callers must handle 0 before dividing by
// it.
float Window::Dpi() const {
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(impl->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0;
    return dpi;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(impl->window);
    // SDL reports a rate of 0 when it is unspecified, which is treated like a failed query.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

bool Window::IsOffscreen() const {
    return impl->offscreen;
}

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// Replaces the earlier hook; an empty function removes it. The hook gets a pointer to PollEvents'
// local SDL_Event, valid only during the call.
void Window::SetRawEventHook(std::function<bool(const void*)> hook) {
    impl->rawHook = std::move(hook);
}
// The window still owns this pointer and the context below; callers must not destroy them or use
// them after the Window is gone.
void* Window::NativeWindow() const {
    return impl->window;
}
void* Window::NativeContext() const {
    return impl->context;
}

}  // namespace qf
