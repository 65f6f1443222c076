// Template files into templates: first every object and component of the file (copying the
// templates it instances), then the fields and the instances' overrides, so that a field may
// refer to any object of the template, earlier or later, inside an instance or not.
#include "engine/content/internal/TemplateLoader.h"

#include <algorithm>
#include <optional>

#include "engine/content/internal/Json.h"

namespace qf::content {

namespace {

// The root counts as 0, so a child at depth 64 is still built and one at 65 is refused. The count
// starts again in each file, since Build passes 0 for every root.
constexpr int kMaxDepth = 64;
// A key missing here is reported as unknown even if some method reads it, so a new object key must
// be added to this list and to the message in ReadObjectKeys.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                            "rotation", "scale", "components", "children"};

// An instance child names the template it copies and the fields it sets in the copy.
constexpr std::string_view kInstanceKeys[] = {"instance", "set"};
// The keys of an object inside an instance that an override may set, besides component fields.
constexpr std::string_view kPoseKeys[] = {"active", "position", "rotation", "scale"};

template <size_t N>
bool IsOneOf(std::string_view key, const std::string_view (&keys)[N]) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// "instance" and "set" count as known only on an instance, so a "set" on a plain object is
// reported instead of being silently ignored.
bool IsObjectKey(std::string_view key, bool isInstance) {
    return IsOneOf(key, kObjectKeys) || (isInstance && IsOneOf(key, kInstanceKeys));
}

// A component already attached to its object, whose fields are still to be read. `node` points
// into the parsed document and `component` into the object that owns it, so both must outlive the
// Builder's ReadFields. `path` is kept because the reader's scopes have closed by then.
struct PendingComponent {
    Component* component;
    const detail::TypeInfo* info;
    const Json* node;
    std::string path;
};

// The "set" of an instance, applied to the copy once every object of the file exists.
struct PendingOverrides {
    // The root of the copy; the object paths in the keys of `node` start below it.
    GameObject* copy;
    std::string source;  // the instanced template's resource path, for problems
    const Json* node;
    std::string path;
};

// A component whose rules run once the file's fields are all set.
struct CheckedComponent {
    Component* component;
    const detail::TypeInfo* info;
    std::string path;
};

// "Look/Bow/MeshRenderer.material.color": the object path inside an instance ("Look/Bow", ""
// for its root), the component type ("MeshRenderer") and the field, with members of records
// after dots ("material.color"). "Look/Bow.active" (position, rotation, scale) has no type.
struct OverrideKey {
    // All three are views into the key that was split, so they are valid only as long as that key.
    std::string_view object;
    std::string_view type;
    std::string_view field;
};

// Splits at the last slash, then at the first dot after it: "Look/Bow/MeshRenderer.material.color"
// gives "Look/Bow", "MeshRenderer" and "material.color". Nothing comes back when that last part
// has no dot, begins with its first dot or ends right after it.
std::optional<OverrideKey> SplitOverrideKey(std::string_view key) {
    size_t slash = key.rfind('/');
    std::string_view last = slash == std::string_view::npos ? key : key.substr(slash + 1);
    size_t dot = last.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == last.size()) return std::nullopt;
    OverrideKey split{slash == std::string_view::npos ? std::string_view() : key.substr(0, slash), last.substr(0, dot),
                      last.substr(dot + 1)};
    // Object names may hold dots ("Rock.001"); a type is a registered name, a pose key is not.
    size_t poseDot = key.rfind('.');
    // "Rock.001.active" was first split into type "Rock" and field "001.active". As "Rock" is no
    // registered type and the key ends in a pose key, it is split again at its last dot, into
    // object "Rock.001" and field "active". A registered type wins, so a component's own field
    // called "position" can still be reached.
    if (!content::FindComponentType(split.type) && IsOneOf(key.substr(poseDot + 1), kPoseKeys))
        return OverrideKey{key.substr(0, poseDot), {}, key.substr(poseDot + 1)};
    return split;
}

// The value for a field path's first field: {"color": v} for "material.color".
Json NestValue(std::string_view memberPath, const Json& value) {
    // Wraps from the innermost member outwards. For "a.b.c" and 5 it makes {"c": 5}, then {"b":
    // {"c": 5}}, and stops at "a", which has no dot left: the first name is not wrapped, because
    // ApplyOverride looks that field up by itself.
    size_t dot = memberPath.rfind('.');
    if (dot == std::string_view::npos) return value;
    Json wrapped = Json::object();
    wrapped[std::string(memberPath.substr(dot + 1))] = value;
    return NestValue(memberPath.substr(0, dot), wrapped);
}

// The first match in the object's component order, so with two components of one type an override
// reaches only the first. The object keeps ownership.
Component* FindComponentOfType(const GameObject& object, std::string_view type) {
    for (const auto& c : object.Components())
        if (c->TypeName() == type) return c.get();
    return nullptr;
}

// Reads one template file's objects, then its fields.
class Builder {
public:
    explicit Builder(detail::ReadSession& session) : session(session), reader(session) {}

