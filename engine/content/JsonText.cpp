// Finding the first syntax error of a JSON text, with its line and column, and the first key
// written twice in one object.
#include "engine/content/JsonText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

namespace qf {

namespace {

using Json = nlohmann::json;

// Builds nothing: takes every value and stops at the first syntax error. The finders below
// override what they look for.
class NothingBuilt : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// Keeps only what the parser says when it gives up.
class SyntaxErrorFinder : public NothingBuilt {
public:
    std::optional<JsonSyntaxError> error;
    bool parse_error(std::size_t bytesRead, const std::string&, const nlohmann::detail::exception& ex) override {
        error = JsonSyntaxError{};
        // The parser counts the byte it stopped at as read (and one past the end at the end).
        error->offset = bytesRead > 0 ? bytesRead - 1 : 0;
        error->message = ex.what();
        return false;
    }
};

// Counted here rather than read from the parser's message: at a line break the parser has
// already moved to the next line, while the byte at fault is still on this one.
void Locate(std::string_view text, JsonSyntaxError& error) {
    error.offset = std::min(error.offset, text.size());
    const TextPlace place = PlaceInText(text, error.offset);
    error.line = place.line;
    error.column = place.column;
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: what" gives "what"; a
// message without a place ("[json.exception.out_of_range.406] number overflow ...") keeps all
// but its tag.
std::string Reason(const std::string& message) {
    std::string_view rest = message;
    if (size_t tag = rest.find("] "); rest.starts_with("[json.") && tag != std::string_view::npos)
        rest.remove_prefix(tag + 2);
    if (size_t colon = rest.find(": "); rest.starts_with("parse error at ") && colon != std::string_view::npos)
        rest.remove_prefix(colon + 2);
    return std::string(rest);
}

// Keeps only the keys met so far in each object being read, innermost last.
class DuplicateKeyFinder : public NothingBuilt {
public:
    std::optional<std::string> duplicate;

    bool start_object(std::size_t) override {
        keys.emplace_back();
        return true;
    }
    bool end_object() override {
        keys.pop_back();
        return true;
    }
    bool key(string_t& k) override {
        if (!keys.back().insert(k).second) duplicate = k;
        return !duplicate;  // the first one is enough
    }

private:
    std::vector<std::set<std::string>> keys;
};

}  // namespace

std::string TextPlace::Words() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

TextPlace PlaceInText(std::string_view text, size_t offset) {
    TextPlace place;
    for (size_t i = 0; i < std::min(offset, text.size()); ++i) {
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    return place;
}

std::string JsonSyntaxError::Place() const {
    return TextPlace{line, column}.Words();
}

std::optional<JsonSyntaxError> FindJsonSyntaxError(std::string_view text) {
    SyntaxErrorFinder finder;
    if (Json::sax_parse(text, &finder) || !finder.error) return std::nullopt;
    Locate(text, *finder.error);
    finder.error->reason = Reason(finder.error->message);
    return finder.error;
}

std::optional<size_t> FindNestingDeeperThan(std::string_view text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

std::string FloatRangeProblem(double number) {
    if (std::abs(number) <= static_cast<double>(std::numeric_limits<float>::max())) return {};
    std::ostringstream text;
    text << "the number " << number << " is beyond the range of a float";
    return text.str();
}

}  // namespace qf

namespace qf {

std::optional<std::string> FindDuplicateKey(std::string_view text) {
    DuplicateKeyFinder finder;
    Json::sax_parse(text, &finder);
    return finder.duplicate;
}

std::string DuplicateKeyProblem(const std::string& key) {
    return "the key \"" + key + "\" appears twice";
}

}  // namespace qf
