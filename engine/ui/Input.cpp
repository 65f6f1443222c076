// The input state game code reads, fed by the window's queued events and by input scripts at
// the start of each frame.
#include "engine/ui/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

namespace qf {
namespace {

constexpr std::string_view kKeyNames[] = {
    "None",      "A",        "B",    "C",     "D",    "E",    "F",         "G",          "H",           "I",
    "J",         "K",        "L",    "M",     "N",    "O",    "P",         "Q",          "R",           "S",
    "T",         "U",        "V",    "W",     "X",    "Y",    "Z",         "Num0",       "Num1",        "Num2",
    "Num3",      "Num4",     "Num5", "Num6",  "Num7", "Num8", "Num9",      "Space",      "Enter",       "Escape",
    "Backspace", "Tab",      "Left", "Right", "Up",   "Down", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt", "F1",   "F2",    "F3",   "F4",   "F5",        "F6",         "F7",          "F8",
    "F9",        "F10",      "F11",  "F12",   "Back",
};
// The table is indexed by the value of Key, so it must follow the enum's order; this check catches
// a missing or extra name but not two swapped ones.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for negative values, which a plain
               // char may hold.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

size_t Index(Key key) {
    return static_cast<size_t>(key);
}

}  // namespace

std::optional<Vector2> StickInUnitDisc(Vector2 v) {
    if (std::isnan(v.x) || std::isnan(v.y)) return std::nullopt;
    if (std::isinf(v.x) || std::isinf(v.y))
        v = {std::isinf(v.x) ? std::copysign(1.0f, v.x) : 0.0f, std::isinf(v.y) ? std::copysign(1.0f, v.y) : 0.0f};
    // Scaled down by its larger part first, so the length of a huge value cannot overflow.
    float larger = std::max(std::abs(v.x), std::abs(v.y));
    if (larger > 1) v /= larger;
    float length = glm::length(v);
    return length > 1 ? v / length : v;
}

std::optional<Key> KeyFromName(std::string_view name) {
    // A bare digit is accepted as a short form, so "7" means Num7. This needs Num0 to Num9 to be
    // consecutive in Key.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(Index(Key::Num0) + (name[0] - '0'));
    // Starts after "None", so that name is reported as unknown instead of returning Key::None.
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (SameLetters(kKeyNames[i], name)) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    size_t i = Index(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

Input::Input() {
    queue.reserve(64);
    applying.reserve(64);
    framePointers.reserve(16);
    frameTaps.reserve(4);
    controlsPressed.reserve(8);
    applied.reserve(16);
}

Input& Input::Get() {
    return UiSystem::Get().GetInput();
}

// ---- reads ------------------------------------------------------------------------------------

bool Input::GetKeyDown(Key key) const {
    return Index(key) < keysDown.size() && keysDown[Index(key)];
}
bool Input::GetKey(Key key) const {
    return Index(key) < keysHeld.size() && keysHeld[Index(key)];
}
bool Input::GetKeyUp(Key key) const {
    return Index(key) < keysUp.size() && keysUp[Index(key)];
}

bool Input::WasControlPressed(std::string_view name) const {
    return std::find(controlsPressed.begin(), controlsPressed.end(), name) != controlsPressed.end();
}

bool Input::GetPointerDown(int id) const {
    return id >= 0 && id < kMaxPointers && pointers[id].down;
}
bool Input::GetPointer(int id) const {
    return id >= 0 && id < kMaxPointers && pointers[id].held;
}
bool Input::GetPointerUp(int id) const {
    return id >= 0 && id < kMaxPointers && pointers[id].up;
}
Vector2 Input::PointerPosition(int id) const {
    return id >= 0 && id < kMaxPointers ? pointers[id].position : Vector2(0);
}

// ---- hooks ------------------------------------------------------------------------------------

void Input::QueueKey(Key key, bool down) {
    // ApplyKey indexes its bit sets without a check, so keys out of range have to be stopped here.
    if (key == Key::None || Index(key) >= Index(Key::Count)) return;
    Queued q{};
    q.kind = Queued::Kind::Key;
    q.key = key;
    q.down = down;
    queue.push_back(q);
}

void Input::QueuePointer(PointerPhase phase, int pointerId, Vector2 position) {
    // ApplyPointer uses the id directly as an array index, so this check protects it.
    if (pointerId < 0 || pointerId >= kMaxPointers) return;
    Queued q{};
    q.kind = Queued::Kind::Pointer;
    q.pointer = {phase, pointerId, position};
    queue.push_back(q);
}

void Input::QueuePointerTopLeft(PointerPhase phase, int pointerId, Vector2 position, float screenHeight) {
    // Flips y to the bottom-left origin: on a screen 1920 high, y = 100 becomes 1820.
    QueuePointer(phase, pointerId, {position.x, screenHeight - position.y});
}

void Input::QueueStick(Vector2 value) {
    if (!StickInUnitDisc(value)) {
        if (!reportedBadStick)
            PlatformLog::Warning("input: refused a stick value that is not a number (" + std::to_string(value.x) +
                                 ", " + std::to_string(value.y) + "); the stick keeps its value");
        reportedBadStick = true;
        return;
    }
    Queued q{};
    q.kind = Queued::Kind::Stick;
    q.stick = value;
    queue.push_back(q);
}

void Input::QueuePauseRequest() {
    Queued q{};
    q.kind = Queued::Kind::Pause;
    queue.push_back(q);
}

void Input::QueueTap(std::string_view controlName) {
    Queued q{};
    q.kind = Queued::Kind::Tap;
    q.control = controlName;
    queue.push_back(std::move(q));
}

void Input::RecordControlPress(std::string_view name) {
    controlsPressed.emplace_back(name);
}

// ---- the frame --------------------------------------------------------------------------------

void Input::BeginFrame(double unscaledTime) {
    now = unscaledTime;
    keysDown.reset();
    keysUp.reset();
    for (PointerState& p : pointers) p.down = p.up = false;
    framePointers.clear();
    frameTaps.clear();
    controlsPressed.clear();
    applied.clear();
    stickSetThisFrame = false;
    pauseRequested = false;

    // A scripted key press lasts exactly one frame.
    for (size_t i = 0; i < pendingRelease.size(); ++i)
        if (pendingRelease[i]) ApplyKey(static_cast<Key>(i), false);
    pendingRelease.reset();

    applying.swap(queue);
    for (const Queued& q : applying) {
        if (q.kind == Queued::Kind::Key)
            ApplyKey(q.key, q.down);
        else if (q.kind == Queued::Kind::Pointer)
            ApplyPointer(q.pointer);
        else if (q.kind == Queued::Kind::Pause) {
            pauseRequested = true;
            applied.push_back({AppliedInput::Kind::Pause});
        } else if (q.kind == Queued::Kind::Tap)
            ApplyTap(q.control);
        else
            ApplyStick(q.stick);
    }
    applying.clear();
    ApplyScript(unscaledTime);
    if (keyboardSteering) SteerWithKeys();
}

void Input::ApplyKey(Key key, bool down) {
    size_t i = Index(key);
    applied.push_back({AppliedInput::Kind::Key, key, down});
    if (down && !keysHeld[i]) {
        keysDown[i] = true;
        if (key == Key::Escape || key == Key::Back) pauseRequested = true;
    }
    if (!down && keysHeld[i]) keysUp[i] = true;
    keysHeld[i] = down;
}

void Input::ApplyPointer(const PointerEvent& e) {
    PointerState& p = pointers[e.pointerId];
    p.position = e.position;
    applied.push_back({AppliedInput::Kind::Pointer, Key::None, false, e});
    if (e.phase == PointerPhase::Down) {
        p.down = true;
        p.held = true;
    } else if (e.phase == PointerPhase::Up) {
        p.up = p.held || p.down;
        p.held = false;
    }
    framePointers.push_back(e);
}

void Input::ApplyStick(Vector2 v, bool fromKeys) {
    std::optional<Vector2> inDisc = StickInUnitDisc(v);
    if (!inDisc) return;  // refused when queued; scripts and keys give numbers
    stick = *inDisc;
    stickSetThisFrame = true;
    if (!fromKeys) applied.push_back({AppliedInput::Kind::Stick, Key::None, false, {}, *inDisc});
}

void Input::ApplyTap(std::string_view control) {
    frameTaps.emplace_back(control);
    applied.push_back({AppliedInput::Kind::Tap, Key::None, false, {}, Vector2(0), std::string(control)});
}

void Input::SteerWithKeys() {
    auto held = [&](Key a, Key b) { return GetKey(a) || GetKey(b); };
    Vector2 v{0};
    if (held(Key::Right, Key::D)) v.x += 1;
    if (held(Key::Left, Key::A)) v.x -= 1;
    if (held(Key::Up, Key::W)) v.y += 1;
    if (held(Key::Down, Key::S)) v.y -= 1;
    v = StickInUnitDisc(v).value_or(Vector2(0));
    if (v == keyStick) return;
    keyStick = v;
    ApplyStick(v, true);
}

// ---- scripts ----------------------------------------------------------------------------------

void Input::PlayScript(InputScript s) {
    // Replaces any script under way, dropping its remaining steps. Keys it was holding stay held,
    // and a pending one-frame release still happens at the next BeginFrame.
    script = std::move(s);
    nextStep = 0;
    // Step times count from this moment; without an engine, the time given to the last BeginFrame
    // is used.
    scriptStart = Engine::Exists() ? Engine::Current().GetTime().unscaledTime : now;
    scriptPlaying = !script.steps.empty();
    scriptStarted = true;
}

std::vector<std::string> Input::PlayScriptFile(const std::string& path) {
    InputScriptResult result = LoadInputScript(path);
    for (const std::string& e : result.errors) PlatformLog::Error(e);
    // Errors do not stop playback: the steps in the result are played, and the messages are both
    // logged and returned.
    PlayScript(std::move(result.script));
    return result.errors;
}

void Input::ApplyScript(double unscaledTime) {
    if (!scriptPlaying) return;
    // Frame times are sums of 1/60 s: allow for the rounding so "0.5" is the 30th frame.
    double elapsed = unscaledTime - scriptStart + 1e-6;
    // Several steps due by now all run in this frame. The loop stops at the first one not yet due,
    // so steps must be in time order.
    while (nextStep < script.steps.size() && script.steps[nextStep].time <= elapsed)
        ApplyStep(script.steps[nextStep++]);
    if (nextStep >= script.steps.size()) scriptPlaying = false;
}

void Input::ApplyStep(const InputStep& step) {
    using A = InputStep::Action;
    switch (step.action) {
        case A::Press:
            ApplyKey(step.key, true);
            pendingRelease[Index(step.key)] = true;
            break;
        case A::Hold:
            ApplyKey(step.key, true);
            break;
        case A::Release:
            ApplyKey(step.key, false);
            break;
        case A::Stick:
            ApplyStick(step.value);
            break;
        case A::Tap:
            ApplyTap(step.control);
            break;
        case A::PointerDown:
            ApplyPointer({PointerPhase::Down, 0, step.value});
            break;
        case A::PointerMove:
            ApplyPointer({PointerPhase::Move, 0, step.value});
            break;
        case A::PointerUp:
            ApplyPointer({PointerPhase::Up, 0, step.value});
            break;
    }
}

}  // namespace qf