    // Creates the object and everything below it, but leaves component fields and "set" for
    // ReadFields. `name` is used when the node gives none; an instance ignores it and keeps the
    // name of its copy. Null means that this object was refused with a problem; its siblings are
    // still read.
    GameObject* BuildObject(const Json& node, GameObject* parent, std::string name, int depth);
    // Call once, after BuildObject has returned the root: it works through the lists filled on the
    // way.
    void ReadFields();

private:
    // A copy of the template an instance child names, under `parent`; null with a problem.
    GameObject* CopyInstance(const Json& node, GameObject& parent);
    GameObject* LoadInstanceSource(const std::string& source);
    void ApplyOverrides(const PendingOverrides& o);
    void ApplyOverride(const PendingOverrides& o, std::string_view key, const Json& value);
    void ApplyPoseOverride(GameObject& object, std::string_view key, const Json& value);
    void RunChecks(const CheckedComponent& c);
    void ReadObjectKeys(const Json& node, GameObject& object, bool isInstance);
    void ReadLayer(const Json& value, GameObject& object);
    void AddComponent(const Json& node, GameObject& object);
    // Calls `each` with every item of the list under `key`, while the reader's path names it.
    template <class Each>
    void ForEachListed(const Json& node, std::string_view key, Each each) {
        auto list = node.find(key);
        if (list == node.end()) return;
        FieldReader::Scope scope(reader, key);
        if (!list->is_array()) return reader.Problem("expected a list");
        for (size_t i = 0; i < list->size(); ++i) {
            FieldReader::Scope at(reader, i);
            each((*list)[i]);
        }
    }
    // True only when the key is there and its value could be read, so callers can leave the
    // present value alone otherwise. A missing key is no problem; a value of the wrong kind is
    // left to the codec to judge, with the path naming the key.
    template <class F>
    bool ReadMember(const Json& node, std::string_view key, F& out) {
        auto it = node.find(key);
        if (it == node.end()) return false;
        FieldReader::Scope scope(reader, key);
        return FieldCodec<F>::Read(View(*it), out, reader);
    }
    // Reads the pose keys of an object (active, position, rotation, scale) that `node` holds.
    void ReadPose(const Json& node, GameObject& object);

