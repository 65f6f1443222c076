// What the player does, for game code: keys pressed this frame or held, the pointer, the
// joystick value and presses of named controls. The same state is fed by the window (through
// the Queue* hooks) or by an input script headless, so a run can be replayed exactly.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/ui/InputScript.h"

namespace qf {

class Engine;

enum class Key : uint16_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // The phone's back button (Escape on a desktop maps here too).
    Back,
    Count
};

// "A", "Num1", "Space", "Escape", "F3"...: the enumerator's own name; case-insensitive, and
// single digits "0".."9" are accepted for the number keys.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// A stick value brought inside the unit disc with its direction kept, however large: an
// infinite part points the stick along that axis ((inf, 3) reads (1, 0)). Nullopt for a value
// with a part that is not a number, which has no direction to keep.
std::optional<Vector2> StickInUnitDisc(Vector2 value);

enum class PointerPhase { Down, Move, Up };

// A pointer event in screen pixels, bottom-left origin, y up. Pointer 0 is the mouse or the
// first finger.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vector2 position{0};
};

// One input as it took effect at the start of a frame, in the order applied: what a recording
// of the run keeps (values the input derives itself, such as the stick steered by held keys or a
// scripted press's release, come again from these).
struct AppliedInput {
    enum class Kind { Key, Pointer, Stick, Pause, Tap };
    Kind kind = Kind::Key;
    Key key{};
    bool down = false;
    PointerEvent pointer;
    Vector2 stick{0};
    std::string control;  // the tap's control name
};

class Input final : public Service {
public:
    static constexpr int kMaxPointers = 8;

    // The running engine's input, installing the UI services when they are missing.
    static Input& Get();

    // ---- for game code ------------------------------------------------------------------
    // Went down during this frame / is held / went up during this frame.
    bool GetKeyDown(Key key) const;
    bool GetKey(Key key) const;
    bool GetKeyUp(Key key) const;
    bool AnyKeyDown() const { return keysDown.any(); }

    // The stick's value in the unit disc: the on-screen joystick while a finger drags it,
    // otherwise the last value a script, a gamepad or the arrow keys gave.
    Vector2 JoystickValue() const { return stick; }

    // The player asked to pause during this frame: Escape or the back button (the phone's, the
    // browser's back gesture, a mouse's back button) went down, or the gamepad's start button.
    bool PauseRequested() const { return pauseRequested; }

    // A button of this object name was clicked during this frame (by a tap, a pointer or a
    // script).
    bool WasControlPressed(std::string_view name) const;
    const std::vector<std::string>& ControlsPressedThisFrame() const { return controlsPressed; }

    bool GetPointerDown(int pointerId = 0) const;
    bool GetPointer(int pointerId = 0) const;
    bool GetPointerUp(int pointerId = 0) const;
    Vector2 PointerPosition(int pointerId = 0) const;

    // ---- hooks for the window layer ---------------------------------------------------
    // Events are queued as they arrive and take effect at the start of the next frame.
    void QueueKey(Key key, bool down);
    // `position` in pixels with the origin at the bottom-left; QueuePointerTopLeft takes the
    // window's own top-left coordinates and flips them with the screen height.
    void QueuePointer(PointerPhase phase, int pointerId, Vector2 position);
    void QueuePointerTopLeft(PointerPhase phase, int pointerId, Vector2 position, float screenHeight);
    // A gamepad stick or other analogue source; clamped to the unit disc (StickInUnitDisc). A
    // value that is not a number is refused, and the first refusal is logged.
    void QueueStick(Vector2 value);
    // A pause asked for by something that is not a key (the gamepad's start button).
    void QueuePauseRequest();
    // A tap at the centre of a control by name, as a script's tap line (a player's stand-in or a
    // replay); resolved by the UI in the next frame.
    void QueueTap(std::string_view controlName);

    // Arrow keys and WASD steer the stick while set (desktop play).
    bool keyboardSteering = true;

    // ---- input scripts -----------------------------------------------------------------
    // Starts playing a script now (its times count from this moment in unscaled time).
    void PlayScript(InputScript script);
    // Loads and plays a file; errors are written to the log and returned, good lines play.
    std::vector<std::string> PlayScriptFile(const std::string& path);
    bool IsScriptPlaying() const { return scriptPlaying; }
    bool ScriptFinished() const { return !scriptPlaying && scriptStarted; }

    // ---- used by the UI system ---------------------------------------------------------
    // Clears the frame's flags and applies queued and due scripted events, in arrival order.
    void BeginFrame(double unscaledTime);
    // Pointer events of this frame, for the UI to route.
    const std::vector<PointerEvent>& FramePointerEvents() const { return framePointers; }
    // Script taps due this frame (control names), for the UI to resolve.
    const std::vector<std::string>& FrameTaps() const { return frameTaps; }
    // Whether the stick was set by a script, gamepad or keys this frame (the UI then moves
    // the on-screen joystick to match).
    bool StickSetThisFrame() const { return stickSetThisFrame; }
    void ReportJoystick(Vector2 value) { stick = value; }
    // What took effect at the start of this frame: queued events, script lines and a scripted
    // press's release, in order.
    const std::vector<AppliedInput>& AppliedThisFrame() const { return applied; }
    void RecordControlPress(std::string_view name);

    Input();

private:
    struct Queued {
        enum class Kind { Key, Pointer, Stick, Pause, Tap } kind;
        Key key;
        bool down;
        PointerEvent pointer;
        Vector2 stick;
        std::string control;
    };
    void ApplyKey(Key key, bool down);
    void ApplyPointer(const PointerEvent& e);
    void ApplyStick(Vector2 v, bool fromKeys = false);
    void ApplyTap(std::string_view control);
    void ApplyScript(double unscaledTime);
    void ApplyStep(const InputStep& step);
    void SteerWithKeys();

    std::bitset<static_cast<size_t>(Key::Count)> keysHeld, keysDown, keysUp, pendingRelease;
    struct PointerState {
        bool held = false, down = false, up = false;
        Vector2 position{0};
    };
    std::array<PointerState, kMaxPointers> pointers{};
    std::vector<Queued> queue, applying;
    std::vector<PointerEvent> framePointers;
    std::vector<std::string> frameTaps;
    std::vector<std::string> controlsPressed;
    std::vector<AppliedInput> applied;
    Vector2 stick{0};
    Vector2 keyStick{0};
    bool stickSetThisFrame = false;
    bool pauseRequested = false;
    bool reportedBadStick = false;

    InputScript script;
    size_t nextStep = 0;
    double scriptStart = 0;
    double now = 0;
    bool scriptPlaying = false;
    bool scriptStarted = false;
    bool startPending = false;
};

}  // namespace qf
