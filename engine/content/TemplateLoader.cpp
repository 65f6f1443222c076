// Template files into templates: first every object and component of the file, then the
// fields, so that a field may refer to any object of the template, earlier or later.
#include "engine/content/internal/TemplateLoader.h"

#include <algorithm>

#include "engine/content/internal/Json.h"

namespace qf::content {

namespace {

// The root is at depth 0, so an object at depth 64 is still built and one at 65 is refused.
constexpr int kMaxDepth = 64;
constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                            "rotation", "scale", "components", "children"};

bool IsObjectKey(std::string_view key) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

// A component already on its object whose fields are still to be read. The node points into the
// parsed document, which must therefore live until ReadFields is done.
struct PendingComponent {
    Component* component;
    const detail::TypeInfo* info;
    const Json* node;
    std::string path;
};

// Reads one template file's objects, then its fields.
class Builder {
public:
    explicit Builder(detail::ReadSession& session) : session(session), reader(session) {}

    // Null only when this node itself is refused. A bad child or component is reported and left
    // out, while its parent and siblings are still built, so one run lists as many problems as it
    // can.
    GameObject* BuildObject(const Json& node, GameObject* parent, std::string name, int depth);
    void ReadFields();

private:
    void ReadObjectKeys(const Json& node, GameObject& object);
    void ReadLayer(const Json& value, GameObject& object);
    void AddComponent(const Json& node, GameObject& object);
    // Calls `each` with every item of the list under `key`, while the reader's path names it.
    template <class Each>
    void ForEachListed(const Json& node, std::string_view key, Each each) {
        auto list = node.find(key);
        if (list == node.end()) return;
        // Opened before the type check, so that "expected a list" is reported at the key and not
        // at the object around it.
        FieldReader::Scope scope(reader, key);
        if (!list->is_array()) return reader.Problem("expected a list");
        for (size_t i = 0; i < list->size(); ++i) {
            FieldReader::Scope at(reader, i);
            each((*list)[i]);
        }
    }
    template <class F>
    bool ReadMember(const Json& node, std::string_view key, F& out) {
        // False both for an absent key and for a value the codec refuses. Callers that must tell a
        // written value from a default test the result before they apply it.
        auto it = node.find(key);
        if (it == node.end()) return false;
        FieldReader::Scope scope(reader, key);
        return FieldCodec<F>::Read(View(*it), out, reader);
    }

    detail::ReadSession& session;
    FieldReader reader;
    std::vector<PendingComponent> pending;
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
    // The name passed in is the default: the last path segment for a root, "GameObject" for a
    // child.
    ReadMember(node, "name", name);
    Engine& engine = Engine::Current();
    // Only the root becomes a template; everything below it is an ordinary object created under
    // its parent's transform.
    GameObject* object = parent ? engine.CreateGameObject(std::move(name), parent->transform)
                                : engine.CreateTemplate(std::move(name));
    ReadObjectKeys(node, *object);

    // Components are created here but their fields wait in `pending`, because a field may name a
    // child that the next step has yet to build.
    ForEachListed(node, "components", [&](const Json& item) { AddComponent(item, *object); });
    ForEachListed(node, "children",
                  [&](const Json& item) { BuildObject(item, object, "GameObject", depth + 1); });
    return object;
}

void Builder::ReadObjectKeys(const Json& node, GameObject& object) {
    // An unknown key is reported but does not stop the reading, so a misspelt key and a bad value
    // in one object are both listed.
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (IsObjectKey(it.key())) continue;
        FieldReader::Scope scope(reader, it.key());
        reader.Problem("unknown key '" + it.key() +
                       "' (an object has name, tag, layer, active, position, rotation, scale, "
                       "components and children)");
    }
    ReadMember(node, "tag", object.tag);
    if (auto layer = node.find("layer"); layer != node.end()) {
        FieldReader::Scope scope(reader, "layer");
        ReadLayer(*layer, object);
    }
    bool active = true;
    if (ReadMember(node, "active", active)) object.SetActive(active);
    // These are only places to read into. A key that is absent or refused leaves the transform as
    // the engine created it.
    Vector3 position{0}, scale{1};
    Quaternion rotation = math::Identity();
    if (ReadMember(node, "position", position)) object.transform->SetLocalPosition(position);
    if (ReadMember(node, "rotation", rotation)) object.transform->SetLocalRotation(rotation);
    if (ReadMember(node, "scale", scale)) object.transform->SetLocalScale(scale);
}