    // Shared with `reader`: setting session.path here moves the place that the reader's next
    // problem names.
    detail::ReadSession& session;
    FieldReader reader;
    std::vector<PendingComponent> pending;
    std::vector<PendingOverrides> overrides;
    // Components inside copies that had a field overridden. They are not in `pending`, which holds
    // what this file adds itself, so their rules would not run again without this list.
    std::vector<CheckedComponent> overridden;
};

GameObject* Builder::BuildObject(const Json& node, GameObject* parent, std::string name, int depth) {
    if (!node.is_object()) {
        reader.Problem("expected an object (with name, components, children...)");
        return nullptr;
    }
    if (depth > kMaxDepth) {
        reader.Problem("objects nested more than " + std::to_string(kMaxDepth) + " deep");
        return nullptr;
    }
    const bool isInstance = node.contains("instance");
    GameObject* object = nullptr;
    if (isInstance) {
        if (!parent) {
            FieldReader::Scope scope(reader, "instance");
            reader.Problem("the root of a file cannot be an instance: put the instance among its children");
            return nullptr;
        }
        // The copy is made before any other key is read, so the name and pose of this node land on
        // the copy and replace what the original gave it.
        object = CopyInstance(node, *parent);
        if (!object) return nullptr;
        ReadMember(node, "name", object->name);
    } else {
        ReadMember(node, "name", name);
        Engine& engine = Engine::Current();
        object = parent ? engine.CreateGameObject(std::move(name), parent->transform)
                        : engine.CreateTemplate(std::move(name));
    }
    // The reader's path still names this object here; the lists below extend it by key and index
    // for each item.
    ReadObjectKeys(node, *object, isInstance);

    // On an instance, these components and children are added to those that the copy brought
    // along.
    ForEachListed(node, "components", [&](const Json& item) { AddComponent(item, *object); });
    ForEachListed(node, "children", [&](const Json& item) { BuildObject(item, object, "GameObject", depth + 1); });
    return object;
}

GameObject* Builder::CopyInstance(const Json& node, GameObject& parent) {
    const Json& source = node["instance"];
    // Taken before the scope below adds "instance" to the path, because "set" stands beside that
    // key, not under it.
    const std::string objectPath = session.path;
    FieldReader::Scope scope(reader, "instance");
    if (!source.is_string()) {
        reader.Problem("expected the resource path of a template (\"pieces/WallBack\")");
        return nullptr;
    }
    const std::string& path = source.get_ref<const std::string&>();
    GameObject* original = LoadInstanceSource(path);
    if (!original) return nullptr;
    // Under a template, the copy is a template too; it keeps the original root's own pose
    // until the instance sets one.
    GameObject* copy = Engine::Current().Instantiate(*original, parent.transform);
    // Only noted here: a value may refer to an object that comes later in the file and does not
    // exist yet. `node` points into the document, which Build keeps until ReadFields is done.
    if (auto set = node.find("set"); set != node.end()) overrides.push_back({copy, path, &*set, objectPath + "/set"});
    return copy;
}

GameObject* Builder::LoadInstanceSource(const std::string& source) {
    // A template still being read is one this file is part of: copying it would copy itself.
    std::string key;
    // Load may build the source file on the spot, with a session and Builder of its own, and so
    // come back here for the files that one instances. A file met again on that way is found in
    // the cache with its state not yet settled.
    const content::TemplateLoader::Entry& entry = session.loader->Load(session.assetsRoot, source, &key);
    if (entry.state == content::TemplateLoader::State::Loading) {
        reader.Problem("instances form a cycle: " + session.loader->CycleThrough(entry.resourcePath));
        return nullptr;
    }
    return reader.LoadTemplate(source);
}

void Builder::ReadObjectKeys(const Json& node, GameObject& object, bool isInstance) {
    // Unknown keys are reported but do not stop the reading, so one pass gathers the other
    // problems of the object too.
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (IsObjectKey(it.key(), isInstance)) continue;
        FieldReader::Scope scope(reader, it.key());
        reader.Problem("unknown key '" + it.key() +
                       "' (an object has name, tag, layer, active, position, rotation, scale, "
                       "components and children" +
                       (isInstance ? "; an instance also instance and set)" : ")"));
    }
    ReadMember(node, "tag", object.tag);
    if (auto layer = node.find("layer"); layer != node.end()) {
        FieldReader::Scope scope(reader, "layer");
        ReadLayer(*layer, object);
    }
    ReadPose(node, object);
}

void Builder::ReadPose(const Json& node, GameObject& object) {
    // These starting values are only room for the codecs to write into: each setter runs only if
    // its key was read, so an instance without "scale" keeps the scale of its original instead of
    // getting 1.
    bool active = true;
    if (ReadMember(node, "active", active)) object.SetActive(active);
    Vector3 position{0}, scale{1};
    Quaternion rotation = math::Identity();
    if (ReadMember(node, "position", position)) object.transform->SetLocalPosition(position);
    if (ReadMember(node, "rotation", rotation)) object.transform->SetLocalRotation(rotation);
    if (ReadMember(node, "scale", scale)) object.transform->SetLocalScale(scale);
}

// Takes a layer by name or by number. An unknown name or a number out of range is reported and
// leaves the object's layer as it was.
void Builder::ReadLayer(const Json& value, GameObject& object) {
    if (value.is_string()) {
        int index = Layers::NameToLayer(value.get_ref<const std::string&>());
        if (index < 0)
            reader.Problem("unknown layer '" + value.get<std::string>() + "'");
        else
            object.layer = index;
        return;
    }
    int index = 0;
    if (FieldCodec<int>::Read(View(value), index, reader)) {
        if (index < 0 || index >= Layers::kCount)
            reader.Problem("layers are numbered 0 to 31");
        else
            object.layer = index;
    }
}

