// The command line: good options parse, bad ones are refused with a message naming them.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace quiverfall::app {
namespace {

// The arguments are handed over as a list of words without the program's name. An empty error
// string is the sign of success, and the parsed values are read after that check.
TEST(OptionsTest, ParsesARunDescription) {
    auto r = ParseOptions({"--headless", "--level", "1:3", "--seconds", "10", "--data-dir", "/tmp/d", "--seed", "9"});
    // An ASSERT, so a refused command line ends the test here, before seconds and seed are
    // dereferenced below.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.level, std::make_pair(1, 3));
    EXPECT_DOUBLE_EQ(*r.options.seconds, 10);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(*r.options.seed, 9u);
}

// Each of the bot's manners turns the bot on by itself.
TEST(OptionsTest, TheBotsMannersEachTurnTheBotOn) {
    auto careless = ParseOptions({"--bot-careless"});
    ASSERT_EQ(careless.error, "");
    // No --bot is given here, yet bot must come out true, and the manner that was not named must
    // stay off.
    EXPECT_TRUE(careless.options.bot && careless.options.botCareless && !careless.options.botDeclineRevive);
    auto both = ParseOptions({"--bot-decline-revive", "--bot-careless", "--bot-levels", "3"});
    ASSERT_EQ(both.error, "");
    EXPECT_TRUE(both.options.bot && both.options.botCareless && both.options.botDeclineRevive);
    EXPECT_EQ(both.options.botLevels, 3);
    auto plain = ParseOptions({"--bot"});
    EXPECT_FALSE(plain.options.botCareless || plain.options.botDeclineRevive);
}

TEST(OptionsTest, RefusesMalformedValuesNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // The fragment is the part of the message a player needs: the expected form for --level, the
    // option's name for a bad number. In the --data-dir case the option is the last word, so there
    // is no value left to take.
    for (const Case& c : {Case{{"--level", "1"}, "STAGE:INDEX"}, Case{{"--level", "a:b"}, "STAGE:INDEX"},
                          Case{{"--seconds", "ten"}, "--seconds"}, Case{{"--frames", "-3"}, "--frames"},
                          Case{{"--data-dir"}, "needs a value"}, Case{{"--fly"}, "unknown option"}}) {
        auto r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

TEST(OptionsTest, ScreenSizeAndSafeAreaStandInForAPhone) {
    auto r = ParseOptions({"--size", "1080x2400", "--safe-area", "100,0,0,0"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.size, std::make_pair(1080, 2400));
    ASSERT_TRUE(r.options.safeArea);
    EXPECT_EQ(r.options.safeArea->top, 100);
    // The sum shows that the 100 went to the top inset and was not also copied to the others.
    EXPECT_EQ(r.options.safeArea->bottom + r.options.safeArea->left + r.options.safeArea->right, 0);
}

TEST(OptionsTest, RefusesMalformedZeroOrTooLargeScreens) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // The first eight cases fail on a value taken by itself. The last two are well formed and fail
    // on the sum: their insets leave no room on the screen. The final case gives no --size, so the
    // check must also run against the size used when none is named.
    for (const Case& c :
         {Case{{"--size", "1080"}, "--size"}, Case{{"--size", "0x1920"}, "--size"},
          Case{{"--size", "1080x-1"}, "--size"}, Case{{"--size", "99999x1920"}, "--size"},
          Case{{"--size", "1080 x 1920"}, "--size"}, Case{{"--safe-area", "100,0,0"}, "--safe-area"},
          Case{{"--safe-area", "100,0,0,x"}, "--safe-area"}, Case{{"--safe-area", "-1,0,0,0"}, "--safe-area"},
          Case{{"--size", "720x1600", "--safe-area", "900,800,0,0"}, "leaves nothing"},
          Case{{"--safe-area", "0,0,300,300"}, "leaves nothing"}}) {
        auto r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.args.back() << ": " << r.error;
    }
}

}  // namespace
}  // namespace quiverfall::app
