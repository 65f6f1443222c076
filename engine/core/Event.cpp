// Authored event bindings: find the named component on the target and call the named method.
#include "engine/core/Event.h"

#include "engine/core/Log.h"

namespace qf {

bool EventBinding::Call(const MethodArg& eventValue) const {
    GameObject* object = target.Get();
    if (!object) return false;
    for (auto& c : object->Components()) {
        if (c->TypeName() != component) continue;
        if (Methods::Call(*c, method, passValue ? eventValue : argument)) return true;
    }
    PlatformLog::Error("event binding: no method " + component + "." + method + " on " + object->name);
    return false;
}

}  // namespace qf
