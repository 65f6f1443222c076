// The template machinery behind Content.h: type records, the builders' bodies, enumeration name
// tables and the field codecs for every value kind. Included by Content.h only.
#pragma once

#include <limits>
#include <type_traits>
#include <utility>

namespace qf {

namespace detail {

// ---- type records ----------------------------------------------------------------------------

struct FieldInfo {
    // The JSON key that selects this field.
    std::string name;
    // `self` is the registered object (component or record) as its own type.
    std::function<bool(void* self, const ContentValue&, FieldReader&)> read;
};

// A rule on a component's values once a template has set them: what is wrong, or empty.
struct CheckInfo {
    // The name the rule was declared under; the rule itself is given the whole component, so it
    // can compare several fields.
    std::string field;
    std::function<std::string(const void* self)> check;
};

// Describes either a component, filled by ComponentTypes::Register, or a record, filled by
// RecordInfo, which leaves `create` empty and `fromComponent` null. Fields and checks of reflected
// bases land in the same lists, each with its own pointer conversion inside its closure.
struct TypeInfo {
    std::string name;  // empty for records
    std::function<std::unique_ptr<Component>()> create;
    // Turns a Component pointer into the registered type's address before it becomes void*. The
    // field closures cast that void* straight back to the registered type, which would be wrong
    // for a Component address wherever the base sits at an offset.
    void* (*fromComponent)(Component*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<CheckInfo> checks;

    const FieldInfo* FindField(std::string_view field) const;
    void AddField(FieldInfo field);
};

// Reads every member of `object` into the fields of `self`; unknown members are problems.
// `owner` names the type in messages; a component's own keys ("type", "enabled") are skipped.
bool ReadFields(const TypeInfo& info, void* self, const ContentValue& object, FieldReader& reader, bool isComponent);

template <class T>
concept Reflected = requires(TypeBuilder<T>& builder) {
    T::Reflect(builder);
};

// Leaves components out, so that the record codec never reads one in place as a nested value.
template <class T>
concept Record = Reflected<T> && !std::is_base_of_v<Component, T>;

// The field table of a record type, built once from its Reflect.
template <Record T>
const TypeInfo& RecordInfo() {
    // The closures stored here ask for a nested record's table only when a value is read, not
    // while this one is being built. A record holding a list of its own type therefore does not
    // re-enter this initialisation.
    static const TypeInfo info = [] {
        TypeInfo built;
        // The object passed to a record's fields is already a T, so the conversion is the
        // identity. The type name is empty because only Method uses it, and Method refuses types
        // that are not components at compile time.
        TypeBuilder<T> builder(
            built, [](void* p) { return p; }, std::string());
        T::Reflect(builder);
        return built;
    }();
    return info;
}

// ---- methods ---------------------------------------------------------------------------------

// The argument types an authored binding can pass.
template <class... A>
constexpr bool kBindableArguments = sizeof...(A) == 0 ||
                                    (sizeof...(A) == 1 && ((std::is_same_v<std::remove_cvref_t<A>, int> ||
                                                            std::is_same_v<std::remove_cvref_t<A>, float> ||
                                                            std::is_same_v<std::remove_cvref_t<A>, bool> ||
                                                            std::is_same_v<std::remove_cvref_t<A>, std::string> ||
                                                            std::is_same_v<std::remove_cvref_t<A>, Vector2>)&&...));

// An exact type match is tried first, then a conversion among int, float and bool, and last a
// default value. For an int parameter, a float 2.7 becomes 2 and a string becomes 0; a std::string
// or Vector2 parameter accepts only its own type.
template <class Arg>
Arg ArgumentAs(const MethodArg& a) {
    if (auto* v = std::get_if<Arg>(&a)) return *v;
    if constexpr (std::is_arithmetic_v<Arg>) {
        if (auto* i = std::get_if<int>(&a)) return static_cast<Arg>(*i);
        if (auto* f = std::get_if<float>(&a)) return static_cast<Arg>(*f);
        if (auto* b = std::get_if<bool>(&a)) return static_cast<Arg>(*b);
    }
    return Arg{};
}

// A call by name of `method` on a component whose class derives from C. A method that returns
// a Routine is started as a routine of that component.
template <class C, class Method, class R, class... A>
MethodCall MakeMethodCall(Method method) {
    // The member pointer is captured by value, so the call can be stored and used long after the
    // builder is gone.
    return [method](Component& component, const MethodArg& argument) {
        // This cast is unchecked: the call must be looked up under the type of the component it is
        // given, which is why methods are registered by type name.
        C& self = static_cast<C&>(component);
        auto invoke = [&] {
            // With no parameters the authored argument is ignored. Otherwise the pack holds
            // exactly one type, as kBindableArguments has already ensured, so the single argument
            // is used once.
            if constexpr (sizeof...(A) == 0)
                return (self.*method)();
            else
                return (self.*method)(ArgumentAs<std::remove_cvref_t<A>...>(argument));
        };
        // A routine that is merely returned would be dropped, so it is handed to the component to
        // run. Any other return value is discarded.
        if constexpr (std::is_same_v<R, Routine>)
            component.StartRoutine(invoke());
        else
            invoke();
    };
}

// ---- enumerations ----------------------------------------------------------------------------

template <class E>
concept HasEnumNames = requires {
    QfEnumNames(static_cast<E*>(nullptr));
};

// The null pointer serves only to find QfEnumNames by argument-dependent lookup, so that function
// must be declared in the enumeration's own namespace. As a variable with static storage, the
// table outlives the spans that EnumNames hands out.
template <class E>
inline constexpr auto enumNameTable = QfEnumNames(static_cast<E*>(nullptr));

// ---- value readers (FieldCodecs.cpp) ---------------------------------------------------------

bool ReadInteger(const ContentValue& v, int64_t& out, int64_t min, int64_t max, FieldReader& reader);
bool ReadNumber(const ContentValue& v, double& out, FieldReader& reader);
// A number within the range of a float (a problem naming it otherwise).
bool ReadFloat(const ContentValue& v, float& out, FieldReader& reader);
// The enumeration codec casts the result to its underlying type without another test, so a true
// return must mean that `out` lies within `min` and `max`.
bool ReadEnum(const ContentValue& v, int64_t& out, std::span<const std::string_view> names, int64_t min, int64_t max,
              FieldReader& reader);
// `out` must have room for `count` floats.
bool ReadFloats(const ContentValue& v, float* out, size_t count, FieldReader& reader);
bool ReadEulerRotation(const ContentValue& v, Quaternion& out, FieldReader& reader);
bool ReadNamedAsset(const ContentValue& v, std::string& out, FieldReader& reader);
// The object a path names (null for JSON null); false with a problem when there is none.
bool ReadObjectReference(const ContentValue& v, GameObject*& out, FieldReader& reader);
bool ReadBindings(const ContentValue& v, std::vector<EventBinding>& out, FieldReader& reader);
// For a reference whose object was found but which lacks the component the handle asks for.
void ReportMissingComponent(FieldReader& reader, std::string_view objectPath, std::string_view type);

// Gives messages a word to use even for a type that has no registered name.
template <class T>
std::string_view TypeLabel() {
    if constexpr (requires { T::StaticTypeName(); })
        return T::StaticTypeName();
    else
        return "requested";
}

using DocumentReader = std::function<void(const ContentValue&, FieldReader&)>;
std::vector<ContentProblem> ReadDocumentFile(const std::filesystem::path& file, const DocumentReader& read);
std::vector<ContentProblem> ReadDocumentText(std::string_view json, std::string_view label, const DocumentReader& read);

}  // namespace detail

// ---- enumeration names -----------------------------------------------------------------------

template <class E>
std::span<const std::string_view> EnumNames<E>::Names() {
    // An enumeration without declared names gives an empty span here, whereas its field codec
    // refuses to compile.
    if constexpr (detail::HasEnumNames<E>)
        return detail::enumNameTable<E>;
    else
        return {};
}

// ---- builders --------------------------------------------------------------------------------

template <class T>
template <class F, class C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string_view name, F C::*member) {
    // T may inherit the member from C, so a type can list a base's public field directly without
    // going through Base.
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
    static_assert(
        requires(const ContentValue& v, F& f, FieldReader& r) { FieldCodec<F>::Read(v, f, r); },
        "no content codec reads this field type (see FieldCodec)");
    // Copied to a local because the closure outlives the builder; capturing `this` would leave it
    // pointing at a finished object.
    auto to = toSelf;
    info.AddField({std::string(name), [to, member](void* self, const ContentValue& v, FieldReader& r) {
                       // The conversion runs in two steps: `to` yields the address of the T inside
                       // the registered object, and the typed cast then lets the compiler adjust
                       // it to C, where the member lives.
                       C& owner = *static_cast<T*>(to(self));
                       return FieldCodec<F>::Read(v, owner.*member, r);
                   }});
    return *this;
}

// Makes a method callable by name under the type being registered. While Base runs a base's
// Reflect, `typeName` is still the derived type's, so an inherited method is registered for the
// derived type as well.
template <class T>
template <class R, class C, class... A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string_view name, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<Component, T>, "only components have methods callable by name");
    static_assert(std::is_base_of_v<C, T>, "the method belongs to another class");
    static_assert(detail::kBindableArguments<A...>,
                  "a method called by name takes no argument or one int, float, bool, std::string or Vector2");
    // Methods::Bind is used only when T is being described under its own name and the method is no
    // Routine. A Routine has to go through MakeMethodCall, which starts it, and a base described
    // for a derived type has to be filed under the derived name.
    if constexpr (!std::is_same_v<R, Routine> && requires { T::StaticTypeName(); }) {
        if (typeName == T::StaticTypeName()) {
            // Converts a pointer to a base's member into one of T, so that Bind deduces T and not
            // the class that declares the method.
            R (T::*own)(A...) = method;
            Methods::Bind(name, own);
            return *this;
        }
    }
    Methods::Register(typeName, name, detail::MakeMethodCall<T, R (C::*)(A...), R, A...>(method));
    return *this;
}

