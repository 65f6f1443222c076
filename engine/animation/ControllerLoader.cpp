// Reads controller assets from JSON: parameters, states, transitions, hooks and clip events.
// Every name is resolved here, and the first problem is reported with file, path and field.
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/animation/Animator.h"
#include "engine/animation/internal/ControllerAsset.h"
#include "engine/content/JsonText.h"

namespace qf {

using animation::ConditionMode;
using animation::ControllerAsset;
using animation::ParameterType;
using Json = nlohmann::json;

namespace {

// Meant for text the JSON parser has already rejected. It scans the text a second time to find the
// place of the mistake, and falls back to the bare message when that scan finds none.
std::string DescribeSyntaxError(std::string_view text) {
    std::optional<JsonSyntaxError> error = FindJsonSyntaxError(text);
    if (!error) return "not valid JSON";
    return "not valid JSON at " + error->Place() + " (" + error->message + ")";
}

// Call it only on a value known to be a number: get<double> throws on a string or a list. The
// callers here take an empty result as "fits a float" and a non-empty one as the message to
// report.
std::string BeyondFloat(const Json& v) {
    return FloatRangeProblem(v.get<double>());
}

// Walks the document keeping the path of the value being read, and keeps the first error.
class Reader {
public:
    explicit Reader(std::string source) : source(std::move(source)) {}

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }

    // Only the first call has an effect. Callers can therefore carry on after a failure, and
    // follow-on problems do not hide the cause. An empty path stands for the whole document:
    // Fail("", "expected an object") for source "hero.json" gives "hero.json: /: expected an
    // object". The separators keep `error` non-empty whatever the arguments, which is why Failed()
    // can test it for emptiness.
    void Fail(const std::string& path, const std::string& what) {
        if (!error.empty()) return;
        errorPath = path.empty() ? "/" : path;
        errorMessage = what;
        error = source + ": " + errorPath + ": " + what;
    }
    std::string errorPath, errorMessage;

    // Returns a pointer into the parsed document, so it lasts only as long as that document. Null
    // means the key is absent, which is an error only when `required`. A key whose value is JSON
    // null is present and goes on to the caller's type check. If `object` is not a JSON object,
    // find() gives end(), so a list entry such as 5 is reported as missing its first required
    // field. A missing field is reported at its owner's path, since it has none of its own.
    const Json* Member(const Json& object, const std::string& path, const char* key, bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(path, std::string("missing field \"") + key + "\"");
            return nullptr;
        }
        return &*it;
    }

    // False means absent or of the wrong kind, and `out` is then untouched, so a default set
    // beforehand survives. Only Failed() tells the two cases apart. Number and Bool work the same
    // way.
    bool String(const Json& object, const std::string& path, const char* key, std::string& out, bool required) {
        const Json* v = Member(object, path, key, required);
        if (!v) return false;
        if (!v->is_string()) {
            Fail(Join(path, key), "expected a string");
            return false;
        }
        out = v->get<std::string>();
        return true;
    }

    bool Number(const Json& object, const std::string& path, const char* key, float& out, bool required) {
        const Json* v = Member(object, path, key, required);
        if (!v) return false;
        if (!v->is_number()) {
            Fail(Join(path, key), "expected a number");
            return false;
        }
        // The range is tested on the double before narrowing, so `out` never receives a number
        // that the check turned down.
        if (std::string beyond = BeyondFloat(*v); !beyond.empty()) {
            Fail(Join(path, key), beyond);
            return false;
        }
        out = v->get<float>();
        return true;
    }

    bool Bool(const Json& object, const std::string& path, const char* key, bool& out) {
        const Json* v = Member(object, path, key, false);
        if (!v) return false;
        if (!v->is_boolean()) {
            Fail(Join(path, key), "expected true or false");
            return false;
        }
        out = v->get<bool>();
        return true;
    }

    // Null covers both an absent list and a value that is no list; the second has also recorded an
    // error. An empty list is returned as it is, and the caller decides whether that is allowed.
    const Json* Array(const Json& object, const std::string& path, const char* key, bool required) {
        const Json* v = Member(object, path, key, required);
        if (v && !v->is_array()) {
            Fail(Join(path, key), "expected a list");
            return nullptr;
        }
        return v;
    }

    // Paths are JSON pointers ("/states/2/transitions/0/to"), as every content problem names them.
    static std::string Join(const std::string& path, const char* key) { return path + "/" + key; }
    static std::string Index(const std::string& path, size_t i) { return path + "/" + std::to_string(i); }

private:
    std::string source;
    std::string error;
};

