// Floating-point numbers read from and written as text, without locales: std::from_chars and
// std::to_chars where the standard library has them for floating point. The browser build's
// libc++ 13 has them for integers only; there the C library reads and writes them, held to the
// same rules (no leading space or '+', no hexadecimal, out of range refused).
#pragma once

#include <charconv>

namespace qf {

// Like std::from_chars(first, last, value) in the general format.
std::from_chars_result ReadFloatingText(const char* first, const char* last, float& value);
std::from_chars_result ReadFloatingText(const char* first, const char* last, double& value);
// Like std::to_chars(first, last, value): the shortest text that reads back as `value`.
std::to_chars_result WriteFloatingText(char* first, char* last, float value);

}  // namespace qf
