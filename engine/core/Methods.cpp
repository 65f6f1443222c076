// The table of methods callable by name, per component type.
#include "engine/core/Methods.h"

#include "engine/core/Component.h"

namespace qf {

namespace {
using Table = std::map<std::string, std::map<std::string, MethodCall, std::less<>>, std::less<>>;
// Maps type name, then method name, to a callable; Register fills the map, and Call looks up the
// component's type name and runs the match.
Table& Registry() {
    static Table table;
    return table;
}
}  // namespace

void Methods::Register(std::string_view typeName, std::string_view method, MethodCall call) {
    Registry()[std::string(typeName)][std::string(method)] = std::move(call);
}

const MethodCall* Methods::Find(std::string_view typeName, std::string_view method) {
    auto type = Registry().find(typeName);
    if (type == Registry().end()) return nullptr;
    auto m = type->second.find(method);
    // The pointer stays valid as other methods are added, since map nodes do not move.
    return m == type->second.end() ? nullptr : &m->second;
}

bool Methods::Call(Component& component, std::string_view method, const MethodArg& arg) {
    // Only the exact type name is searched, not base classes.
    const MethodCall* call = Find(component.TypeName(), method);
    if (!call) return false;
    (*call)(component, arg);
    return true;
}

}  // namespace qf