// Attaches the component now but reads only "type" and "enabled"; the other fields wait in
// `pending`, since they may refer to objects not built yet. Without a known type nothing is
// attached, and the problem is the only trace.
void Builder::AddComponent(const Json& node, GameObject& object) {
    if (!node.is_object()) {
        reader.Problem("expected a component: an object with a \"type\"");
        return;
    }
    auto type = node.find("type");
    if (type == node.end() || !type->is_string()) {
        if (type != node.end()) {
            FieldReader::Scope scope(reader, "type");
            reader.Problem("expected the component's type name");
        } else {
            reader.Problem("a component needs a \"type\"");
        }
        return;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const detail::TypeInfo* info = FindComponentType(typeName);
    if (!info) {
        FieldReader::Scope scope(reader, "type");
        if (typeName == "Transform")
            reader.Problem("the transform is set by position, rotation and scale");
        else
            reader.Problem("unknown component type '" + typeName + "'");
        return;
    }
    bool enabled = true;
    ReadMember(node, "enabled", enabled);
    std::unique_ptr<Component> component = info->create();
    // Set before the component is attached, so the object receives it in the state the file asks
    // for.
    component->SetEnabled(enabled);
    // The object takes ownership; the raw pointer is kept for reading the fields later.
    Component* added = object.AddComponent(std::move(component));
    pending.push_back({added, info, &node, session.path});
}

// The order matters: the file's own fields first, then the overrides, then the rules. A rule run
// earlier could judge a value that an override is about to replace, or a reference not yet read.
void Builder::ReadFields() {
    for (const PendingComponent& p : pending) {
        // Puts back the place where the component stood in the file, so problems name it and not
        // the spot where the building ended.
        session.path = p.path;
        detail::ReadFields(*p.info, p.info->fromComponent(p.component), View(*p.node), reader, true);
    }
    for (const PendingOverrides& o : overrides) ApplyOverrides(o);
    // Once every field is set, so a rule may look at references to any object of the template.
    for (const PendingComponent& p : pending) RunChecks({p.component, p.info, p.path});
    for (const CheckedComponent& c : overridden) RunChecks(c);
    session.path.clear();
}

// A rule answers with an empty string when it is kept and with the words of the problem when it is
// broken. All rules run, so one component can report several problems, each at the field its rule
// names.
void Builder::RunChecks(const CheckedComponent& c) {
    for (const detail::CheckInfo& check : c.info->checks) {
        std::string wrong = check.check(c.info->fromComponent(c.component));
        if (wrong.empty()) continue;
        session.path = c.path;
        FieldReader::Scope scope(reader, check.field);
        reader.Problem(c.component->gameObject->name + ": " + wrong);
    }
}

void Builder::ApplyPoseOverride(GameObject& object, std::string_view key, const Json& value) {
    Vector3 vector{0};
    Quaternion rotation = math::Identity();
    bool active = true;
    if (key == "active") {
        if (FieldCodec<bool>::Read(View(value), active, reader)) object.SetActive(active);
    } else if (key == "rotation") {
        if (FieldCodec<Quaternion>::Read(View(value), rotation, reader)) object.transform->SetLocalRotation(rotation);
    } else if (FieldCodec<Vector3>::Read(View(value), vector, reader)) {
        if (key == "position")
            object.transform->SetLocalPosition(vector);
        else
            object.transform->SetLocalScale(vector);
    }
}

void Builder::ApplyOverrides(const PendingOverrides& o) {
    session.path = o.path;
    if (!o.node->is_object()) return reader.Problem("expected an object of \"Object/Path/Component.field\": value");
    // Each key is applied on its own: one that fails reports its problem and the rest still go
    // ahead.
    for (auto it = o.node->begin(); it != o.node->end(); ++it) {
        FieldReader::Scope scope(reader, it.key());
        ApplyOverride(o, it.key(), it.value());
    }
}

// Object paths are inside the copy; a value that is a reference names an object of this file,
// as every reference written in it does, so an override may point out of the instance.
void Builder::ApplyOverride(const PendingOverrides& o, std::string_view key, const Json& value) {
    std::optional<OverrideKey> split = SplitOverrideKey(key);
    if (!split)
        return reader.Problem("'" + std::string(key) +
                              "' is not \"Object/Path/Component.field\" or \"Object/Path.active\" (position, "
                              "rotation, scale)");
    GameObject* object = content::FindObjectUnder(*o.copy, split->object, reader, "the instance of '" + o.source + "'");
    if (!object) return;
    // An empty type is how SplitOverrideKey marks a pose key, so no component is looked up.
    if (split->type.empty()) return ApplyPoseOverride(*object, split->field, value);
    const detail::TypeInfo* info = content::FindComponentType(split->type);
    Component* component = info ? FindComponentOfType(*object, split->type) : nullptr;
    if (!info) return reader.Problem("unknown component type '" + std::string(split->type) + "'");
    if (!component) {
        detail::ReportMissingComponent(reader, split->object, split->type);
        return;
    }
    // Handled apart from the fields because it goes through SetEnabled and not through the type's
    // field list. It returns before `overridden` is filled, so switching a component on or off
    // does not run its rules again.
    if (split->field == "enabled") {
        bool enabled = true;
        if (FieldCodec<bool>::Read(View(value), enabled, reader)) component->SetEnabled(enabled);
        return;
    }
    // For "material.color" the field looked up is "material", and NestValue turns the value v into
    // {"color": v}, the shape the field would have if written out in a component.
    const std::string_view name = split->field.substr(0, split->field.find('.'));
    const detail::FieldInfo* field = info->FindField(name);
    if (!field) return reader.Problem(info->name + " has no field '" + std::string(name) + "'");
    const Json nested = NestValue(split->field, value);
    field->read(info->fromComponent(component), View(nested), reader);
    overridden.push_back({component, info, session.path});
}

std::string LastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Gives the path without a closing ".json", so "pieces/WallBack.json" and "pieces/WallBack" become
// one. An empty result means refused, with the reason in `why`; `why` is untouched when the path
// is accepted.
std::string NormalizeResourcePath(std::string_view path, std::string& why) {
    if (path.size() > 5 && path.substr(path.size() - 5) == ".json") path.remove_suffix(5);
    if (path.empty()) {
        why = "the resource path is empty";
        return {};
    }
    if (path.front() == '/') {
        why = "a resource path is relative to the assets folder";
        return {};
    }
    for (char c : path) {
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
            why = "a resource path names folders separated by '/'";
            return {};
        }
    }
    size_t at = 0;
    // The end of the path counts as a start too, which catches a closing slash: in "a/" the second
    // segment starts at 2, the path's length, is empty and is refused. "a//b" fails in the same
    // way, and "a/../b" on its second segment.
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        std::string_view segment =
            path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
        if (segment.empty() || segment == "." || segment == "..") {
            why = "a resource path stays inside the assets folder";
            return {};
        }
        if (slash == std::string_view::npos) break;
        at = slash + 1;
    }
    return std::string(path);
}

