// Opening a web page: the address reaches the opener as one unchanged argument, never through a
// shell, and only web addresses are opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/engine/platform/PlatformTest.h"

namespace qf::testing {
namespace {

namespace fs = std::filesystem;

// Tests how a web address is checked, handed to an opener program and logged. Some tests replace
// the launcher with a lambda and look at the argument list, while others start a real process. For
// one of those, this very program is started again as the opener: the variable named here tells
// the new process to record its arguments and exit before any test runs. Opener processes run on
// their own, so tests that depend on their outcome call WaitForOpeners first.
constexpr const char* OpenerOutput = "QF_TEST_OPENER_OUTPUT";

// When this test program is started as the opener, it writes the arguments it received (as
// the kernel holds them, NUL-separated) to the file named in OpenerOutput, and exits.
[[maybe_unused]] const bool startedAsOpener = [] {
    // This initializer runs before main, so a process started as the opener never reaches the test
    // runner. In a normal run the variable is unset and nothing happens.
    const char* output = std::getenv(OpenerOutput);
    if (!output) return false;
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::string partial = std::string(output) + ".partial";
    // The stream is a temporary, closed at the end of this statement, so the data is written out
    // before the rename.
    std::ofstream(partial, std::ios::binary) << cmdline.rdbuf();
    // Renaming a finished file means the output name never refers to a half-written one.
    std::rename(partial.c_str(), output);
    ::_exit(0);
}();

// A part is added only when its NUL is reached, so "a\0b\0" gives two parts and bytes after the
// last NUL are dropped. The kernel ends each argument with a NUL, so none is lost.
std::vector<std::string> SplitOnNul(const std::string& bytes) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : bytes) {
        if (c == '\0') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return parts;
}

// Holds separators, substitutions, a pipe, a redirection, both kinds of quote, a backslash and a
// wildcard. A shell would split or run it, so getting it back whole shows that none was involved.
constexpr const char* Hostile = "https://x.test/?a=1;rm -rf ~&b=$(id)`id`|cat /etc/passwd>out 'q' \"dq\" \\ *";

using BrowserTest = PlatformTest;

TEST_F(BrowserTest, AnAddressWithShellCharactersReachesTheOpenerAsOneUnchangedArgument) {
    std::vector<std::string> received;
    Browser::SetLauncher([&](const std::vector<std::string>& arguments) {
        received = arguments;
        return true;
    });
    EXPECT_TRUE(Browser::OpenUrl(Hostile));
    // With no opener command set, the list is xdg-open followed by the address as a single
    // element.
    EXPECT_EQ(received, (std::vector<std::string>{"xdg-open", Hostile}));
}

TEST_F(BrowserTest, TheStartedOpenerProcessReceivesTheAddressUnchanged) {
    // The link leads to the running test binary, which then serves as the opener.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    fs::path output = dir.Path() / "argv";
    // The child inherits this variable. The current process made its own check at startup, so
    // setting it now does not affect it.
    ScopedEnv env(OpenerOutput, output.c_str());
    Browser::SetOpenerCommand({self, "--new-window"});

    ASSERT_TRUE(Browser::OpenUrl(Hostile));
    // Without the wait, the output file might not exist yet when it is read.
    Browser::WaitForOpeners();

    std::string bytes = (std::ostringstream() << std::ifstream(output, std::ios::binary).rdbuf()).str();
    EXPECT_EQ(SplitOnNul(bytes), (std::vector<std::string>{self, "--new-window", Hostile}));
    EXPECT_FALSE(fs::exists(dir.Path() / "out")) << "nothing of the address was run";
    EXPECT_FALSE(PlatformLog::Contains("did not open"));
}

// A program that cannot be started is known at once, so OpenUrl itself returns false.
TEST_F(BrowserTest, AnOpenerThatCannotStartIsAnErrorNotACrash) {
    Browser::SetOpenerCommand({"quiverfall-no-such-opener"});
    EXPECT_FALSE(Browser::OpenUrl("https://quiverfall.test/privacy"));
    EXPECT_TRUE(PlatformLog::Contains("cannot start quiverfall-no-such-opener"));
}

TEST_F(BrowserTest, AnOpenerThatFailsIsLogged) {
    Browser::SetOpenerCommand({"false"});
    // The command false does start, so OpenUrl succeeds. Its failing exit status is known only
    // after the wait, and is then reported in the log.
    EXPECT_TRUE(Browser::OpenUrl("https://quiverfall.test/privacy"));
    Browser::WaitForOpeners();
    EXPECT_TRUE(PlatformLog::Contains("false did not open https://quiverfall.test/privacy"));
}

struct RefusedCase {
    const char* name;
    std::string address;
};

class RefusedAddress : public BrowserTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAddress, IsNotOpenedAndSaysWhy) {
    bool launched = false;
    // The assignment both records the call and returns true, so a launch by mistake would look
    // successful and fail both checks below.
    Browser::SetLauncher([&](const std::vector<std::string>&) { return launched = true; });
    EXPECT_FALSE(Browser::OpenUrl(GetParam().address));
    EXPECT_FALSE(launched);
    EXPECT_TRUE(PlatformLog::Contains("Browser: not opening"));
}

