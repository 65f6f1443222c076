// The registry of component types that templates create by name, with their field tables.
#include <map>

#include "engine/content/internal/TemplateLoader.h"

namespace qf {

namespace {
using Registry = std::map<std::string, std::unique_ptr<detail::TypeInfo>, std::less<>>;
Registry& Types() {
    static Registry types;
    return types;
}
}  // namespace

namespace detail {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

void TypeInfo::AddField(FieldInfo field) {
    for (FieldInfo& f : fields)
        if (f.name == field.name) {
            // Replaced in place, so a redeclared field keeps its position and a name is never
            // added twice.
            f = std::move(field);
            return;
        }
    fields.push_back(std::move(field));
}

// Walks the document's keys, not the type's fields, so a field the document leaves out is not
// touched. Fields read before or after a failing one are still written; a false result does not
// undo them.
bool ReadFields(const TypeInfo& info, void* self, const ContentValue& object, FieldReader& reader, bool isComponent) {
    if (!object.IsObject()) {
        reader.Problem("expected an object of named fields");
        return false;
    }
    bool ok = true;
    object.ForEachMember([&](std::string_view key, ContentValue value) {
        // In a component these two keys are not looked up as fields; a plain record may have
        // fields with these names.
        if (isComponent && (key == "type" || key == "enabled")) return;
        // Opened before the lookup, so the problem for an unknown key carries that key in its
        // path.
        FieldReader::Scope scope(reader, key);
        const FieldInfo* field = info.FindField(key);
        if (!field) {
            reader.Problem(info.name.empty() ? "unknown field '" + std::string(key) + "'"
                                             : info.name + " has no field '" + std::string(key) + "'");
            ok = false;
            return;
        }
        // The read stands left of the && so that it runs even after an earlier failure, and one
        // pass reports the problems of all fields.
        ok = field->read(self, value, reader) && ok;
    });
    return ok;
}

}  // namespace detail

void ComponentTypes::Add(std::unique_ptr<detail::TypeInfo> info) {
    std::string name = info->name;
    // Registering a name again destroys the old TypeInfo, so pointers from FindComponentType must
    // not be kept across it.
    Types()[name] = std::move(info);
}

bool ComponentTypes::Has(std::string_view typeName) {
    return Types().contains(typeName);
}

std::unique_ptr<Component> ComponentTypes::Create(std::string_view typeName) {
    const detail::TypeInfo* info = content::FindComponentType(typeName);
    return info ? info->create() : nullptr;
}

bool ComponentTypes::HasField(std::string_view typeName, std::string_view field) {
    const detail::TypeInfo* info = content::FindComponentType(typeName);
    // False for an unknown type as well as for an unknown field.
    return info && info->FindField(field);
}

std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> names;
    // The map is ordered by name, which is what makes the result sorted.
    for (auto& [name, info] : Types()) names.push_back(name);
    return names;
}

namespace content {
const detail::TypeInfo* FindComponentType(std::string_view name) {
    // The map's transparent std::less<> lets a string_view be looked up without building a
    // std::string.
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second.get();
}
}  // namespace content

}  // namespace qf
