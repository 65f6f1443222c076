// Reading input scripts: one timed action per line, bad lines reported by number and skipped.
#include "engine/ui/InputScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/NumberText.h"
#include "engine/ui/Input.h"

namespace qf {
namespace {

// Splits a line into words; "quoted words" keep their spaces; # starts a comment.
bool Tokenize(std::string_view line, std::vector<std::string>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // The search starts past the opening quote and there is no escape, so a quoted word
            // cannot hold a quote. An empty pair "" still adds an empty word, which keeps the word
            // counts in ReadAction honest.
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "unclosed quote";
                return false;
            }
            out.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t\r#", i);
            // A quote inside a bare word does not end it: a"b c" splits into a"b and c". A # does
            // end it, so Play#x reads as Play and the rest is comment.
            if (end == std::string_view::npos) end = line.size();
            out.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// A finite number: "inf" and "nan" make a bad line, as do values too large for a float.
bool Number(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = ReadFloatingText(word.data(), end, out);
    // Requiring ptr to reach the end refuses trailing text, so 1.5s is a bad number and not 1.5.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Fills `step` from the words after the time; returns an error text or empty.
std::string ReadAction(const std::vector<std::string>& w, InputStep& step) {
    using A = InputStep::Action;
    const std::string& action = w[1];
    // The time and the action fill w[0] and w[1], hence the 2 on top of the arguments.
    auto needArgs = [&](size_t n) { return w.size() == n + 2; };
    if (action == "press" || action == "hold" || action == "release") {
        // The step may be partly filled when an error is returned below; the parser then drops it.
        step.action = action == "press" ? A::Press : action == "hold" ? A::Hold : A::Release;
        if (!needArgs(1)) return "'" + action + "' takes one key name";
        auto key = KeyFromName(w[2]);
        if (!key) return "unknown key '" + w[2] + "'";
        step.key = *key;
        return {};
    }
    if (action == "stick") {
        step.action = A::Stick;
        if (!needArgs(2) || !Number(w[2], step.value.x) || !Number(w[3], step.value.y))
            return "'stick' takes two numbers, x and y";
        return {};
    }
    if (action == "tap") {
        step.action = A::Tap;
        // Both tap "Play" and tap control "Play" are accepted. With only three words the last is
        // the name, so tap control presses a control called control. An unquoted tap Play Now has
        // four words but no keyword, so it is refused.
        size_t first = w.size() == 4 && w[2] == "control" ? 3 : 2;
        if (w.size() != first + 1 || w[first].empty()) return "'tap' takes one control name";
        step.control = w[first];
        return {};
    }
    if (action == "pointer") {
        if (w.size() != 5) return "'pointer' takes down, move or up and two numbers";
        if (w[2] == "down")
            step.action = A::PointerDown;
        else if (w[2] == "move")
            step.action = A::PointerMove;
        else if (w[2] == "up")
            step.action = A::PointerUp;
        else
            return "pointer phase must be down, move or up, not '" + w[2] + "'";
        if (!Number(w[3], step.value.x) || !Number(w[4], step.value.y))
            return "'pointer' takes two numbers, x and y in pixels";
        return {};
    }
    return "unknown action '" + action + "'";
}

}  // namespace

InputScriptResult ParseInputScript(std::string_view text, const std::string& source) {
    InputScriptResult result;
    result.script.source = source;
    double lastTime = 0;
    int lineNo = 0;
    size_t start = 0;
    // With <=, text ending in a newline gets one last empty line, which is skipped as having no
    // words. The loop ends once start passes the size.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before any skip, so blank and comment lines keep the reported numbers true to
        // the file.
        ++lineNo;
        std::vector<std::string> words;
        std::string error;
        // A failed Tokenize may leave words empty, so it must not be skipped here; the
        // error.empty() tests below keep words[0] from being read in that case.
        if (Tokenize(line, words, error) && words.empty()) continue;
        InputStep step;
        step.line = lineNo;
        float time = 0;
        if (error.empty() && (!Number(words[0], time) || time < 0))
            error = "expected a time in seconds, not '" + words[0] + "'";
        else if (error.empty() && words.size() < 2)
            error = "missing an action after the time";
        else if (error.empty() && time < lastTime)
            error = "time " + words[0] + " is earlier than the line before";
        // Reached without an error only with two or more words, which ReadAction relies on when it
        // reads w[1].
        if (error.empty()) error = ReadAction(words, step);
        if (!error.empty()) {
            result.errors.push_back(source + ":" + std::to_string(lineNo) + ": " + error);
            continue;
        }
        step.time = time;
        // Moves only for accepted lines: a rejected line at 9 does not make a following line at 2
        // count as early. Equal times pass and keep their file order.
        lastTime = time;
        result.script.steps.push_back(std::move(step));
    }
    return result;
}

InputScriptResult LoadInputScript(const std::string& path) {
    // A folder opens as a stream that reads nothing, which would play as an empty script.
    std::error_code ec;
    // The error_code overload makes a missing path come back as false instead of throwing.
    const bool regular = std::filesystem::is_regular_file(path, ec);
    std::ifstream file;
    if (regular) file.open(path, std::ios::binary);
    if (!regular || !file) {
        InputScriptResult result;
        result.script.source = path;
        result.errors.push_back(path + ": cannot read the input script");
        return result;
    }
    std::stringstream text;
    // Inserting from an empty file sets the fail bit on text, but str() still gives an empty
    // string, so such a file parses to no steps and no errors.
    text << file.rdbuf();
    return ParseInputScript(text.str(), path);
}

}  // namespace qf