// Takes a name or a number: "Water" and 4 give the same layer, while 32 is refused. A name is
// looked up at once, so the game must define its layers before it loads templates that use them.
void Builder::ReadLayer(const Json& value, GameObject& object) {
    if (value.is_string()) {
        int index = Layers::NameToLayer(value.get_ref<const std::string&>());
        if (index < 0) reader.Problem("unknown layer '" + value.get<std::string>() + "'");
        else object.layer = index;
        return;
    }
    int index = 0;
    if (FieldCodec<int>::Read(View(value), index, reader)) {
        if (index < 0 || index >= Layers::kCount) reader.Problem("layers are numbered 0 to 31");
        else object.layer = index;
    }
}

void Builder::AddComponent(const Json& node, GameObject& object) {
    if (!node.is_object()) {
        reader.Problem("expected a component: an object with a \"type\"");
        return;
    }
    auto type = node.find("type");
    // A type that is present but not a string is reported at "type" itself; a missing one has no
    // place of its own and is reported at the component.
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
        // Each object already has its transform, so the message points to the keys that set it.
        if (typeName == "Transform") reader.Problem("the transform is set by position, rotation and scale");
        else reader.Problem("unknown component type '" + typeName + "'");
        return;
    }
    bool enabled = true;
    // Read here because the later field pass treats "type" and "enabled" as the component's own
    // keys and skips them.
    ReadMember(node, "enabled", enabled);
    std::unique_ptr<Component> component = info->create();
    // Set before the component joins the object, so it is never attached in the wrong state.
    component->SetEnabled(enabled);
    // The object takes ownership; the raw pointer kept in `pending` is valid as long as the object
    // is.
    Component* added = object.AddComponent(std::move(component));
    // The path is copied because the session's own changes as the reader moves on to other nodes.
    pending.push_back({added, info, &node, session.path});
}

// Runs after the whole tree is built. Each component gets its saved path back, so problems are
// placed as if its fields had been read during the first pass.
void Builder::ReadFields() {
    for (const PendingComponent& p : pending) {
        session.path = p.path;
        detail::ReadFields(*p.info, p.info->fromComponent(p.component), View(*p.node), reader, true);
    }
    // Once every field is set, so a rule may look at references to any object of the template.
    for (const PendingComponent& p : pending)
        for (const detail::CheckInfo& check : p.info->checks) {
            std::string wrong = check.check(p.info->fromComponent(p.component));
            // Rules run even when some fields could not be read, so a rule may see default values
            // and must cope with them.
            if (wrong.empty()) continue;
            session.path = p.path;
            FieldReader::Scope scope(reader, check.field);
            reader.Problem(p.component->gameObject->name + ": " + wrong);
        }
    session.path.clear();
}

// "prefabs/ui/Button" gives "Button"; a path without a slash is returned whole.
std::string LastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Gives one spelling per template, so "prefabs/Door" and "prefabs/Door.json" share a cache entry.
// A refused path returns empty with the reason in `why`; `why` is left alone on success.
std::string NormalizeResourcePath(std::string_view path, std::string& why) {
    // Removes one suffix only, and not from a path that is nothing but ".json", which would become
    // empty.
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
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative, fall
        // below 0x20 and be refused as control characters.
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
            why = "a resource path names folders separated by '/'";
            return {};
        }
    }
    size_t at = 0;
    // The comparison includes the end so that a trailing slash is caught: in "prefabs/" the slash
    // is at 7, `at` becomes 8, the length, and the segment there is empty and refused.
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        std::string_view segment = path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
        if (segment.empty() || segment == "." || segment == "..") {
            why = "a resource path stays inside the assets folder";
            return {};
        }
        if (slash == std::string_view::npos) break;
        at = slash + 1;
    }
    return std::string(path);
}