// Reads a file at most once while its template lives. Missing and broken files stay cached as
// well, so asking again gives the same problems without reading the disk. `key`, when given,
// receives the name of the entry in `entries`, the form in which dependencies are looked up.
const TemplateLoader::Entry& TemplateLoader::Load(const std::filesystem::path& assetsRoot,
                                                  std::string_view resourcePath, std::string* key) {
    std::string why;
    std::string relative = NormalizeResourcePath(resourcePath, why);
    if (relative.empty()) {
        // A refused path gets an entry of its own, so there is something to return by reference.
        // The prefix keeps it apart from the entries named by file.
        std::string refusedKey = "refused:" + std::string(resourcePath);
        if (key) *key = refusedKey;
        Entry& e = entries[refusedKey];
        e.state = State::Refused;
        e.resourcePath = resourcePath;
        e.problems = {{std::string(resourcePath), "/", why}};
        return e;
    }
    std::string file = (assetsRoot / (relative + ".json")).generic_string();
    if (key) *key = file;
    if (auto it = entries.find(file); it != entries.end()) {
        // A template destroyed by someone else is read again.
        if (it->second.state != State::Ready || it->second.object) return it->second;
        entries.erase(it);
    }
    // The entry must be in the map before Build runs: a file that leads back to itself through its
    // instances then finds it, and is not built again without end.
    Entry& e = entries[file];
    e.resourcePath = relative;
    if (auto text = ReadTextFile(file, file, e.problems)) {
        Build(*text, file, assetsRoot, e);
        // Build leaves the object empty whenever the entry has problems of its own, so a Ready
        // entry has none.
        e.state = e.object ? State::Ready : State::Broken;
    } else {
        e.state = State::Missing;
    }
    return e;
}

