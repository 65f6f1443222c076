// Content: templates (levels, prefabs) read from JSON under the assets folder, the registry of
// component types with their named fields, and the check of every asset for the developer tools.
//
// A component type declares its fields once, by the names that templates use:
//
//     class Door : public qf::Component {
//         QF_COMPONENT(Door)
//     public:
//         static void Reflect(qf::TypeBuilder<Door>& t) {
//             t.Field("doorMovementDelay", &Door::doorMovementDelay);
//             t.Method("Break", &Door::Break);
//         }
//         float doorMovementDelay = 1;
//         void Break();
//     };
//     qf::ComponentTypes::Register<Door>();   // from the library's own Register...Types()
//
// and `Resources::Load("prefabs/Door")` reads assets/prefabs/Door.json into a template that
// `Engine::Instantiate` copies. The file format is described in docs/content.md.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace qf {

// ---- problems --------------------------------------------------------------------------------

// One thing wrong with a content file: the file as read, the JSON path of the offending value
// ("/children/2/components/0/numOfEnemies"; "/" for the document as a whole) and what is wrong.
struct ContentProblem {
    std::string file;
    std::string path;
    std::string message;
    // "file: path: message", the one form in which problems are shown.
    std::string ToString() const;
};

// ---- value kinds that fields may hold --------------------------------------------------------

// A key of a curve: value at time, and the slopes (value per unit of time) on either side.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A curve over time, as authored for profiles over 0..1 (an arc's height along a move).
// Between keys it is a cubic Hermite segment; before the first and after the last key it holds
// the end value. An empty curve is 0 everywhere.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys) : keys(std::move(keys)) {}
    // Straight from (0, from) to (1, to).
    static Curve Linear(float from = 0, float to = 1);
    // Allocation-free; safe on per-frame paths.
    float Evaluate(float time) const;
    // Sets the tangents of every key to the slope of the line through its neighbours (the end
    // keys take the slope towards their one neighbour), which gives smooth arcs.
    void SmoothTangents();
    // Sets the tangents so that every segment is a straight line.
    void LinearTangents();

    std::vector<CurveKey> keys;  // in increasing time
};

// The name of an asset that another service resolves later (the renderer its sprites, textures
// and materials, the audio service its clips). Empty means none.
struct NamedAsset {
    NamedAsset() = default;
    explicit NamedAsset(std::string name) : name(std::move(name)) {}
    bool Empty() const { return name.empty(); }
    bool operator==(const NamedAsset&) const = default;
    std::string name;
};
struct SpriteRef : NamedAsset {
    using NamedAsset::NamedAsset;
};
struct TextureRef : NamedAsset {
    using NamedAsset::NamedAsset;
};
struct ClipRef : NamedAsset {
    using NamedAsset::NamedAsset;
};
struct MaterialRef : NamedAsset {
    using NamedAsset::NamedAsset;
};

// A reference to another template by resource path ("prefabs/Goblin"), as an enemy entry names
// the enemy it spawns. A template that holds one has already loaded the referenced template;
// one made in code loads it at the first Get() (through Resources, so it is cached).
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : path(std::move(path)) {}
    TemplateRef(std::string path, GameObject* resolved);

    const std::string& Path() const { return path; }
    // The template, or null when no path is set or the template could not be loaded.
    GameObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::string path;
    mutable Handle<GameObject> object;
    mutable bool tried = false;
};

// A field value that knows whether a template wrote it, so that a content check can refuse a
// value written where nothing reads it (a default cannot tell). Reads as T and converts to T.
template <class T>
struct Authored {
    T value{};
    bool written = false;  // set by reading a template, never by assignment in code
    Authored() = default;
    Authored(T value) : value(std::move(value)) {}
    operator const T&() const { return value; }
};

// ---- layers ----------------------------------------------------------------------------------

// ---- enumerations by name --------------------------------------------------------------------

// An enumeration's names are declared beside it with QF_ENUM_NAMES (engine/content/EnumNames.h).

// The declared names of E's values, empty when none are declared.
template <class E>
struct EnumNames {
    static std::span<const std::string_view> Names();
};

