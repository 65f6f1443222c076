// Reading field values from content documents: numbers, names, vectors, colours, curves,
// references inside a template and to other templates, and authored event bindings.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/content/JsonText.h"
#include "engine/content/internal/Json.h"
#include "engine/content/internal/TemplateLoader.h"

namespace qf {

// ---- problems and results --------------------------------------------------------------------

std::string ContentProblem::ToString() const {
    return file + ": " + path + ": " + message;
}

// One problem per line with no trailing newline; the text is empty when there are no problems.
std::string TemplateResult::Error() const {
    std::string text;
    for (const ContentProblem& p : problems) {
        if (!text.empty()) text += '\n';
        text += p.ToString();
    }
    return text;
}

// ---- the reader ------------------------------------------------------------------------------

void FieldReader::Problem(std::string message) {
    // An empty path means the document's root and is written as "/". The session's problem list
    // must be set before a reader is used.
    session.problems->push_back({session.file, session.path.empty() ? "/" : session.path, std::move(message)});
}

size_t FieldReader::ProblemCount() const {
    return session.problems->size();
}

// This refers to the live path, which changes as scopes open and close; copy it to keep a place
// for later.
const std::string& FieldReader::Path() const {
    return session.path;
}

// Appends one step to the session's path for as long as the scope lives. The old length is taken
// before anything is added, so the destructor can cut the step off again. A key "a/b" at the root
// gives "/a~1b".
FieldReader::Scope::Scope(FieldReader& reader, std::string_view key)
    : reader(reader), previousLength(reader.session.path.size()) {
    std::string& path = reader.session.path;
    path += '/';
    for (char c : key) {  // JSON pointer escapes
        // The tilde is escaped as well, or a key that holds "~1" would read the same as one that
        // holds a slash.
        if (c == '~')
            path += "~0";
        else if (c == '/')
            path += "~1";
        else
            path += c;
    }
}

// List elements use their zero-based index as the step, so the third element adds "/2".
FieldReader::Scope::Scope(FieldReader& reader, size_t index)
    : reader(reader), previousLength(reader.session.path.size()) {
    reader.session.path += '/';
    reader.session.path += std::to_string(index);
}

// Cutting back to a stored length works only if scopes close in the reverse order of opening, as
// nested locals do.
FieldReader::Scope::~Scope() {
    reader.session.path.resize(previousLength);
}

// References are resolved against the session's root object. Without a root this is a reported
// problem, not a silent null.
GameObject* FieldReader::FindObject(std::string_view path) {
    if (!session.root) {
        Problem("a reference to an object needs a template to look in");
        return nullptr;
    }
    return content::FindObjectUnder(*session.root, path, *this, "this template");
}

// Without a loader in the session, the path goes to Resources. With one, the loader's entry
// supplies the object or the reason for its absence. Each null result leaves a problem behind, so
// callers need not add their own.
GameObject* FieldReader::LoadTemplate(std::string_view resourcePath) {
    const std::string path(resourcePath);
    if (!session.loader) {
        TemplateResult result = Resources::Load(resourcePath);
        if (!result) Problem("template '" + path + "' could not be loaded");
        return result.Get();
    }
    std::string key;
    const content::TemplateLoader::Entry& entry = session.loader->Load(session.assetsRoot, resourcePath, &key);
    // The dependency is recorded before the outcome is known, so a template that is missing or
    // refused is listed too.
    if (session.dependencies) session.dependencies->push_back(key);
    // An entry that has an object is used whatever its state; the state only picks the message
    // when there is none.
    if (GameObject* object = entry.object.Get()) return object;
    using State = content::TemplateLoader::State;
    switch (entry.state) {
        case State::Missing:
            Problem("no template '" + path + "' (" + key + " not found)");
            break;
        // A refused entry must carry at least one problem, because the first one is quoted here.
        case State::Refused:
            Problem("template path '" + path + "': " + entry.problems.front().message);
            break;
        default:
            Problem("template '" + path + "' could not be loaded (see " + key + ")");
            break;
    }
    return nullptr;
}

namespace content {

// Walks down from `root` one name at a time, looking only at direct children. "", "." and "./" all
// mean the root itself, and "./Body/Arm" is the same as "Body/Arm". Failure reports a problem and
// returns null.
GameObject* FindObjectUnder(GameObject& root, std::string_view path, FieldReader& reader, std::string_view where) {
    if (path == "." || path.empty()) return &root;
    const std::string_view whole = path.starts_with("./") ? path.substr(2) : path;
    GameObject* at = &root;
    std::string_view rest = whole;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        GameObject* next = nullptr;
        int matches = 0;
        // All children are looked at even after a match, so that two siblings of the same name are
        // refused instead of the first being picked. `next` keeps the first match.
        for (Transform* child : at->transform->Children())
            if (child->gameObject->name == name && matches++ == 0) next = child->gameObject;
        if (matches > 1) {
            reader.Problem("'" + std::string(path) + "' names more than one object (several are called '" +
                           std::string(name) + "')");
            return nullptr;
        }
        if (!next) {
            reader.Problem("no object '" + std::string(path) + "' in " + std::string(where));
            return nullptr;
        }
        at = next;
        // The last name has no slash after it and empties `rest`, which ends the walk. A trailing
        // slash does the same, so "Body/" finds Body.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return at;
}

}  // namespace content

namespace detail {

// ---- scalars ---------------------------------------------------------------------------------

bool ReadInteger(const ContentValue& v, int64_t& out, int64_t min, int64_t max, FieldReader& reader) {
    if (!v.IsNumber()) {
        reader.Problem("expected a number");
        return false;
    }
    // Whole literals skip the double, which cannot hold every 64-bit integer: 9007199254740993
    // would become 9007199254740992.
    if (v.IsInteger()) {
        out = v.AsInteger();
    } else {
        double d = v.AsNumber();
        // Accepts 3.0 and 1e3 as whole numbers and refuses 2.5. The limit of 9.0e18 lies below the
        // largest int64_t, about 9.22e18, so the cast that follows cannot overflow.
        if (d != std::floor(d) || std::abs(d) > 9.0e18) {
            reader.Problem("expected a whole number");
            return false;
        }
        out = static_cast<int64_t>(d);
    }
    // `out` is already written when the range check fails, so a caller may use it only after a
    // true result.
    if (out < min || out > max) {
        reader.Problem("the number " + std::to_string(out) + " is out of range");
        return false;
    }
    return true;
}

bool ReadNumber(const ContentValue& v, double& out, FieldReader& reader) {
    if (!v.IsNumber()) {
        reader.Problem("expected a number");
        return false;
    }
    out = v.AsNumber();  // always finite: the JSON reader refuses a literal beyond a double
    return true;
}

bool ReadFloat(const ContentValue& v, float& out, FieldReader& reader) {
    double d = 0;
    if (!ReadNumber(v, d, reader)) return false;
    // The check gives an empty string when the value fits. It comes before the narrowing, so `out`
    // keeps its old value on refusal.
    if (std::string beyond = FloatRangeProblem(d); !beyond.empty()) {
        reader.Problem(beyond);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// A name's position in `names` is its value. An empty `names` means the enumeration is written by
// number only, and then just `min` and `max` limit it.
bool ReadEnum(const ContentValue& v, int64_t& out, std::span<const std::string_view> names, int64_t min, int64_t max,
              FieldReader& reader) {
    auto listed = [&] {
        std::string list;
        for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
        return list;
    };
    if (v.IsString()) {
        // The match is exact, including case. With the names Easy, Medium, Hard, the string "Hard"
        // gives 2 and "hard" is refused.
        auto it = std::find(names.begin(), names.end(), v.AsString());
        if (it == names.end()) {
            reader.Problem("'" + std::string(v.AsString()) + "' is not one of " +
                           (names.empty() ? std::string("the (unnamed) values") : listed()));
            return false;
        }
        out = it - names.begin();
        return true;
    }
    if (!v.IsNumber()) {
        reader.Problem(names.empty() ? "expected a number" : "expected a name (" + listed() + ") or a number");
        return false;
    }
    // A number must first lie within `min` and `max`, then also have a name if there are names:
    // with three names, 3 is refused even where the range allows it.
    if (!ReadInteger(v, out, min, max, reader)) return false;
    if (!names.empty() && (out < 0 || out >= static_cast<int64_t>(names.size()))) {
        reader.Problem("no value " + std::to_string(out) + " (0 to " + std::to_string(names.size() - 1) + ": " +
                       listed() + ")");
        return false;
    }
    return true;
}

// ---- vectors and rotations -------------------------------------------------------------------

bool ReadFloats(const ContentValue& v, float* out, size_t count, FieldReader& reader) {
    // `count` must be 2, 3 or 4, since there are four axis names and a shape text for just these
    // sizes. A list needs exactly `count` numbers, while an object may leave axes out.
    static constexpr std::string_view kAxes[] = {"x", "y", "z", "w"};
    const std::string shape = count == 2 ? "[x, y]" : count == 3 ? "[x, y, z]" : "[x, y, z, w]";
    if (v.IsArray()) {
        if (v.Size() != count) {
            reader.Problem("expected " + std::to_string(count) + " numbers " + shape);
            return false;
        }
        bool ok = true;
        for (size_t i = 0; i < count; ++i) {
            FieldReader::Scope scope(reader, i);
            out[i] = 0;
            // The read stands before `&& ok`, so later elements are still read after a failure and
            // one pass reports every bad number.
            ok = ReadFloat(v[i], out[i], reader) && ok;
        }
        return ok;
    }
    if (v.IsObject()) {
        bool ok = true;
        // Axes that the object leaves out stay 0: {"y": 2} read with a count of 3 gives 0, 2, 0.
        for (size_t i = 0; i < count; ++i) out[i] = 0;
        v.ForEachMember([&](std::string_view key, ContentValue value) {
            FieldReader::Scope scope(reader, key);
            // Only the first `count` names are searched, so "w" is an unknown axis for a vector of
            // three.
            auto axis = std::find(kAxes, kAxes + count, key);
            if (axis == kAxes + count) {
                reader.Problem("unknown axis '" + std::string(key) + "'");
                ok = false;
                return;
            }
            ok = ReadFloat(value, out[axis - kAxes], reader) && ok;
        });
        return ok;
    }
    reader.Problem("expected " + shape);
    return false;
}

// The three numbers go to math::Euler as written, with left-out axes as 0. `out` is not touched on
// failure.
bool ReadEulerRotation(const ContentValue& v, Quaternion& out, FieldReader& reader) {
    float degrees[3];
    if (!ReadFloats(v, degrees, 3, reader)) return false;
    out = math::Euler({degrees[0], degrees[1], degrees[2]});
    return true;
}

// ---- names and references --------------------------------------------------------------------

bool ReadNamedAsset(const ContentValue& v, std::string& out, FieldReader& reader) {
    // Null clears the name and counts as success, whereas the plain string codec refuses null.
    if (v.IsNull()) {
        out.clear();
        return true;
    }
    if (!v.IsString()) {
        reader.Problem("expected a name");
        return false;
    }
    out = v.AsString();
    return true;
}

// Null is a valid way to refer to nothing, so a true result may come with a null `out`. A false
// result means a problem has been reported.
bool ReadObjectReference(const ContentValue& v, GameObject*& out, FieldReader& reader) {
    out = nullptr;
    if (v.IsNull()) return true;
    if (!v.IsString()) {
        reader.Problem("expected the path of an object in this template (\"\" for the root)");
        return false;
    }
    // FindObject reports the failure itself, so only the result is passed on here.
    out = reader.FindObject(v.AsString());
    return out != nullptr;
}

// An empty path or "." is worded as the root, since quoting it would tell the author little.
void ReportMissingComponent(FieldReader& reader, std::string_view objectPath, std::string_view type) {
    std::string where = objectPath.empty() || objectPath == "." ? "the root" : "'" + std::string(objectPath) + "'";
    reader.Problem(where + " has no " + std::string(type) + " component");
}

// ---- event bindings --------------------------------------------------------------------------

namespace {

// The written form picks the argument's type: 3 becomes an int, 3.0 a float, and an absent or null
// value an empty argument.
bool ReadArgument(const ContentValue& v, MethodArg& out, FieldReader& reader) {
    if (v.IsMissing() || v.IsNull())
        out = std::monostate{};
    else if (v.IsBool())
        out = v.AsBool();
    else if (v.IsString())
        out = std::string(v.AsString());
    else if (v.IsInteger()) {
        int64_t i = 0;
        // The range check keeps the cast to int exact; a larger whole number is refused, not
        // turned into a float.
        if (!ReadInteger(v, i, INT32_MIN, INT32_MAX, reader)) return false;
        out = static_cast<int>(i);
    } else if (v.IsNumber()) {
        float f = 0;
        if (!ReadFloat(v, f, reader)) return false;
        out = f;
    } else {
        reader.Problem("expected a number, true or false, or a string");
        return false;
    }
    return true;
}

bool HasComponentNamed(const GameObject& object, std::string_view type) {
    for (auto& c : object.Components())
        if (c->TypeName() == type) return true;
    return false;
}

// Reads all keys first and checks them against the target afterwards, because an object's keys may
// come in any order and the component can be checked only once the target is known.
bool ReadBinding(const ContentValue& v, EventBinding& out, FieldReader& reader) {
    if (!v.IsObject()) {
        reader.Problem("expected a binding {target, component, method, argument}");
        return false;
    }
    bool ok = true;
    // Stays empty when the binding gives no target, and FindObject takes the empty path as the
    // root.
    std::string targetPath;
    v.ForEachMember([&](std::string_view key, ContentValue value) {
        FieldReader::Scope scope(reader, key);
        if (key == "target")
            ok = FieldCodec<std::string>::Read(value, targetPath, reader) && ok;
        else if (key == "component")
            ok = FieldCodec<std::string>::Read(value, out.component, reader) && ok;
        else if (key == "method")
            ok = FieldCodec<std::string>::Read(value, out.method, reader) && ok;
        else if (key == "argument")
            ok = ReadArgument(value, out.argument, reader) && ok;
        else if (key == "passValue")
            ok = FieldCodec<bool>::Read(value, out.passValue, reader) && ok;
        else {
            reader.Problem("unknown key '" + std::string(key) +
                           "' (a binding has target, component, method, argument and passValue)");
            ok = false;
        }
    });
    // Stops before the lookups, so a key that failed to read does not cause follow-on problems
    // about a missing target or method.
    if (!ok) return false;
    if (out.component.empty() || out.method.empty()) {
        reader.Problem("a binding names its component and method");
        return false;
    }
    GameObject* target = nullptr;
    {
        // The scope of the key loop has closed by now, so it is opened again to make the problem
        // point at "target". The component and method checks below do the same.
        FieldReader::Scope scope(reader, "target");
        target = reader.FindObject(targetPath);
        if (!target) return false;
    }
    out.target = Handle<GameObject>(target);
    if (!HasComponentNamed(*target, out.component)) {
        FieldReader::Scope scope(reader, "component");
        ReportMissingComponent(reader, targetPath, out.component);
        return false;
    }
    // The method is looked up by the component's type name, after the target is known to have such
    // a component, so the message blames the right key.
    if (!Methods::Find(out.component, out.method)) {
        FieldReader::Scope scope(reader, "method");
        reader.Problem(out.component + " has no method '" + out.method + "' callable by name");
        return false;
    }
    return true;
}

}  // namespace

// Reads each binding on its own, so one bad entry does not hide the problems of the next.
bool ReadBindings(const ContentValue& v, std::vector<EventBinding>& out, FieldReader& reader) {
    if (!v.IsArray()) {
        reader.Problem("expected a list of bindings");
        return false;
    }
    std::vector<EventBinding> bindings;
    bool ok = true;
    for (size_t i = 0; i < v.Size(); ++i) {
        FieldReader::Scope scope(reader, i);
        EventBinding binding;
        if (ReadBinding(v[i], binding, reader))
            bindings.push_back(std::move(binding));
        else
            ok = false;
    }
    // The good bindings are handed over even when others failed, and the result is then false. A
    // value that is not a list leaves `out` as it was.
    out = std::move(bindings);
    return ok;
}

// ---- record documents ------------------------------------------------------------------------

std::vector<ContentProblem> ReadDocumentText(std::string_view json, std::string_view label,
                                             const DocumentReader& read) {
    // This list is the whole outcome: the callback's findings arrive through the reader, and an
    // empty list means that no problem was reported.
    std::vector<ContentProblem> problems;
    std::optional<content::Json> document = content::ParseJson(json, label, problems);
    if (!document) return problems;
    // The session points at the local problem list, and the values are views into the local
    // document, so the callback must not keep the reader or any value after it returns.
    ReadSession session;
    session.file = label;
    session.problems = &problems;
    FieldReader reader(session);
    read(content::View(*document), reader);
    return problems;
}

std::vector<ContentProblem> ReadDocumentFile(const std::filesystem::path& file, const DocumentReader& read) {
    std::vector<ContentProblem> problems;
    // The generic form uses forward slashes, so messages name the file the same way on each
    // platform.
    const std::string label = file.generic_string();
    std::optional<std::string> text = content::ReadTextFile(file, label, problems);
    if (!text) return problems;
    return ReadDocumentText(*text, label, read);
}

}  // namespace detail

// ---- codecs of fixed types -------------------------------------------------------------------

bool FieldCodec<bool>::Read(const ContentValue& v, bool& out, FieldReader& r) {
    // Only true and false are accepted; 0, 1 and "true" are refused.
    if (!v.IsBool()) {
        r.Problem("expected true or false");
        return false;
    }
    out = v.AsBool();
    return true;
}

bool FieldCodec<std::string>::Read(const ContentValue& v, std::string& out, FieldReader& r) {
    if (!v.IsString()) {
        r.Problem("expected a string");
        return false;
    }
    out = v.AsString();
    return true;
}

namespace {

// Takes '#' with six or eight hex digits in either case. "#FF8000" gives red 1, green 128/255
// (about 0.502), blue 0 and alpha 1.
std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text.front() != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    // `i` moves two characters at a time and the pair starts at i + 1, past the '#'. Seven
    // characters give i = 0, 2, 4, so alpha keeps its 1.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int value = 0;
        for (char c : text.substr(i + 1, 2)) {
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return std::nullopt;
            // Builds the byte from its high digit first: "80" gives 8, then 8 * 16 + 0 = 128.
            value = value * 16 + digit;
        }
        channels[i / 2] = static_cast<float>(value) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace

bool FieldCodec<Color>::Read(const ContentValue& v, Color& out, FieldReader& r) {
    static constexpr std::string_view kChannels[] = {"r", "g", "b", "a"};
    // Channels that are not written stay 1, so [r, g, b] is opaque and {"r": 0} gives 0, 1, 1, 1.
    float c[4] = {1, 1, 1, 1};
    if (v.IsString()) {
        std::optional<Color> hex = ParseHexColor(v.AsString());
        if (!hex) {
            r.Problem("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return false;
        }
        out = *hex;
        return true;
    }
    if (v.IsArray()) {
        // The length is checked before ReadFloats, which gets it as the count and writes that many
        // numbers into `c`.
        if (v.Size() != 3 && v.Size() != 4) {
            r.Problem("expected a colour [r, g, b] or [r, g, b, a]");
            return false;
        }
        if (!detail::ReadFloats(v, c, v.Size(), r)) return false;
    } else if (v.IsObject()) {
        bool ok = true;
        v.ForEachMember([&](std::string_view key, ContentValue value) {
            FieldReader::Scope scope(r, key);
            auto channel = std::find(std::begin(kChannels), std::end(kChannels), key);
            if (channel == std::end(kChannels)) {
                r.Problem("unknown colour channel '" + std::string(key) + "'");
                ok = false;
            } else if (!detail::ReadFloat(value, c[channel - std::begin(kChannels)], r)) {
                ok = false;
            }
        });
        // The object is read to its end before giving up, so each bad channel gets its own
        // problem.
        if (!ok) return false;
    } else {
        r.Problem("expected a colour: [r, g, b, a], {\"r\", \"g\", \"b\", \"a\"} or \"#RRGGBBAA\"");
        return false;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

namespace {

// A key as [time, value], [time, value, in, out] or {time, value, inTangent, outTangent};
// `hasTangents` tells whether the author gave its slopes.
bool ReadCurveKey(const ContentValue& v, CurveKey& key, bool& hasTangents, FieldReader& r) {
    hasTangents = false;
    if (v.IsArray()) {
        if (v.Size() != 2 && v.Size() != 4) {
            r.Problem("expected a key [time, value] or [time, value, inTangent, outTangent]");
            return false;
        }
        float f[4] = {0, 0, 0, 0};
        if (!detail::ReadFloats(v, f, v.Size(), r)) return false;
        // The short form leaves both slopes 0 for now; the curve codec replaces them because
        // `hasTangents` is false.
        key = {f[0], f[1], f[2], f[3]};
        hasTangents = v.Size() == 4;
        return true;
    }
    if (!v.IsObject()) {
        r.Problem("expected a key [time, value] or {\"time\", \"value\"}");
        return false;
    }
    bool ok = true, hasTime = false, hasValue = false;
    v.ForEachMember([&](std::string_view name, ContentValue value) {
        FieldReader::Scope scope(r, name);
        // Maps the name to the field it fills, so the four names share one read and one error
        // path.
        float* target = name == "time"         ? &key.time
                        : name == "value"      ? &key.value
                        : name == "inTangent"  ? &key.inTangent
                        : name == "outTangent" ? &key.outTangent
                                               : nullptr;
        if (!target) {
            r.Problem("unknown key '" + std::string(name) + "' (a key has time, value, inTangent, outTangent)");
            ok = false;
            return;
        }
        if (!detail::ReadFloat(value, *target, r)) ok = false;
        hasTime |= name == "time";
        hasValue |= name == "value";
        // Giving either slope marks the key as authored, so the curve codec then computes neither
        // of them.
        hasTangents |= name == "inTangent" || name == "outTangent";
    });
    // Checked only when the members read well, so a time that was written badly is not also
    // reported as missing.
    if (ok && (!hasTime || !hasValue)) {
        r.Problem("a key needs its time and value");
        ok = false;
    }
    return ok;
}

}  // namespace

bool FieldCodec<Curve>::Read(const ContentValue& v, Curve& out, FieldReader& r) {
    // A curve is either a bare list of keys or an object with "keys" and an optional "tangents". A
    // bare list takes smooth tangents.
    ContentValue keys = v;
    bool linear = false;
    if (v.IsObject()) {
        bool ok = true;
        v.ForEachMember([&](std::string_view key, ContentValue value) {
            // The keys are read after this loop, so they are skipped here and not reported as
            // unknown.
            if (key == "keys") return;
            FieldReader::Scope scope(r, key);
            if (key == "tangents" && value.IsString() &&
                (value.AsString() == "linear" || value.AsString() == "smooth")) {
                linear = value.AsString() == "linear";
            } else {
                r.Problem(key == "tangents" ? "expected \"smooth\" or \"linear\""
                                            : "unknown key '" + std::string(key) + "' (a curve has keys and tangents)");
                ok = false;
            }
        });
        if (!ok) return false;
        keys = v.Member("keys");
    }
    // Adds "/keys" to the path only for the object form, since a bare list has no such step. It is
    // an optional so that it stays open through the key loop below.
    std::optional<FieldReader::Scope> keysScope;
    if (v.IsObject()) keysScope.emplace(r, "keys");
    if (!keys.IsArray()) {
        r.Problem("expected a list of keys [[time, value], ...]");
        return false;
    }
    Curve curve;
    std::vector<bool> authored;
    bool ok = true;
    for (size_t i = 0; i < keys.Size(); ++i) {
        FieldReader::Scope scope(r, i);
        CurveKey key;
        bool hasTangents = false;
        if (!ReadCurveKey(keys[i], key, hasTangents, r)) {
            ok = false;
            continue;
        }
        // Times must strictly increase: two keys at the same time would make a slope divide by
        // zero, and Evaluate's search needs sorted keys. The comparison is with the last key that
        // was accepted.
        if (!curve.keys.empty() && key.time <= curve.keys.back().time) {
            r.Problem("keys are in increasing time");
            ok = false;
            continue;
        }
        curve.keys.push_back(key);
        // Kept in step with curve.keys, one flag per accepted key, for the merge at the end.
        authored.push_back(hasTangents);
    }
    if (!ok) return false;
    // Slopes depend on neighbouring keys, so they are computed on a copy once all keys are in. Of
    // three keys with slopes written only on the middle one, the first and last take theirs from
    // the copy and the middle keeps its own.
    Curve shaped = curve;
    if (linear)
        shaped.LinearTangents();
    else
        shaped.SmoothTangents();
    for (size_t i = 0; i < curve.keys.size(); ++i)
        if (!authored[i]) curve.keys[i] = shaped.keys[i];
    // `out` is assigned only here, so a failed read leaves it unchanged. An empty list is accepted
    // and gives a curve that evaluates to 0.
    out = std::move(curve);
    return true;
}

bool FieldCodec<TemplateRef>::Read(const ContentValue& v, TemplateRef& out, FieldReader& r) {
    // Null and "" both mean no template; they succeed with an empty reference and load nothing.
    if (v.IsNull() || (v.IsString() && v.AsString().empty())) {
        out = TemplateRef();
        return true;
    }
    if (!v.IsString()) {
        r.Problem("expected the resource path of a template (\"prefabs/Goblin\")");
        return false;
    }
    // The template is loaded while the field is being read, so a bad path is reported at the field
    // that names it.
    GameObject* resolved = r.LoadTemplate(v.AsString());
    if (!resolved) return false;
    // The reference keeps the path as written, together with the object it led to.
    out = TemplateRef(std::string(v.AsString()), resolved);
    return true;
}

}  // namespace qf