// Const methods need their own overload, because the const is part of the member pointer's type.
// They take the general route through Register, whether T is described under its own name or for a
// derived type.
template <class T>
template <class R, class C, class... A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string_view name, R (C::*method)(A...) const) {
    static_assert(std::is_base_of_v<Component, T>, "only components have methods callable by name");
    static_assert(std::is_base_of_v<C, T>, "the method belongs to another class");
    static_assert(detail::kBindableArguments<A...>,
                  "a method called by name takes no argument or one int, float, bool, std::string or Vector2");
    Methods::Register(typeName, name, detail::MakeMethodCall<T, R (C::*)(A...) const, R, A...>(method));
    return *this;
}

// Adds a rule that sees the component as const T&. A rule declared by a base works on derived
// components too, since the stored conversion leads from the registered object to that base.
template <class T>
template <class Rule>
TypeBuilder<T>& TypeBuilder<T>::Check(std::string_view field, Rule rule) {
    static_assert(std::is_convertible_v<std::invoke_result_t<Rule, const T&>, std::string>,
                  "a check takes the component and returns what is wrong (empty when nothing is)");
    auto to = toSelf;
    // The const is cast away only because the conversion takes a plain void*; the rule gets the
    // object back as const.
    info.checks.push_back({std::string(field), [to, rule](const void* self) -> std::string {
                               return rule(*static_cast<const T*>(to(const_cast<void*>(self))));
                           }});
    return *this;
}

