// Casts on per-frame lookups without dynamic_cast's cost: the answer of a cast from one concrete
// class to T (its class, a base or an interface) is the same for every object of that class, so
// it is worked out once, keyed by the class's type id, and reused as a pointer offset.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace qf {

namespace detail {
struct CastEntry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
};
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
inline constexpr size_t kCastSlots = 64;
// One small table per target and source type and thread; a slot another class takes over is
// simply worked out again.
template <class T, class From>
struct CastCache {
    static thread_local std::array<CastEntry, kCastSlots> slots;
};
template <class T, class From>
thread_local std::array<CastEntry, kCastSlots> CastCache<T, From>::slots{};
}  // namespace detail

// `from` as a T, or null: what dynamic_cast<T*>(from) answers.
template <class T, class From>
T* TypeCast(From* from) {
    static_assert(std::is_polymorphic_v<From>);
    if (!from) return nullptr;
    if constexpr (std::is_base_of_v<T, From>) {
        return from;
    } else {
        const std::type_info* type = &typeid(*from);
        auto& slot = detail::CastCache<std::remove_cv_t<T>,
                                       std::remove_cv_t<From>>::slots[(reinterpret_cast<uintptr_t>(type) >> 4) %
                                                                      detail::kCastSlots];
        if (slot.type != type) {
            T* cast = dynamic_cast<T*>(from);
            slot.offset =
                cast ? reinterpret_cast<const volatile char*>(cast) - reinterpret_cast<const volatile char*>(from)
                     : detail::kNotA;
            slot.type = type;
            return cast;
        }
        if (slot.offset == detail::kNotA) return nullptr;
        using Bytes = std::conditional_t<std::is_const_v<From>, const char*, char*>;
        return reinterpret_cast<T*>(reinterpret_cast<Bytes>(from) + slot.offset);
    }
}

}  // namespace qf
