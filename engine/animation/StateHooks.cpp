// State hooks: the default notifications, authored-field conversion and the registry of hook
// types by name.
#include <map>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace qf {

namespace {
// Keeps one process-wide map from type names to the factories that build hooks, and converts
// authored field values into typed members. Register fills the map; Create and IsRegistered search
// it. A hook that does not override SetField refuses every field, and the ReadField overloads
// return whether the value's type fitted.
std::map<std::string, StateHooks::Factory, std::less<>>& Factories() {
    // Built on the first call, so Register works even while other source files' statics are
    // initialising.
    static std::map<std::string, StateHooks::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

void StateHook::OnStateEnter(Animator&, const AnimatorStateInfo&) {}
void StateHook::OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
void StateHook::OnStateExit(Animator&, const AnimatorStateInfo&) {}
bool StateHook::SetField(std::string_view, const MethodArg&) {
    return false;
}

GameObject& StateHook::GetGameObject() const {
    return *animator->gameObject;
}

bool StateHook::ReadField(const MethodArg& value, float& out) {
    // An authored int 2 reads as 2.0f; other types return false and leave out unchanged.
    if (auto* f = std::get_if<float>(&value))
        out = *f;
    else if (auto* i = std::get_if<int>(&value))
        out = static_cast<float>(*i);
    else
        return false;
    return true;
}

// Nothing is converted here: a float 2.0 is refused, not truncated.
bool StateHook::ReadField(const MethodArg& value, int& out) {
    auto* i = std::get_if<int>(&value);
    if (i) out = *i;
    return i != nullptr;
}

bool StateHook::ReadField(const MethodArg& value, bool& out) {
    auto* b = std::get_if<bool>(&value);
    if (b) out = *b;
    return b != nullptr;
}

bool StateHook::ReadField(const MethodArg& value, std::string& out) {
    auto* s = std::get_if<std::string>(&value);
    if (s) out = *s;
    return s != nullptr;
}

void StateHooks::Register(std::string_view typeName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    Factories()[std::string(typeName)] = std::move(factory);
}

std::unique_ptr<StateHook> StateHooks::Create(std::string_view typeName) {
    auto it = Factories().find(typeName);
    // An unknown name gives null, so callers must check the result.
    return it == Factories().end() ? nullptr : it->second();
}

bool StateHooks::IsRegistered(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

}  // namespace qf