// The NUL case passes its length, 15 + 1 + 4 = 20, because a plain literal would end at the NUL
// and leave an acceptable address. The last two literals are split because a hex escape takes in
// every hex digit that follows, such as the e of evil or the 31.
INSTANTIATE_TEST_SUITE_P(, RefusedAddress,
                         ::testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"LocalFile", "file:///etc/passwd"},
                                           RefusedCase{"Script", "javascript:alert(1)"},
                                           RefusedCase{"AnOptionForTheOpener", "--help"},
                                           RefusedCase{"NoScheme", "quiverfall.test/privacy"},
                                           RefusedCase{"Newline", "https://x.test/\nhttps://y.test/"},
                                           RefusedCase{"Nul", std::string("https://x.test/\0evil", 20)},
                                           RefusedCase{"Delete", "https://x.test/\x7f"},
                                           // C1 controls, as UTF-8: next line (U+0085) and the
                                           // terminal's control sequence introducer (U+009B).
                                           RefusedCase{"NextLine",
                                                       "https://x.test/\xC2\x85"
                                                       "evil"},
                                           RefusedCase{"ControlSequence",
                                                       "https://x.test/\xC2\x9B"
                                                       "31m"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(BrowserTest, ARefusedAddressIsWrittenToTheLogWithItsControlCharactersSpelledOut) {
    EXPECT_FALSE(
        Browser::OpenUrl("https://x.test/\xC2\x9B"
                         "31m\n\x1b[2J"));
    EXPECT_TRUE(PlatformLog::Contains("Browser: not opening \"https://x.test/\\u009B31m\\u000A\\u001B[2J\""));
    for (const auto& [level, line] : PlatformLog::Lines())
        for (size_t i = 0; i < line.size(); ++i) {
            // Where char is signed, bytes from 0x80 up are negative and would wrongly count as
            // below 0x20.
            const auto c = static_cast<unsigned char>(line[i]);
            EXPECT_FALSE(c < 0x20 || c == 0x7f) << line;
            // In UTF-8, C2 followed by 80 to 9F encodes the C1 controls U+0080 to U+009F.
            EXPECT_FALSE(c == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) < 0xA0) << line;
        }
}

TEST_F(BrowserTest, AnAddressWithOtherNonAsciiLettersIsOpened) {
    bool launched = false;
    Browser::SetLauncher([&](const std::vector<std::string>&) { return launched = true; });
    // U+00A0, written C2 A0, is the first character past the C1 range, so refusing everything that
    // starts with C2 would fail here.
    EXPECT_TRUE(Browser::OpenUrl("https://quiverfall.test/caf\xC3\xA9/\xC2\xA0"));
    EXPECT_TRUE(launched);
}

TEST_F(BrowserTest, SchemesAreMatchedWithoutRegardToCase) {
    std::vector<std::string> received;
    Browser::SetLauncher([&](const std::vector<std::string>& arguments) {
        received = arguments;
        return true;
    });
    EXPECT_TRUE(Browser::OpenUrl("HTTPS://Quiverfall.test/Privacy"));
    // Only the comparison of the scheme ignores case; the address is handed on as it was written.
    EXPECT_EQ(received.back(), "HTTPS://Quiverfall.test/Privacy");
}

}  // namespace
}  // namespace qf::testing