// An authored argument; false with `problem` when it is none.
bool ToArg(const Json& v, MethodArg& out, std::string& problem) {
    // Filled in ahead for the final branch, which catches lists and objects. It stays filled after
    // a successful bool, integer, string or null, so callers must go by the return value and not
    // by whether `problem` is empty.
    problem = "expected a number, bool or string";
    if (v.is_boolean())
        out = v.get<bool>();
    else if (v.is_number_integer())
        out = v.get<int>();
    else if (v.is_number()) {
        problem = BeyondFloat(v);
        if (!problem.empty()) return false;
        out = v.get<float>();
    } else if (v.is_string())
        out = v.get<std::string>();
    else if (v.is_null())
        out = std::monostate{};
    else
        return false;
    return true;
}

std::optional<ParameterType> ParseType(const std::string& text) {
    if (text == "float") return ParameterType::Float;
    if (text == "int") return ParameterType::Int;
    if (text == "bool") return ParameterType::Bool;
    if (text == "trigger") return ParameterType::Trigger;
    return std::nullopt;
}

// Knows the spelling only. Whether the mode suits the parameter's type is for ModeFits to decide,
// so "greater" parses here even when the condition names a bool.
std::optional<ConditionMode> ParseMode(const std::string& text) {
    static const std::map<std::string, ConditionMode, std::less<>> modes = {
        {"true", ConditionMode::True},     {"false", ConditionMode::False},   {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},     {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual},
        {"set", ConditionMode::TriggerSet}};
    auto it = modes.find(text);
    if (it == modes.end()) return std::nullopt;
    return it->second;
}

// Keeps each condition to the modes its parameter's type can answer: "less" passes for a float and
// an int, "equals" for an int but not for a float, and "set" for a trigger alone.
bool ModeFits(ParameterType type, ConditionMode mode) {
    switch (type) {
        case ParameterType::Bool:
            return mode == ConditionMode::True || mode == ConditionMode::False;
        case ParameterType::Trigger:
            return mode == ConditionMode::TriggerSet;
        case ParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case ParameterType::Int:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less || mode == ConditionMode::Equals ||
                   mode == ConditionMode::NotEqual;
    }
    return false;
}

// For float and int the result is only a placeholder: Condition() insists on an authored mode for
// them and overwrites it.
ConditionMode DefaultMode(ParameterType type) {
    return type == ParameterType::Trigger ? ConditionMode::TriggerSet : ConditionMode::True;
}

// Builds a ControllerAsset in two passes over the document. Parameters and states come first, then
// the transitions and the default state, which refer to states by index. Every step reports
// through the one Reader, and loops stop once it has failed. Run() is meant to be called once per
// parser, and `asset` is complete only if it returned an empty string.
class ControllerParser {
public:
    // `read` takes its copy of the source in the initialiser list, before the body moves the
    // string into the asset.
    ControllerParser(const Json& root, std::string source) : root(root), read(source) {
        asset.source = std::move(source);
    }

    const Reader& Result() const { return read; }

    std::string Run() {
        if (!root.is_object()) {
            read.Fail("", "expected an object");
            return read.Error();
        }
        // A controller without a name goes by its source. A name of the wrong kind also lands
        // here, but its error is already recorded and the asset will not be used.
        if (!read.String(root, "", "name", asset.name, false)) asset.name = asset.source;
        // Parameters come before states because a state's "speedParameter" is looked up among the
        // parameters already read. Transitions wait for a third step, which runs only if every
        // state was read, since it pairs document entries with asset states by index.
        Parameters();
        States();
        if (!read.Failed()) ResolveStates();
        return read.Error();
    }

    ControllerAsset asset;

private:
    void Parameters() {
        const Json* list = read.Array(root, "", "parameters", false);
        if (!list) return;
        for (size_t i = 0; i < list->size() && !read.Failed(); ++i)
            Parameter((*list)[i], Reader::Index("/parameters", i));
    }

