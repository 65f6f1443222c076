// A timed list of player inputs that drives the game headless, read from a small text format:
//
//     # seconds  action   arguments        (times in unscaled seconds from the script's start)
//     0.0   hold    W                      key goes down and stays held
//     0.5   release W                      key goes up
//     1.0   press   Escape                 key goes down this frame and up the next
//     1.0   stick   0 1                    stick value (x y), clamped to the unit disc
//     2.0   stick   0 0
//     2.5   tap     "Play"                 press and release at the centre of a control by name
//     3.0   pointer down 540 960           pointer 0 at screen pixels (bottom-left origin)
//     3.2   pointer move 600 960
//     3.4   pointer up   600 960
//
// Lines must be in time order. A bad line is reported with its line number and skipped; the
// rest of the script still plays (the game's --script refuses a script with any bad line).
// A stick line sets the stick, which moves the on-screen joysticks that are shown: what a
// joystick steers (the hero) hears a stick line only while that joystick is active.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace qf {

enum class Key : uint16_t;

struct InputStep {
    enum class Action { Press, Hold, Release, Stick, Tap, PointerDown, PointerMove, PointerUp };
    double time = 0;
    Action action = Action::Press;
    Key key{};
    Vector2 value{0};     // stick value or pointer position
    std::string control;  // tap target
    int line = 0;
};

struct InputScript {
    std::string source;  // file name (or a label) for messages
    std::vector<InputStep> steps;
};

struct InputScriptResult {
    InputScript script;
    // "source:line: what is wrong", one per rejected line.
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
};

// Parses script text; `source` names it in error messages.
InputScriptResult ParseInputScript(std::string_view text, const std::string& source = "input script");
// Reads and parses a script file; an unreadable file gives one error and an empty script.
InputScriptResult LoadInputScript(const std::string& path);

}  // namespace qf
