// An event with run-time listeners and authored bindings (a button, slider or joystick calling
// a named method of an object with a constant argument, as scenes and templates wire them).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Methods.h"

namespace qf {

// An authored binding: component type `component` on `target`, method `method`, called with
// `argument` (or, when `passValue` is set, with the event's own value).
struct EventBinding {
    Handle<GameObject> target;
    std::string component;
    std::string method;
    MethodArg argument;
    bool passValue = false;
    // Calls the bound method; false when the target or method no longer exists.
    bool Call(const MethodArg& eventValue) const;
};

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    ListenerId AddListener(std::function<void(Args...)> listener) {
        auto next = std::make_shared<List>(listeners ? *listeners : List{});
        next->push_back({++lastId, std::move(listener)});
        listeners = std::move(next);
        return lastId;
    }
    void RemoveListener(ListenerId id) {
        if (!listeners) return;
        auto next = std::make_shared<List>(*listeners);
        std::erase_if(*next, [id](auto& l) { return l.first == id; });
        listeners = std::move(next);
    }
    // Removes run-time listeners; authored bindings stay.
    void RemoveAllListeners() { listeners.reset(); }
    size_t ListenerCount() const { return listeners ? listeners->size() : 0; }

    // Authored bindings first, then run-time listeners in the order added. A listener added
    // during the call runs from the next call on.
    void Invoke(Args... args) {
        MethodArg value = ToArg(args...);
        for (const EventBinding& b : bindings) b.Call(value);
        // Changes made by a listener replace the list; this call keeps the one it read.
        if (auto snapshot = listeners)
            for (auto& [id, fn] : *snapshot) fn(args...);
    }

    std::vector<EventBinding> bindings;

private:
    static MethodArg ToArg() { return {}; }
    template <class A>
    static MethodArg ToArg(const A& a) {
        if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float> ||
                      std::is_same_v<A, std::string> || std::is_same_v<A, Vector2>)
            return a;
        else
            return {};
    }
    template <class A, class B, class... Rest>
    static MethodArg ToArg(const A&, const B&, const Rest&...) {
        return {};
    }
    using List = std::vector<std::pair<ListenerId, std::function<void(Args...)>>>;
    std::shared_ptr<const List> listeners;
    ListenerId lastId = 0;
};

}  // namespace qf