// Runs the base's Reflect against the same type record, so its fields and checks are added beside
// those of T.
template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B is not a base of this type");
    static_assert(detail::Reflected<B>, "the base declares no static Reflect(TypeBuilder<B>&)");
    // Conversions nest with each level. If C derives from B and B from A, a field of A is reached
    // by going from C to B and then from B to A, each step a typed cast that adjusts the address.
    auto to = toSelf;
    TypeBuilder<B> base(
        info, [to](void* p) -> void* { return static_cast<B*>(static_cast<T*>(to(p))); }, typeName);
    B::Reflect(base);
    return *this;
}

// Builds the complete record of a component type, then hands it over. A type without a Reflect is
// still registered and can be created, but has no fields, checks or named methods from here.
template <class T>
void ComponentTypes::Register() {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    static_assert(
        requires { T::StaticTypeName(); }, "give the type QF_COMPONENT(Type)");
    static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                  "templates create components with their default constructor");
    auto info = std::make_unique<detail::TypeInfo>();
    info->name = std::string(T::StaticTypeName());
    info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    // The typed cast happens before the pointer becomes void*, so the identity conversion given to
    // the builder below is correct.
    info->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (detail::Reflected<T>) {
        TypeBuilder<T> builder(
            *info, [](void* p) { return p; }, info->name);
        T::Reflect(builder);
    }
    // Ownership passes to the registry only after Reflect has run, so no half-filled record is
    // added.
    Add(std::move(info));
}

