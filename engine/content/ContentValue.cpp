// Content documents: the read-only value view, quiet parsing and the place of syntax errors.
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/content/JsonText.h"
#include "engine/content/internal/Json.h"

namespace qf {

using content::Json;

namespace {
// Views keep their node as an untyped pointer, so this cast is right only for pointers to Json
// nodes.
const Json* Node(const void* node) {
    return static_cast<const Json*>(node);
}

// "not valid JSON at line 2, column 15: syntax error while parsing value - invalid literal; ..."
std::string DescribeSyntaxError(std::string_view text) {
    // The quiet parser gives no reason for a refusal, so the text is scanned a second time to find
    // the place and cause.
    std::optional<JsonSyntaxError> error = FindJsonSyntaxError(text);
    if (!error) return "not valid JSON";
    return "not valid JSON at " + error->Place() + ": " + error->reason;
}
}  // namespace

// True only for a written null. A view without a node answers false here, as it does to the other
// type questions.
bool ContentValue::IsNull() const {
    return node && Node(node)->is_null();
}
bool ContentValue::IsBool() const {
    return node && Node(node)->is_boolean();
}
bool ContentValue::IsNumber() const {
    return node && Node(node)->is_number();
}
// True for signed and unsigned whole literals, but not for 3.0, which the parser stores as
// floating point.
bool ContentValue::IsInteger() const {
    return node && Node(node)->is_number_integer();
}
bool ContentValue::IsString() const {
    return node && Node(node)->is_string();
}
bool ContentValue::IsArray() const {
    return node && Node(node)->is_array();
}
bool ContentValue::IsObject() const {
    return node && Node(node)->is_object();
}

bool ContentValue::AsBool() const {
    return IsBool() && Node(node)->get<bool>();
}

double ContentValue::AsNumber() const {
    return IsNumber() ? Node(node)->get<double>() : 0.0;
}

// Gives 0 for anything but an integer and caps unsigned values that do not fit:
// 18446744073709551615 comes back as 9223372036854775807.
int64_t ContentValue::AsInteger() const {
    if (!IsInteger()) return 0;
    if (Node(node)->is_number_unsigned()) {
        uint64_t u = Node(node)->get<uint64_t>();
        constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return u > kMax ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(u);
    }
    return Node(node)->get<int64_t>();
}

// The result points into the document's own string, so it must not outlive the document or a
// change to that string.
std::string_view ContentValue::AsString() const {
    if (!IsString()) return {};
    return Node(node)->get_ref<const std::string&>();
}

size_t ContentValue::Size() const {
    return (IsArray() || IsObject()) ? Node(node)->size() : 0;
}

// A wrong type and an index past the end both give a default view, so lookups can be chained
// without checks between them.
ContentValue ContentValue::operator[](size_t index) const {
    if (!IsArray() || index >= Node(node)->size()) return ContentValue();
    return ContentValue(&(*Node(node))[index]);
}

// An absent key gives a default view, while a key written as null gives a view of that null;
// IsNull tells them apart.
ContentValue ContentValue::Member(std::string_view key) const {
    if (!IsObject()) return ContentValue();
    auto it = Node(node)->find(key);
    return it == Node(node)->end() ? ContentValue() : ContentValue(&*it);
}

void ContentValue::ForEachMember(const std::function<void(std::string_view, ContentValue)>& visit) const {
    if (!IsObject()) return;
    for (auto it = Node(node)->begin(); it != Node(node)->end(); ++it) visit(it.key(), ContentValue(&it.value()));
}

namespace content {

std::optional<Json> ParseJson(std::string_view text, std::string_view file, std::vector<ContentProblem>& problems) {
    // Depth is checked on the raw text, so a document nested too deeply never reaches the parser.
    if (std::optional<size_t> deep = FindNestingDeeperThan(text, kMaxJsonNesting)) {
        problems.push_back({std::string(file), "/",
                            "nested more than " + std::to_string(kMaxJsonNesting) + " levels deep at " +
                                PlaceInText(text, *deep).Words()});
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which must be tested
    // before the document is used.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        problems.push_back({std::string(file), "/", DescribeSyntaxError(text)});
        return std::nullopt;
    }
    return document;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string_view label,
                                        std::vector<ContentProblem>& problems) {
    std::error_code ec;
    // The error code overload does not throw; a directory or a failed query is reported as not
    // found too.
    if (!std::filesystem::is_regular_file(file, ec)) {
        problems.push_back({std::string(label), "/", "file not found"});
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in.is_open()) text << in.rdbuf();  // an empty file leaves `text` failed, which is fine
    if (!in.is_open() || in.bad()) {
        problems.push_back({std::string(label), "/", "cannot read the file"});
        return std::nullopt;
    }
    return std::move(text).str();
}

}  // namespace content
}  // namespace qf
