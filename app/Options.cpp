// Strict parsing of the command line: an unknown flag or a malformed value is an error.
#include "app/Options.h"

#include <charconv>
#include <type_traits>

#include "engine/camera/Screen.h"
#include "engine/core/NumberText.h"

namespace quiverfall::app {

namespace {

// Reads the whole of `text` as one number, with no leftovers allowed: "12" passes, while "12x"
// stops at the x and fails. Integers take no leading space or plus sign, and a value too large for
// T fails instead of wrapping. The callers below add their own range checks, since this one knows
// only the type's limits.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    std::from_chars_result read;
    // The choice has to be made at compile time, so that each T builds only the reader that
    // accepts it. Both readers give the same result type, which lets one check below serve for
    // both.
    if constexpr (std::is_floating_point_v<T>)
        read = qf::ReadFloatingText(text.data(), end, out);
    else
        read = std::from_chars(text.data(), end, out);
    auto [ptr, ec] = read;
    // Both halves are needed: the error code catches text with no number or one out of range, and
    // the pointer catches trailing characters after a good number.
    return ec == std::errc() && ptr == end;
}

// Splits at the first colon, so "2:5" gives stage 2 and index 5, while "1:2:3" leaves "2:3" for
// the second number and fails. Only the form and the sign are checked here, not whether such a
// level exists. A failure may still have written `out.first`.
bool ParseLevel(const std::string& text, std::pair<int, int>& out) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    return ParseNumber(text.substr(0, colon), out.first) && ParseNumber(text.substr(colon + 1), out.second) &&
           out.first >= 0 && out.second >= 0;
}

// "1080x2400": two whole numbers from 1 to kMaxScreenSide.
bool ParseSize(const std::string& text, std::pair<int, int>& out) {
    // Only a lower-case x separates the sides; "1080X2400" is refused.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), out.first) && ParseNumber(text.substr(x + 1), out.second) && out.first >= 1 &&
           out.second >= 1 && out.first <= kMaxScreenSide && out.second <= kMaxScreenSide;
}

// "100,0,0,0": top, bottom, left and right, whole numbers of 0 or more.
bool ParseInsets(const std::string& text, SafeAreaInsets& out) {
    // The order of these pointers is the order of the numbers in the text.
    int* fields[] = {&out.top, &out.bottom, &out.left, &out.right};
    size_t begin = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The last field runs to the end of the text instead of to a comma, so a fifth number
        // makes it "4,5", which does not parse. With too few numbers the search for a comma fails
        // first: "100,0" stops at the second field.
        size_t end = i < 3 ? text.find(',', begin) : text.size();
        if (end == std::string::npos || !ParseNumber(text.substr(begin, end - begin), *fields[i]) || *fields[i] < 0)
            return false;
        // Steps over the comma. For "100,0,0,0" the fields begin at 0, 4, 6 and 8.
        begin = end + 1;
    }
    return true;
}

}  // namespace

std::pair<int, int> ScreenSize(const Options& o) {
    return o.size.value_or(std::make_pair(qf::Screen::kDefaultWidth, qf::Screen::kDefaultHeight));
}

// Returns an empty string when the insets fit, otherwise the message to show. `screen` is width
// then height, so top and bottom are measured against `second`. At least one pixel must remain
// each way: on a 2400-high screen 1200 and 1200 are refused, 1200 and 1199 pass.
std::string CheckSafeArea(const SafeAreaInsets& insets, std::pair<int, int> screen) {
    if (insets.top + insets.bottom >= screen.second || insets.left + insets.right >= screen.first)
        return "the safe area " + std::to_string(insets.top) + "," + std::to_string(insets.bottom) + "," +
               std::to_string(insets.left) + "," + std::to_string(insets.right) + " leaves nothing of the " +
               std::to_string(screen.first) + "x" + std::to_string(screen.second) + " screen";
    return {};
}