// ---- field codecs ----------------------------------------------------------------------------

template <class F>
requires(std::is_integral_v<F> && !std::is_same_v<F, bool>) struct FieldCodec<F> {
    static bool Read(const ContentValue& v, F& out, FieldReader& r) {
        // Limits travel as int64_t, so a type whose maximum does not fit is capped: uint8_t keeps
        // 255, while uint64_t gets the largest int64_t.
        constexpr int64_t kMax = std::numeric_limits<F>::max() > std::numeric_limits<int64_t>::max()
                                     ? std::numeric_limits<int64_t>::max()
                                     : static_cast<int64_t>(std::numeric_limits<F>::max());
        int64_t value = 0;
        // On failure `out` is not written, so the field keeps the value it had, usually its
        // default.
        if (!detail::ReadInteger(v, value, static_cast<int64_t>(std::numeric_limits<F>::min()), kMax, r)) return false;
        out = static_cast<F>(value);
        return true;
    }
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static bool Read(const ContentValue& v, F& out, FieldReader& r) {
        // A float goes through the reader that checks its range; wider types take the double as it
        // is.
        if constexpr (std::is_same_v<F, float>) {
            return detail::ReadFloat(v, out, r);
        } else {
            double value = 0;
            if (!detail::ReadNumber(v, value, r)) return false;
            out = static_cast<F>(value);
            return true;
        }
    }
};

// The integer codec excludes bool, so bool needs this one of its own.
template <>
struct FieldCodec<bool> {
    static bool Read(const ContentValue& v, bool& out, FieldReader& r);
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const ContentValue& v, std::string& out, FieldReader& r);
};

template <class F>
requires std::is_enum_v<F>
struct FieldCodec<F> {
    // Fails the build as soon as such a field is declared, rather than when a file is read.
    static_assert(detail::HasEnumNames<F>,
                  "declare the enumeration's names next to it with QF_ENUM_NAMES (or QF_ENUM_NUMBERS)");
    static bool Read(const ContentValue& v, F& out, FieldReader& r) {
        using U = std::underlying_type_t<F>;
        int64_t value = 0;
        // The limits are those of the underlying type, capped to int64_t as for plain integers, so
        // the cast back below loses nothing.
        constexpr int64_t kMax = std::numeric_limits<U>::max() > std::numeric_limits<int64_t>::max()
                                     ? std::numeric_limits<int64_t>::max()
                                     : static_cast<int64_t>(std::numeric_limits<U>::max());
        if (!detail::ReadEnum(v, value, EnumNames<F>::Names(), static_cast<int64_t>(std::numeric_limits<U>::min()),
                              kMax, r))
            return false;
        out = static_cast<F>(value);
        return true;
    }
};

template <glm::length_t N, glm::qualifier Q>
struct FieldCodec<glm::vec<N, float, Q>> {
    static bool Read(const ContentValue& v, glm::vec<N, float, Q>& out, FieldReader& r) {
        // Read into a local array first, so a value that fails halfway does not leave the vector
        // partly changed.
        float values[N];
        if (!detail::ReadFloats(v, values, N, r)) return false;
        for (glm::length_t i = 0; i < N; ++i) out[i] = values[i];
        return true;
    }
};

template <glm::qualifier Q>
struct FieldCodec<glm::qua<float, Q>> {
    static bool Read(const ContentValue& v, glm::qua<float, Q>& out, FieldReader& r) {
        // The file holds Euler angles, and the field gets the quaternion made from them, only if
        // the read succeeds.
        Quaternion q;
        if (!detail::ReadEulerRotation(v, q, r)) return false;
        out = q;
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const ContentValue& v, Color& out, FieldReader& r);
};

template <>
struct FieldCodec<Curve> {
    static bool Read(const ContentValue& v, Curve& out, FieldReader& r);
};

template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const ContentValue& v, TemplateRef& out, FieldReader& r);
};