    void Parameter(const Json& p, const std::string& path) {
        animation::Parameter param;
        std::string type;
        if (!read.String(p, path, "name", param.name, true)) return;
        if (!read.String(p, path, "type", type, true)) return;
        auto parsed = ParseType(type);
        if (!parsed)
            return read.Fail(Reader::Join(path, "type"), "unknown type \"" + type + "\" (float, int, bool or trigger)");
        param.type = *parsed;
        param.id = Animator::StringToHash(param.name);
        // The name is compared first, since equal names also have equal ids and would otherwise
        // get the message about renaming. Two different names with one id are refused because
        // animators address parameters by id and could not tell them apart.
        for (auto& other : asset.parameters) {
            if (other.name == param.name)
                return read.Fail(Reader::Join(path, "name"), "second parameter named \"" + param.name + "\"");
            if (other.id == param.id)
                return read.Fail(Reader::Join(path, "name"),
                                 "\"" + param.name + "\" has the same id as \"" + other.name + "\"; rename one");
        }
        if (const Json* d = read.Member(p, path, "default", false)) {
            // A trigger accepts no default at all, not even false. A bool needs true or false, and
            // the number types need a number.
            bool fits = param.type == ParameterType::Bool      ? d->is_boolean()
                        : param.type == ParameterType::Trigger ? false
                                                               : d->is_number();
            if (!fits) return read.Fail(Reader::Join(path, "default"), "does not fit a " + type + " parameter");
            // Runs after the kind check because BeyondFloat needs a number.
            if (std::string beyond = param.type == ParameterType::Float ? BeyondFloat(*d) : ""; !beyond.empty())
                return read.Fail(Reader::Join(path, "default"), beyond);
            if (param.type == ParameterType::Bool)
                param.defaultBool = d->get<bool>();
            else if (param.type == ParameterType::Float)
                param.defaultFloat = d->get<float>();
            else
                param.defaultInt = d->get<int>();
        }
        asset.parameters.push_back(std::move(param));
    }

    void States() {
        const Json* list = read.Array(root, "", "states", true);
        if (!list) return;
        if (list->empty()) return read.Fail("/states", "a controller needs at least one state");
        for (size_t i = 0; i < list->size() && !read.Failed(); ++i) State((*list)[i], Reader::Index("/states", i));
    }

    void State(const Json& s, const std::string& path) {
        animation::State state;
        if (!read.String(s, path, "name", state.name, true)) return;
        // Names must be unique because transitions and "defaultState" find a state by name. The
        // current state is not in the list yet, so the search sees only earlier ones.
        if (asset.FindState(state.name) >= 0)
            return read.Fail(Reader::Join(path, "name"), "second state named \"" + state.name + "\"");
        state.nameHash = Animator::StringToHash(state.name);
        if (!read.String(s, path, "clip", state.clip, false)) state.clip = state.name;
        read.Number(s, path, "length", state.length, false);
        // Also tests the default when "length" is absent. If "length" was of the wrong kind, that
        // earlier error is the one kept.
        if (!(state.length > 0))
            return read.Fail(Reader::Join(path, "length"), "a clip length must be above 0 seconds");
        read.Bool(s, path, "loop", state.loop);
        read.Number(s, path, "speed", state.speed, false);
        std::string speedParameter;
        if (read.String(s, path, "speedParameter", speedParameter, false)) {
            // Stored as an index into asset.parameters, so that list must keep its order from here
            // on. The sign test comes first because -1 must not be used to index it.
            state.speedParameter = ParameterIndex(speedParameter);
            if (state.speedParameter < 0 || asset.parameters[state.speedParameter].type != ParameterType::Float)
                return read.Fail(Reader::Join(path, "speedParameter"),
                                 "no float parameter named \"" + speedParameter + "\"");
        }
        // Needs state.length to be final, since event times are checked against it.
        Events(s, path, state);
        Hooks(s, path, state);
        asset.states.push_back(std::move(state));
    }

