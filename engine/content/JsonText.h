// Where a JSON text first breaks: the one place every loader of JSON files (content, device
// settings, controllers, remote configuration) learns the line and column of a syntax error,
// finds a key written twice, and words a number too large for a float.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qf {

// A place in a text: its line and column, both counted from 1 (a column counts bytes, not letters).
struct TextPlace {
    size_t line = 1;
    size_t column = 1;

    // "line 2, column 15", as loaders quote a place.
    std::string Words() const;
};
// The place of byte `offset` of `text` (of its end when `offset` is past it).
TextPlace PlaceInText(std::string_view text, size_t offset);

// The first syntax error of a JSON text.
struct JsonSyntaxError {
    // Byte offset of the byte the parser stopped at; the text's length when it ends too early.
    size_t offset = 0;
    // Line and column of that byte, both counted from 1 (a column counts bytes, not letters).
    size_t line = 1;
    size_t column = 1;
    // The parser's own words, as it gives them:
    // "[json.exception.parse_error.101] parse error at line 2, column 15: syntax error while
    // parsing value - invalid literal; last read: 'tru,'".
    std::string message;
    // Only what is wrong, without the parser's tag and place:
    // "syntax error while parsing value - invalid literal; last read: 'tru,'".
    std::string reason;

    // "line 2, column 15", as loaders quote the place.
    std::string Place() const;
};

// Nothing when the text is exactly one JSON value (with white space around it); otherwise the
// first thing that stops it from being one, trailing text after the value included.
std::optional<JsonSyntaxError> FindJsonSyntaxError(std::string_view text);

// The first key that stands twice in one object of a JSON text, in file order; nothing when none
// does (or the text is not JSON). The parser would silently keep the last of the two, so a
// settings file that says one thing twice is refused instead: which value was meant is unknown.
std::optional<std::string> FindDuplicateKey(std::string_view text);
// "the key \"<key>\" appears twice", as loaders word it.
std::string DuplicateKeyProblem(const std::string& key);

// Where a JSON text nests arrays and objects deeper than `limit`: the byte offset of the
// bracket that goes one too deep, or nothing. Brackets inside strings do not count. Readers that
// build a document refuse such a text first: the document's own code recurses once per level,
// and some ten thousand levels overflow the stack.
std::optional<size_t> FindNestingDeeperThan(std::string_view text, size_t limit);

// How deep the game's content readers let a document nest.
constexpr size_t kMaxJsonNesting = 256;

// Why a JSON number cannot be read as a float, empty when it can: narrowing one beyond the float
// range is undefined and would give no usable value ("the number 1e+39 is beyond the range of a
// float").
std::string FloatRangeProblem(double number);

}  // namespace qf
