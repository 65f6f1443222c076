// Floating-point text: the standard library's, or the C library's held to its rules.
#include "engine/core/NumberText.h"

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#define QF_FLOATING_CHARCONV 0
#else
#define QF_FLOATING_CHARCONV 1
#endif

namespace qf {

#if QF_FLOATING_CHARCONV
std::from_chars_result ReadFloatingText(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result ReadFloatingText(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result WriteFloatingText(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
#else
namespace {
template <class T>
std::from_chars_result ReadWithC(const char* first, const char* last, T& value) {
    // The copy supplies that terminator, since the caller's range [first, last) need not end in
    // one.
    std::string text(first, last);  // strtod reads up to a terminator
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    // strtof and strtod would skip leading spaces and accept a '+', so both are refused up front.
    // A lone "-" has size 1 and sign 1, so it stops here too.
    if (text.size() <= sign || std::isspace(static_cast<unsigned char>(text[sign])) || text[sign] == '+')
        return {first, std::errc::invalid_argument};
    // from_chars reads "0x1p3" as the 0 before the x.
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);
    // The C functions set errno on failure but never clear it, so an old ERANGE would look like
    // this call's.
    errno = 0;
    char* end = nullptr;
    const T read = std::is_same_v<T, float> ? T(std::strtof(text.c_str(), &end)) : T(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // end points into the local copy, so its offset is carried over to the caller's buffer.
    const char* stop = first + (end - text.c_str());
    // ERANGE may also accompany a tiny but nonzero result, which is kept. Only overflow to
    // infinity or underflow to zero is refused, and value then stays untouched.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}
}  // namespace

std::from_chars_result ReadFloatingText(const char* first, const char* last, float& value) {
    return ReadWithC(first, last, value);
}
std::from_chars_result ReadFloatingText(const char* first, const char* last, double& value) {
    return ReadWithC(first, last, value);
}

std::to_chars_result WriteFloatingText(char* first, char* last, float value) {
    char text[64];
    // Precision grows until the text reads back equal: 0.1f stops at one digit with "0.1".
    // max_digits10 digits, 9 for an IEEE float, are enough for any finite value. NaN equals
    // nothing, itself included, so it needs its own exit.
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value || std::isnan(value)) break;
    }
    const size_t length = std::strlen(text);
    // The length is checked before copying, so a short buffer is left unwritten. No terminator is
    // added on success; the returned pointer marks the end.
    if (length > size_t(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}
#endif

}  // namespace qf