    void Events(const Json& s, const std::string& path, animation::State& state) {
        const Json* list = read.Array(s, path, "events", false);
        if (!list) return;
        std::string listPath = Reader::Join(path, "events");
        for (size_t i = 0; i < list->size() && !read.Failed(); ++i) {
            std::string at = Reader::Index(listPath, i);
            animation::ClipEvent event;
            if (!read.Number((*list)[i], at, "time", event.time, true)) return;
            // Both ends are allowed: with a length of 1.0, times 0, 0.35 and 1.0 pass and 1.2 is
            // refused.
            if (event.time < 0 || event.time > state.length)
                return read.Fail(Reader::Join(at, "time"),
                                 "outside the clip (0 to " + std::to_string(state.length) + " s)");
            if (!read.String((*list)[i], at, "method", event.method, true)) return;
            if (const Json* arg = read.Member((*list)[i], at, "argument", false))
                if (std::string problem; !ToArg(*arg, event.argument, problem))
                    return read.Fail(Reader::Join(at, "argument"), problem);
            state.events.push_back(std::move(event));
        }
        // Events may be written in any order and are stored by rising time. The stable sort keeps
        // events at the same time in file order.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }

    void Hooks(const Json& s, const std::string& path, animation::State& state) {
        const Json* list = read.Array(s, path, "hooks", false);
        if (!list) return;
        std::string listPath = Reader::Join(path, "hooks");
        for (size_t i = 0; i < list->size() && !read.Failed(); ++i) {
            std::string at = Reader::Index(listPath, i);
            animation::HookAttachment hook;
            // The type is kept as text and not looked up in StateHooks, so a controller can be
            // parsed before its hook types are registered.
            if (!read.String((*list)[i], at, "type", hook.type, true)) return;
            if (const Json* fields = read.Member((*list)[i], at, "fields", false)) {
                if (!fields->is_object()) return read.Fail(Reader::Join(at, "fields"), "expected an object");
                // The JSON library keeps object keys sorted, so the fields are stored in key order
                // and not in the order they were written.
                for (auto& [key, value] : fields->items()) {
                    MethodArg arg;
                    if (std::string problem; !ToArg(value, arg, problem))
                        return read.Fail(Reader::Join(at, "fields") + "." + key, problem);
                    hook.fields.emplace_back(key, std::move(arg));
                }
            }
            state.hooks.push_back(std::move(hook));
        }
    }

    // Transitions name states that may come later in the file, so they are read once all exist.
    void ResolveStates() {
        // Indexing a const object needs the key to exist. States() has made sure of that, because
        // a missing or empty list fails and Run() then skips this step.
        const Json& states = root["states"];
        // Entry i of the document is state i of the asset: each entry read without error added
        // exactly one state, in order.
        for (size_t i = 0; i < states.size() && !read.Failed(); ++i)
            Transitions(states[i], Reader::Index("/states", i), "transitions", asset.states[i].transitions);
        if (!read.Failed()) Transitions(root, "", "anyState", asset.anyStateTransitions);
        // Without "defaultState" the asset keeps the value it was created with.
        std::string initial;
        if (read.String(root, "", "defaultState", initial, false)) {
            asset.defaultState = asset.FindState(initial);
            if (asset.defaultState < 0) read.Fail("/defaultState", "no state named \"" + initial + "\"");
        }
    }

    void Transitions(const Json& owner, const std::string& path, const char* key,
                     std::vector<animation::Transition>& out) {
        const Json* list = read.Array(owner, path, key, false);
        if (!list) return;
        std::string listPath = Reader::Join(path, key);
        for (size_t i = 0; i < list->size() && !read.Failed(); ++i) {
            animation::Transition t;
            // A false result comes with a recorded error, so nothing is dropped silently: the loop
            // ends and the whole controller is refused.
            if (Transition((*list)[i], Reader::Index(listPath, i), t)) out.push_back(std::move(t));
        }
    }

    bool Transition(const Json& t, const std::string& path, animation::Transition& out) {
        std::string to;
        if (!read.String(t, path, "to", to, true)) return false;
        out.destination = asset.FindState(to);
        if (out.destination < 0) {
            read.Fail(Reader::Join(path, "to"), "no state named \"" + to + "\"");
            return false;
        }
        // An exit time of 0 counts as present, which is why presence has a flag of its own. A
        // value of the wrong kind leaves the flag false, but its error is already recorded, so a
        // complaint further down cannot replace it.
        out.hasExitTime = read.Number(t, path, "exitTime", out.exitTime, false);
        if (out.hasExitTime && out.exitTime < 0) {
            read.Fail(Reader::Join(path, "exitTime"), "an exit time cannot be negative");
            return false;
        }
        read.Number(t, path, "offset", out.offset, false);
        read.Bool(t, path, "canTransitionToSelf", out.canTransitionToSelf);
        const Json* conditions = read.Array(t, path, "conditions", false);
        // An empty "conditions" list counts as none: {"to": "Idle", "conditions": []} is refused,
        // and adding "exitTime": 1.0 makes it acceptable.
        if (!out.hasExitTime && (!conditions || conditions->empty())) {
            // It would fire on every update and never let the destination play.
            read.Fail(path, "a transition needs conditions or an exit time");
            return false;
        }
        // Asking Failed() catches errors that did not return at once, such as an "offset" that is
        // no number or a "conditions" that is no list.
        if (!conditions) return !read.Failed();
        std::string listPath = Reader::Join(path, "conditions");
        for (size_t i = 0; i < conditions->size(); ++i) {
            animation::Condition c;
            if (!Condition((*conditions)[i], Reader::Index(listPath, i), c)) return false;
            out.conditions.push_back(c);
        }
        return !read.Failed();
    }

    // Turns the parameter's name into its index, then checks mode and threshold against its type.
    // For example, {"parameter": "isAttacking"} on a bool ends up with mode True, while the same
    // text on a float is refused for lack of a mode.
    bool Condition(const Json& c, const std::string& path, animation::Condition& out) {
        std::string name, mode;
        if (!read.String(c, path, "parameter", name, true)) return false;
        out.parameter = ParameterIndex(name);
        if (out.parameter < 0) {
            read.Fail(Reader::Join(path, "parameter"), "no parameter named \"" + name + "\"");
            return false;
        }
        ParameterType type = asset.parameters[out.parameter].type;
        out.mode = DefaultMode(type);
        if (read.String(c, path, "mode", mode, false)) {
            auto parsed = ParseMode(mode);
            if (!parsed || !ModeFits(type, *parsed)) {
                read.Fail(Reader::Join(path, "mode"), "\"" + mode + "\" does not apply to parameter \"" + name + "\"");
                return false;
            }
            out.mode = *parsed;
        } else if (type == ParameterType::Float || type == ParameterType::Int) {
            read.Fail(path, "missing field \"mode\" (a number parameter needs greater, less, equals or notEqual)");
            return false;
        }
        // Bool and trigger conditions may leave the threshold out, but one that is given must
        // still be a number.
        bool needsThreshold = type == ParameterType::Float || type == ParameterType::Int;
        read.Number(c, path, "threshold", out.threshold, needsThreshold);
        return !read.Failed();
    }

    int ParameterIndex(const std::string& name) const {
        for (size_t i = 0; i < asset.parameters.size(); ++i)
            if (asset.parameters[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // A reference, not a copy: the document must outlive the parser.
    const Json& root;
    Reader read;
};

// Guards `cache`, which maps the path exactly as given to its controller. Nothing here removes an
// entry, so a loaded controller stays alive even when no animator uses it.
std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<const AnimatorController>> cache;

}  // namespace

AnimatorControllerResult ParseAnimatorController(std::string_view json, std::string_view source) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        std::string what = DescribeSyntaxError(json);
        return {nullptr, std::string(source) + ": /: " + what, "/", what};
    }
    ControllerParser parser(root, std::string(source));
    std::string error = parser.Run();
    if (!error.empty()) return {nullptr, error, parser.Result().errorPath, parser.Result().errorMessage};
    // The parser's asset is moved out, so the parser must not be asked for it again. From here on
    // it is held as const, which lets animators share it.
    auto asset = std::make_shared<const ControllerAsset>(std::move(parser.asset));
    return {std::make_shared<const AnimatorController>(std::move(asset)), {}, {}, {}};
}

AnimatorControllerResult LoadAnimatorController(const std::string& path) {
    {
        // The lock covers the lookup and later the insertion, but not the reading and parsing
        // between them, so a slow file does not hold up other loads.
        std::lock_guard lock(cacheMutex);
        if (auto it = cache.find(path); it != cache.end()) return {it->second, {}, {}, {}};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return {nullptr, path + ": /: cannot be read", "/", "cannot be read"};
    std::ostringstream text;
    text << file.rdbuf();
    AnimatorControllerResult result = ParseAnimatorController(text.str(), path);
    // Only successes are remembered. After a failure the next call reads the file again, so a
    // corrected file loads without a restart.
    if (result.Ok()) {
        std::lock_guard lock(cacheMutex);
        cache.emplace(path, result.controller);
    }
    return result;
}

// The accessors dereference the asset without a test, so it must not be null.
AnimatorController::AnimatorController(std::shared_ptr<const animation::ControllerAsset> a) : asset(std::move(a)) {}

const std::string& AnimatorController::Name() const {
    return asset->name;
}
const std::string& AnimatorController::Source() const {
    return asset->source;
}

bool AnimatorController::HasParameter(std::string_view name) const {
    for (const auto& p : asset->parameters)
        if (p.name == name) return true;
    return false;
}

bool AnimatorController::HasState(std::string_view name) const {
    return asset->FindState(name) >= 0;
}

}  // namespace qf