// ---- reading values --------------------------------------------------------------------------

// A read-only view of one value of a content document (a number, string, array, object...).
class ContentValue {
public:
    ContentValue() = default;
    explicit ContentValue(const void* node) : node(node) {}

    // Missing: the key is not in the document (fields keep their initial value then).
    bool IsMissing() const { return node == nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    // A number written without fraction or exponent.
    bool IsInteger() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    bool AsBool() const;
    double AsNumber() const;
    int64_t AsInteger() const;
    std::string_view AsString() const;
    // Elements of an array, members of an object, else 0.
    size_t Size() const;
    ContentValue operator[](size_t index) const;
    ContentValue Member(std::string_view key) const;
    // Members in document order.
    void ForEachMember(const std::function<void(std::string_view, ContentValue)>& visit) const;

private:
    const void* node = nullptr;
};

namespace detail {
struct ReadSession;
}

// What a field codec reads with: the JSON path of the value being read (for problems), the
// template being built (for references to objects inside it) and the loader (for references
// to other templates).
class FieldReader {
public:
    explicit FieldReader(detail::ReadSession& session) : session(session) {}

    // Records a problem at the current JSON path.
    void Problem(std::string message);
    size_t ProblemCount() const;
    const std::string& Path() const;

    // Extends the JSON path by a member key or an array index while alive.
    class Scope {
    public:
        Scope(FieldReader& reader, std::string_view key);
        Scope(FieldReader& reader, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldReader& reader;
        size_t previousLength;
    };

    // The object at `path` inside the template being built ("Body/Bow"; "" or "." is the
    // root). Records a problem and returns null when there is none, when the path names more
    // than one object, or when nothing is being built (a record file).
    GameObject* FindObject(std::string_view path);
    // The template at a resource path, loaded now if needed. Records a problem and returns
    // null when it cannot be loaded.
    GameObject* LoadTemplate(std::string_view resourcePath);

private:
    detail::ReadSession& session;
};

// Reads a JSON value into a field of type F; false (with a problem recorded) when the value
// does not fit. Provided for numbers, bool, std::string, enumerations, Vector2/3/4, Color,
// Quaternion (Euler degrees), std::vector, records with a static Reflect, Handle<GameObject>,
// Handle<component>, TemplateRef, Curve, the NamedAsset references and Event<...>. Another
// service may specialise it for its own value types:
//     template <> struct qf::FieldCodec<LayerMask> {
//         static bool Read(const qf::ContentValue&, LayerMask&, qf::FieldReader&);
//     };
template <class F>
struct FieldCodec;

// ---- the registry of component types ---------------------------------------------------------

namespace detail {
struct TypeInfo;
}

// Declares the fields and methods of a component type or record, inside its static Reflect.
template <class T>
class TypeBuilder {
public:
    // A field set by templates under `name`. A later field of the same name replaces an earlier
    // one (a derived type redeclaring a base's field).
    template <class F, class C>
    TypeBuilder& Field(std::string_view name, F C::*member);
    // A method callable by name (delayed calls, authored event bindings, animation events), with
    // no argument or one of int, float, bool, std::string (the constant an event binding passes)
    // or Vector2 (a joystick's value).
    // A method returning a Routine is started as a routine of the component. Components only.
    template <class R, class C, class... A>
    TypeBuilder& Method(std::string_view name, R (C::*method)(A...));
    template <class R, class C, class... A>
    TypeBuilder& Method(std::string_view name, R (C::*method)(A...) const);
    // A rule the values must meet once a template has set every field (references resolved),
    // for what a field alone cannot say ("above 0", "needs a spawn point beside it"). `rule`
    // takes the component (const T&) and returns what is wrong, empty when nothing is; the
    // problem names the file, the object and `field` ("Player: needs an eye"). Runs whenever
    // a template is read, so the content check runs it too.
    template <class Rule>
    TypeBuilder& Check(std::string_view field, Rule rule);
    // Takes over the fields, methods and checks that base class B declares in its own Reflect.
    template <class B>
    TypeBuilder& Base();

