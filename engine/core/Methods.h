// Methods of component types callable by name: delayed calls by name, authored event bindings
// (a button calling a named method with a constant argument) and animation events.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Math.h"

namespace qf {

class Component;

// The constant argument an authored binding passes; monostate for none.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Vector2>;
using MethodCall = std::function<void(Component&, const MethodArg&)>;

class Methods {
public:
    // Registers `method` of type `typeName`. Later registrations of the same name replace it.
    static void Register(std::string_view typeName, std::string_view method, MethodCall call);
    // Finds the method by name on the component's type; null when none.
    static const MethodCall* Find(std::string_view typeName, std::string_view method);
    // Calls the named method; false (nothing called) when the type has no such method.
    static bool Call(Component& component, std::string_view method, const MethodArg& arg = {});

    // Binds a member function: void() or void(Arg) with Arg one of int, float, bool, string, Vector2.
    template <class T, class R>
    static void Bind(std::string_view method, R (T::*fn)()) {
        Register(T::StaticTypeName(), method, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class T, class R, class A>
    static void Bind(std::string_view method, R (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        Register(T::StaticTypeName(), method, [fn](Component& c, const MethodArg& a) {
            if (auto* v = std::get_if<Arg>(&a))
                (static_cast<T&>(c).*fn)(*v);
            else if constexpr (std::is_arithmetic_v<Arg>) {
                if (auto* i = std::get_if<int>(&a))
                    (static_cast<T&>(c).*fn)(static_cast<Arg>(*i));
                else if (auto* f = std::get_if<float>(&a))
                    (static_cast<T&>(c).*fn)(static_cast<Arg>(*f));
                else
                    (static_cast<T&>(c).*fn)(Arg{});
            } else
                (static_cast<T&>(c).*fn)(Arg{});
        });
    }
};

}  // namespace qf