// Only the name is filled in; other members of the asset type are left alone. Such a type must not
// also declare a Reflect, or this codec and the record codec would both match and the choice would
// be ambiguous.
template <class F>
requires std::is_base_of_v<NamedAsset, F>
struct FieldCodec<F> {
    static bool Read(const ContentValue& v, F& out, FieldReader& r) { return detail::ReadNamedAsset(v, out.name, r); }
};

// Records that a value was given, which tells a field written with its default value apart from
// one left out. `written` is set only after a successful read, and a failed one does not clear it.
template <class T>
struct FieldCodec<Authored<T>> {
    static bool Read(const ContentValue& v, Authored<T>& out, FieldReader& r) {
        if (!FieldCodec<T>::Read(v, out.value, r)) return false;
        out.written = true;
        return true;
    }
};

template <class T, class Allocator>
struct FieldCodec<std::vector<T, Allocator>> {
    static bool Read(const ContentValue& v, std::vector<T, Allocator>& out, FieldReader& r) {
        // Anything but an array is refused before `out` is touched, so the old list stays.
        if (!v.IsArray()) {
            r.Problem("expected a list");
            return false;
        }
        std::vector<T, Allocator> values;
        values.reserve(v.Size());
        // Reading goes on after a bad element, so one pass lists the problems of the whole array.
        bool ok = true;
        for (size_t i = 0; i < v.Size(); ++i) {
            // Lives for one turn of the loop, so that problems found in this element are placed at
            // its index.
            FieldReader::Scope scope(r, i);
            T element{};
            // Read stands left of && on purpose: the other way round, the first failure would skip
            // all later elements.
            ok = FieldCodec<T>::Read(v[i], element, r) && ok;
            values.push_back(std::move(element));
        }
        // The new list replaces the old one rather than adding to it, even when some elements
        // failed. If the second of three integers is bad, [1, bad, 3] becomes {1, 0, 3} and the
        // result is false.
        out = std::move(values);
        return ok;
    }
};

template <detail::Record F>
struct FieldCodec<F> {
    static bool Read(const ContentValue& v, F& out, FieldReader& r) {
        // The record is filled in place, so members absent from the JSON keep their values.
        // Passing false means "type" and "enabled" get no special treatment and are looked up like
        // other members.
        return detail::ReadFields(detail::RecordInfo<F>(), &out, v, r, false);
    }
};

template <class T>
struct FieldCodec<Handle<T>> {
    static bool Read(const ContentValue& v, Handle<T>& out, FieldReader& r) {
        GameObject* object = nullptr;
        // Success may still leave `object` null, for a JSON null, so the branches below must allow
        // for it.
        if (!detail::ReadObjectReference(v, object, r)) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            out = Handle<GameObject>(object);
        } else {
            // A JSON null clears the handle and counts as success, because an empty reference is a
            // valid value.
            if (!object) {
                out = Handle<T>();
                return true;
            }
            // The path names an object, and the component is then picked by the handle's type. If
            // the object has none, the problem quotes the path as written and the handle keeps its
            // old value.
            T* component = object->GetComponent<T>();
            if (!component) {
                detail::ReportMissingComponent(r, v.AsString(), detail::TypeLabel<T>());
                return false;
            }
            out = Handle<T>(component);
        }
        return true;
    }
};

template <class... A>
struct FieldCodec<Event<A...>> {
    static bool Read(const ContentValue& v, Event<A...>& out, FieldReader& r) {
        // Only the event's list of authored bindings is passed on; the argument types A play no
        // part in reading.
        return detail::ReadBindings(v, out.bindings, r);
    }
};

// ---- record files ----------------------------------------------------------------------------

template <class T>
std::vector<ContentProblem> ReadRecordFile(const std::filesystem::path& file, T& out) {
    // The codec's result is dropped, since failure reaches the caller as entries in the returned
    // list. When that list is not empty, `out` may already be partly filled.
    return detail::ReadDocumentFile(file,
                                    [&out](const ContentValue& v, FieldReader& r) { FieldCodec<T>::Read(v, out, r); });
}

// Same as ReadRecordFile for text already in memory, with `label` standing in for the file name.
template <class T>
std::vector<ContentProblem> ReadRecordText(std::string_view json, std::string_view label, T& out) {
    return detail::ReadDocumentText(json, label,
                                    [&out](const ContentValue& v, FieldReader& r) { FieldCodec<T>::Read(v, out, r); });
}

}  // namespace qf