    // Used by the registry.
    TypeBuilder(detail::TypeInfo& info, std::function<void*(void*)> toSelf, std::string typeName)
        : info(info), toSelf(std::move(toSelf)), typeName(std::move(typeName)) {}

private:
    detail::TypeInfo& info;
    std::function<void*(void*)> toSelf;  // the registered object to this builder's T
    std::string typeName;                // the registered component type's name
};

// Component types that templates can create by name. Registration is explicit: each library
// offers one function that registers its types (RegisterPhysicsTypes(), ...), called by the
// program at start-up; nothing registers itself from a static initialiser.
class ComponentTypes {
public:
    // T has QF_COMPONENT, a default constructor and optionally a static
    // `void Reflect(TypeBuilder<T>&)`; a base's Reflect is not inherited by itself, so a derived
    // type declares its own with `t.Base<B>()`. Registering a type again replaces it.
    template <class T>
    static void Register();
    static bool Has(std::string_view typeName);
    // A new, unattached component of the named type; null for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    // Whether templates can set `field` on the type (including fields of its bases).
    static bool HasField(std::string_view typeName, std::string_view field);
    // Every registered type name, sorted.
    static std::vector<std::string> Names();

    // Used by Register.
    static void Add(std::unique_ptr<detail::TypeInfo> info);
};

// ---- templates -------------------------------------------------------------------------------

// The outcome of loading a template: the template, or every problem found. A template with any
// problem is not built at all, so the caller skips it (the level is skipped, not crashed).
struct TemplateResult {
    Handle<GameObject> object;
    std::vector<ContentProblem> problems;

    GameObject* Get() const { return object.Get(); }
    bool Ok() const { return object.Get() != nullptr; }
    explicit operator bool() const { return Ok(); }
    // One "file: path: message" line per problem; empty when loaded.
    std::string Error() const;
};

class Resources {
public:
    // The folder resource paths are relative to; the program passes its --assets DIR here.
    static void SetAssetsRoot(std::filesystem::path dir);
    static const std::filesystem::path& AssetsRoot();
    // The source tree's assets folder, fixed when the engine is built.
    static std::filesystem::path DefaultAssetsRoot();

    // The template at a resource path ("LevelsNew/Level1" reads <assets>/LevelsNew/Level1.json)
    // in the running engine. Read once per path: later calls return the same template, or the
    // same problems. Paths leaving the assets folder ("..", absolute) are refused.
    static TemplateResult Load(std::string_view path);
    // A template from JSON text, not cached; `label` names it in problems.
    static TemplateResult LoadFromText(std::string_view json, std::string_view label);
};

// Reads a JSON file (or text) into a record with a static Reflect (a settings file). Fields
// missing from the document keep their values; the problems found are returned.
template <class T>
std::vector<ContentProblem> ReadRecordFile(const std::filesystem::path& file, T& out);
template <class T>
std::vector<ContentProblem> ReadRecordText(std::string_view json, std::string_view label, T& out);

// ---- checking every asset --------------------------------------------------------------------

// Checks one file of a folder of the assets (for instance the animation service's reader for
// "animators"), returning its problems.
using AssetValidator = std::function<std::vector<ContentProblem>(const std::filesystem::path& file)>;

// Sets the check for every *.json under <assets>/<folder>/ (folder: "animators", "config"), or for
// one file when `folder` is a file's path under <assets> ("config/stages.json"; it wins over its
// folder's check). Without one, files under "LevelsNew" and "prefabs" are built as templates and
// any other file is checked to be valid JSON. An empty function removes the validator.
void RegisterValidator(std::string folder, AssetValidator validator);

// Checks every *.json under `assetsDir`, in path order, and returns all problems found. Runs
// in the running engine, or in one of its own when none runs; leaves nothing behind.
std::vector<ContentProblem> ValidateAssets(const std::filesystem::path& assetsDir);

// `quiverfall --validate-content`: prints each problem as "file: path: message" and a closing
// count to `out`; returns the process exit code (0 when there is no problem, 1 otherwise).
int RunContentValidation(const std::filesystem::path& assetsDir, std::ostream& out);

}  // namespace qf

#include "engine/content/internal/Reflection.h"
