// The command line: good options parse, bad ones are refused with a message naming them.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace quiverfall::app {
namespace {

TEST(OptionsTest, ParsesARunDescription) {
    auto r = ParseOptions({"--headless", "--level", "1:3", "--seconds", "10", "--data-dir", "/tmp/d", "--seed", "9"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.level, std::make_pair(1, 3));
    EXPECT_DOUBLE_EQ(*r.options.seconds, 10);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(*r.options.seed, 9u);
}

TEST(OptionsTest, RefusesMalformedValuesNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    for (const Case& c : {Case{{"--level", "1"}, "STAGE:INDEX"}, Case{{"--level", "a:b"}, "STAGE:INDEX"},
                          Case{{"--seconds", "ten"}, "--seconds"}, Case{{"--frames", "-3"}, "--frames"},
                          Case{{"--data-dir"}, "needs a value"}, Case{{"--fly"}, "unknown option"}}) {
        auto r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace quiverfall::app