// Returns the cached entry, or reads the file into a new one. Failures are entries too, with their
// problems. The reference points into the cache, so it must not be kept past DestroyAll or the
// reloading of a destroyed template.
const TemplateLoader::Entry& TemplateLoader::Load(const std::filesystem::path& assetsRoot,
                                                  std::string_view resourcePath, std::string* key) {
    std::string why;
    std::string relative = NormalizeResourcePath(resourcePath, why);
    if (relative.empty()) {
        // The prefix keeps refused paths apart from file names, and gives a template that asked
        // for one a key under which the problem can be found.
        std::string refusedKey = "refused:" + std::string(resourcePath);
        if (key) *key = refusedKey;
        Entry& e = entries[refusedKey];
        e.state = State::Refused;
        e.resourcePath = resourcePath;
        // Assigned rather than appended, so asking again does not pile up copies of the problem.
        e.problems = {{std::string(resourcePath), "/", why}};
        return e;
    }
    // The root is part of the key, so the same resource path under two roots gives two entries.
    std::string file = (assetsRoot / (relative + ".json")).generic_string();
    if (key) *key = file;
    // An entry in a state other than Ready is returned as it stands, so a missing or broken file
    // is not read again until the cache is emptied.
    if (auto it = entries.find(file); it != entries.end()) {
        // A template destroyed by someone else is read again.
        if (it->second.state != State::Ready || it->second.object) return it->second;
        entries.erase(it);
    }
    // The entry is in the cache before the file is read, so a template that refers back to this
    // one finds it. `e` is held while Build may load others and add entries: the container must
    // keep references valid on insertion.
    Entry& e = entries[file];
    e.resourcePath = relative;
    if (auto text = ReadTextFile(file, file, e.problems)) {
        Build(*text, file, assetsRoot, e);
        // Build leaves the object empty after any problem, so the handle alone decides between
        // Ready and Broken.
        e.state = e.object ? State::Ready : State::Broken;
    } else {
        e.state = State::Missing;
    }
    return e;
}

TemplateResult TemplateLoader::LoadText(std::string_view json, std::string_view label,
                                        const std::filesystem::path& assetsRoot) {
    // A local entry, so nothing is cached, and its empty resource path makes Build use "Template"
    // as the default name.
    Entry e;
    Build(json, std::string(label), assetsRoot, e);
    return Result(e);
}

void TemplateLoader::Build(std::string_view json, std::string label,
                           const std::filesystem::path& assetsRoot, Entry& entry) {
    // Must outlive the builder's second pass, which follows pointers into this document.
    std::optional<Json> document = ParseJson(json, label, entry.problems);
    if (!document) return;
    detail::ReadSession session;
    session.file = label;
    session.problems = &entry.problems;
    session.loader = this;
    session.assetsRoot = assetsRoot;
    session.dependencies = &entry.dependencies;
    Builder builder(session);
    std::string name = entry.resourcePath.empty() ? "Template" : LastSegment(entry.resourcePath);
    GameObject* root = builder.BuildObject(*document, nullptr, std::move(name), 0);
    // The builder has already reported why there is no root.
    if (!root) return;
    // Set between the two passes: every object now exists, and references are about to be looked
    // up.
    session.root = root;
    entry.object = Handle<GameObject>(root);  // visible to templates that refer back to this one
    builder.ReadFields();
    // A single problem discards the whole template, so none is handed out half set. The handle is
    // cleared before the object goes.
    if (!entry.problems.empty()) {
        entry.object.Reset();
        Engine::Current().DestroyImmediate(root);
    }
}

// Yields the object only while loading or ready, but always the problems, including those of the
// templates it depends on.
TemplateResult TemplateLoader::Result(const Entry& entry) const {
    TemplateResult result;
    result.object = entry.state == State::Loading || entry.state == State::Ready ? entry.object
                                                                                 : Handle<GameObject>();
    std::vector<const Entry*> seen;
    CollectProblems(entry, result.problems, seen);
    return result;
}

void TemplateLoader::CollectProblems(const Entry& entry, std::vector<ContentProblem>& out,
                                     std::vector<const Entry*>& seen) const {
    // Stops at entries already visited. Without it, two templates that refer to each other would
    // recurse without end, and one shared by several would be listed several times.
    if (std::find(seen.begin(), seen.end(), &entry) != seen.end()) return;
    seen.push_back(&entry);
    out.insert(out.end(), entry.problems.begin(), entry.problems.end());
    // Dependencies are keys rather than pointers because an entry may be erased and read again; a
    // key no longer in the cache is skipped.
    for (const std::string& key : entry.dependencies)
        if (auto it = entries.find(key); it != entries.end()) CollectProblems(it->second, out, seen);
}

void TemplateLoader::DestroyAll() {
    // Without an engine there is nothing to destroy, and the entries are just dropped. A handle
    // whose object has already gone gives null and is passed over.
    if (Engine::Exists())
        for (auto& [key, entry] : entries)
            if (GameObject* object = entry.object.Get()) Engine::Current().DestroyImmediate(object);
    entries.clear();
}

}  // namespace qf::content
