// The names of an enumeration's values, declared beside the enumeration so that templates may
// write a value by name or by number; apart from Content.h so that an enumeration's header
// needs nothing else of the content service.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace qf::detail {

constexpr size_t CountNames(std::string_view list) {
    if (list.empty()) return 0;
    size_t n = 1;
    for (char c : list)
        if (c == ',') ++n;
    return n;
}

constexpr std::string_view TrimName(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

template <size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    size_t at = 0;
    for (size_t i = 0; i < N; ++i) {
        size_t comma = list.find(',', at);
        size_t end = comma == std::string_view::npos ? list.size() : comma;
        names[i] = TrimName(list.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

}  // namespace qf::detail

// Declares the names of an enumeration's values, in value order from 0, so that templates may
// write either the name or the number. Put it in the enumeration's own header, right after it,
// so that every file reading the enumeration sees the same names:
//     enum class DifficultyLevel { Easy, Medium, Hard, Tutorial };
//     QF_ENUM_NAMES(DifficultyLevel, Easy, Medium, Hard, Tutorial)
// It defines `constexpr auto QfEnumNames(E*)` (an array of names) in the enumeration's
// namespace, found by argument lookup; an enumeration inside a class declares that function as
// a friend itself. A field of an enumeration type without names does not compile.
#define QF_ENUM_NAMES(Enum, ...)                                               \
    [[maybe_unused]] constexpr auto QfEnumNames(Enum*) {                       \
        constexpr std::string_view list = #__VA_ARGS__;                        \
        return ::qf::detail::SplitNames<::qf::detail::CountNames(list)>(list); \
    }
// For an enumeration that templates write by number only (any value of its type is accepted).
#define QF_ENUM_NUMBERS(Enum)                                                       \
    [[maybe_unused]] constexpr std::array<std::string_view, 0> QfEnumNames(Enum*) { \
        return {};                                                                  \
    }