// Walks the arguments from left to right and stops at the first error, then checks the options
// against each other once all are known. `args` must not hold the program's name, which would be
// reported as an unknown option. Look at `error` before using `options`: after a failure they are
// only partly filled and may hold the rejected value.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the flag's value and moves the loop's own `i` past it, so it
        // is not read again as a flag. The value is taken whatever it looks like: "--data-dir
        // --bot" names a folder "--bot".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--validate-content")
            o.validateContent = true;
        else if (a == "--low-memory")
            o.lowMemory = true;
        else if (a == "--bot")
            o.bot = true;
        else if (a == "--bot-decline-revive")
            o.bot = o.botDeclineRevive = true;
        else if (a == "--bot-careless")
            o.bot = o.botCareless = true;
        else if (a == "--bot-levels") {
            // This break leaves the whole loop, with the error already set by `value`.
            if (!value(v)) break;
            if (!ParseNumber(v, o.botLevels) || o.botLevels < 1)
                r.error = "--bot-levels expects a whole number of 1 or more, got \"" + v + "\"";
            // Each of the more specific bot flags also turns the bot on, so --bot need not be
            // given with them.
            o.bot = true;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) break;
            if (!ParseNumber(v, s) || s < 0) r.error = "--seconds expects a number of seconds, got \"" + v + "\"";
            o.seconds = s;
        } else if (a == "--frames") {
            // A whole number, unlike --seconds: "2.5" fails here because reading stops at the dot.
            int64_t n = 0;
            if (!value(v)) break;
            if (!ParseNumber(v, n) || n < 0) r.error = "--frames expects a whole number, got \"" + v + "\"";
            o.frames = n;
        } else if (a == "--seed") {
            // Being unsigned, it refuses "-1" in the parser itself, so no sign check follows.
            uint64_t n = 0;
            if (!value(v)) break;
            if (!ParseNumber(v, n)) r.error = "--seed expects a whole number, got \"" + v + "\"";
            o.seed = n;
        } else if (a == "--level") {
            std::pair<int, int> level;
            if (!value(v)) break;
            if (!ParseLevel(v, level)) r.error = "--level expects STAGE:INDEX, got \"" + v + "\"";
            o.level = level;
        } else if (a == "--at") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.screenshotAt) || o.screenshotAt < 0)
                r.error = "--at expects a number of seconds, got \"" + v + "\"";
        } else if (a == "--data-dir") {
            // Text values go straight into their option; nothing here checks that the file, folder
            // or scene exists.
            if (!value(o.dataDir)) break;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) break;
        } else if (a == "--remote-config") {
            if (!value(o.remoteConfig)) break;
        } else if (a == "--scene") {
            if (!value(o.scene)) break;
        } else if (a == "--ad-settings") {
            if (!value(o.adSettings)) break;
        } else if (a == "--device-settings") {
            if (!value(o.deviceSettings)) break;
        } else if (a == "--consent-settings") {
            if (!value(o.consentSettings)) break;
        } else if (a == "--size") {
            std::pair<int, int> size;
            if (!value(v)) break;
            if (!ParseSize(v, size))
                r.error = "--size expects WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxScreenSide) +
                          "), got \"" + v + "\"";
            o.size = size;
        } else if (a == "--safe-area") {
            // Only the form is checked here. The fit waits until after the loop, because --size
            // may come later on the line.
            SafeAreaInsets insets;
            if (!value(v)) break;
            if (!ParseInsets(v, insets))
                r.error = "--safe-area expects TOP,BOTTOM,LEFT,RIGHT in whole pixels, got \"" + v + "\"";
            o.safeArea = insets;
        } else if (a == "--script") {
            if (!value(o.script)) break;
        } else if (a == "--record") {
            if (!value(o.record)) break;
        } else if (a == "--replay") {
            if (!value(o.replay)) break;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else {
            r.error = "unknown option \"" + a + "\" (see --help)";
        }
        // Stopping here keeps the first error from being overwritten by a later one.
        if (!r.error.empty()) break;
    }
    // Runs after the loop so that the order of the flags does not matter. Testing `o.bot` covers
    // every bot flag, so "--replay FILE --bot-levels 3" is refused too.
    if (r.error.empty() && !o.replay.empty() &&
        (o.bot || !o.script.empty() || !o.record.empty() || o.level || !o.scene.empty() || o.seed ||
         !o.screenshot.empty()))
        r.error =
            "--replay plays the recorded run as it started, with its own inputs: it takes no --bot, --script, "
            "--record, --level, --scene, --seed or --screenshot";
    // Measured against the requested size or the default one: 500,460,0,0 uses up all 960 rows of
    // the default screen, but fits with --size 540x1200.
    if (r.error.empty() && o.safeArea) r.error = CheckSafeArea(*o.safeArea, ScreenSize(o));
    return r;
}

// Written by hand, not built from the parser: a new option or a changed default screen size must
// be entered here as well. Spaces and line breaks are printed as they stand, and a closing
// parenthesis directly followed by a double quote would end the text early.
std::string HelpText() {
    return R"(Quiverfall: a 3D archer action game.

Usage: quiverfall [options]

  (no options)            open the game window at the first scene
  --headless              run without window or sound device (virtual clock, 60 frames a second)
  --seconds S             stop after S seconds and print a summary line
  --frames N              stop after N frames and print a summary line
  --level STAGE:INDEX     start at this stage and level index
  --scene NAME            start in this scene (Splash, DuskmarchMainMenu, DuskmarchGameplay, RenderDemo)
  --seed N                fix all randomness
  --data-dir DIR          where prefs.db, analytics.db and the SDK stand-ins keep their state
  --assets DIR            read content from another assets folder
  --remote-config FILE    remote configuration to serve instead of assets/config's
  --validate-content      check every asset, print each problem and exit (non-zero on problems)
  --script FILE           play an input script from the first frame, headless or in the window;
                          a file that cannot be read or any bad line is reported as FILE:LINE: what
                          and the run does not start (non-zero exit)
  --screenshot FILE       render off-screen to a PNG and exit (with --at S: after S seconds)
  --at S                  game time of the screenshot
  --size WxH              window or screenshot size in pixels (default 540x960)
  --safe-area T,B,L,R     screen edges the status bar, camera hole or corners cover, in pixels
  --ad-settings FILE      how the ad SDK stand-in behaves instead of assets/config/ad_sdk.json
  --device-settings FILE  device readings to stand in for a given phone (or for being offline)
  --consent-settings FILE how the consent SDK stand-in behaves (headless: its scripted answers)
                          instead of assets/config/consent_sdk.json
  --low-memory            raise the device's low-memory notification once at start
  --record FILE           write the run as it plays (its settings, starting stores, and every
                          frame's length and inputs), flushed frame by frame; in the window,
                          headless or with --bot. A seed is chosen and written when none is given
  --replay FILE           play a recorded run headless, its frame lengths in place of the
                          1/60 s clock, into a fresh data folder (--data-dir names an empty one;
                          without it a new temporary folder). Refused when the file's format or
                          the assets differ; non-zero exit when a line could not be applied
  --bot                   the bot plays, through the stick and taps only, and prints a line for
                          every level that ends: stage, level, won or lost, game time, health
                          left, coins, revives (headless or in the window)
  --bot-decline-revive    the bot plays and declines every revive offer
  --bot-careless          the bot plays as a careless player: it stands to shoot but never steps
                          out of danger, so the hero dies, revive offers open and losses rewind
  --bot-levels N          the bot plays and the run stops once N levels have ended (headless
                          without --seconds or --frames: at most 15 minutes of game a level)
  --help                  this text
)";
}

}  // namespace quiverfall::app