// The entry is local and never enters the cache: each call builds a new template, even from the
// same text, and DestroyAll does not reach it. `assetsRoot` is still needed for the templates that
// the text instances.
TemplateResult TemplateLoader::LoadText(std::string_view json, std::string_view label,
                                        const std::filesystem::path& assetsRoot) {
    Entry e;
    Build(json, std::string(label), assetsRoot, e);
    return Result(e);
}

void TemplateLoader::Build(std::string_view json, const std::string& label, const std::filesystem::path& assetsRoot,
                           Entry& entry) {
    std::optional<Json> document = ParseJson(json, label, entry.problems);
    if (!document) return;
    // The stack of files being built, outermost first, from which CycleThrough words a cycle. The
    // guard below pops it on every way out, the early return without a root included.
    building.push_back(entry.resourcePath.empty() ? label : entry.resourcePath);
    struct Finished {
        std::vector<std::string>& building;
        ~Finished() { building.pop_back(); }
    } finished{building};
    // Holds pointers into `entry` and is used by the builder by reference, so session, builder and
    // document all live until the fields are read.
    detail::ReadSession session;
    session.file = label;
    session.problems = &entry.problems;
    session.loader = this;
    session.assetsRoot = assetsRoot;
    session.dependencies = &entry.dependencies;
    Builder builder(session);
    std::string name = entry.resourcePath.empty() ? "Template" : LastSegment(entry.resourcePath);
    GameObject* root = builder.BuildObject(*document, nullptr, std::move(name), 0);
    if (!root) return;
    session.root = root;
    entry.object = Handle<GameObject>(root);  // visible to templates that refer back to this one
    builder.ReadFields();
    // One problem is enough to give up the whole template, but only after everything was read, so
    // the author of the file sees the problems together. The handle is emptied before its object
    // is destroyed.
    if (!entry.problems.empty()) {
        entry.object.Reset();
        Engine::Current().DestroyImmediate(root);
    }
}

TemplateResult TemplateLoader::Result(const Entry& entry) const {
    TemplateResult result;
    // A Loading entry gives its object too, though its fields may not be read yet. Refused,
    // Missing and Broken entries give an empty handle, and their problems say why.
    result.object = entry.state == State::Loading || entry.state == State::Ready ? entry.object : Handle<GameObject>();
    std::vector<const Entry*> seen;
    CollectProblems(entry, result.problems, seen);
    return result;
}

// Goes through the dependencies depth first, an entry's own problems before those of what it uses.
// `seen` compares addresses: it ends the walk when templates refer to each other, and lists the
// problems of a shared template once. If A uses B and C, and both use D, D is reported only under
// B.
void TemplateLoader::CollectProblems(const Entry& entry, std::vector<ContentProblem>& out,
                                     std::vector<const Entry*>& seen) const {
    if (std::find(seen.begin(), seen.end(), &entry) != seen.end()) return;
    seen.push_back(&entry);
    out.insert(out.end(), entry.problems.begin(), entry.problems.end());
    for (const std::string& key : entry.dependencies)
        if (auto it = entries.find(key); it != entries.end()) CollectProblems(it->second, out, seen);
}

// With A building B and B naming A again, `building` is A, B and the result is "A -> B -> A". The
// chain starts at the repeated file, so files that merely led to the cycle are left out. A path
// not being built gives only itself.
std::string TemplateLoader::CycleThrough(std::string_view resourcePath) const {
    auto from = std::find(building.begin(), building.end(), resourcePath);
    std::string chain;
    for (auto it = from; it != building.end(); ++it) chain += *it + " -> ";
    return chain + std::string(resourcePath);
}

// Entries whose object is already gone are skipped, and without an engine only the entries are
// dropped. References returned by Load are invalid afterwards.
void TemplateLoader::DestroyAll() {
    if (Engine::Exists())
        for (auto& [key, entry] : entries)
            if (GameObject* object = entry.object.Get()) Engine::Current().DestroyImmediate(object);
    entries.clear();
}

}  // namespace qf::content
