// Finding where a JSON text first breaks: the place every loader quotes in its syntax errors.
#include <gtest/gtest.h>

#include "engine/content/JsonText.h"

namespace qf::testing {
namespace {

TEST(JsonTextTest, WholeDocumentsHaveNoSyntaxError) {
    for (const char* text : {"{}", " [1, 2.5, \"x\", true, null] \n", "{\"a\": {\"a\": 1}, \"a\": 2}", "0"})
        EXPECT_FALSE(FindJsonSyntaxError(text)) << text;
}

struct BrokenText {
    const char* name;
    const char* text;
    size_t offset, line, column;
    const char* reason;
};

const BrokenText kBrokenTexts[] = {
    {"bad literal on the second line", "{\n  \"music\": tru }", 16, 2, 15,
     "syntax error while parsing value - invalid literal; last read: '\"music\": tru '"},
    {"cut short", "{\"a\": [1,", 9, 1, 10,
     "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    {"empty", "", 0, 1, 1,
     "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    // A quiet parse refuses it too, so the error must be found, not left blank.
    {"text after the document", "{}\n}", 3, 2, 1,
     "syntax error while parsing value - unexpected '}'; expected end of input"},
    // The byte at fault is the line break itself, still on the first line.
    {"line break inside a string", "[\"ab\ncd\"]", 4, 1, 5,
     "syntax error while parsing value - invalid string: control character U+000A (LF) must be escaped to "
     "\\u000A or \\n; last read: '\"ab<U+000A>'"},
    {"number too large", "[1e999]", 5, 1, 6, "number overflow parsing '1e999'"},
};

TEST(JsonTextTest, FirstSyntaxErrorIsPlacedByByteLineAndColumn) {
    for (const BrokenText& c : kBrokenTexts) {
        SCOPED_TRACE(c.name);
        std::optional<JsonSyntaxError> error = FindJsonSyntaxError(c.text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->offset, c.offset);
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->column, c.column);
        EXPECT_EQ(error->reason, c.reason);
        // The parser's own words stay whole, for loaders that quote them.
        EXPECT_TRUE(error->message.starts_with("[json.exception.")) << error->message;
        EXPECT_TRUE(error->message.ends_with(c.reason)) << error->message;
    }
}

}  // namespace
}  // namespace qf::testing
