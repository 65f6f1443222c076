// Keys, pointer and stick from the window's hooks and from input scripts, and scripted taps
// on named controls.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "tests/engine/ui/UiFixture.h"

namespace qf::testing {
namespace {

class InputTest : public UiTest {};

TEST_F(InputTest, AKeyIsDownInItsFirstFrameAndHeldUntilReleased) {
    // A queued key takes effect in the next frame, so each change here is followed by a frame
    // before the state is read.
    input->QueueKey(Key::Escape, true);
    Frames(1);
    EXPECT_TRUE(input->GetKeyDown(Key::Escape));
    EXPECT_TRUE(input->GetKey(Key::Escape));
    // Nothing new is queued: the key stays held by itself until its release arrives, and only the
    // first frame counts as the press.
    Frames(1);
    EXPECT_FALSE(input->GetKeyDown(Key::Escape));
    EXPECT_TRUE(input->GetKey(Key::Escape));
    input->QueueKey(Key::Escape, false);
    Frames(1);
    EXPECT_TRUE(input->GetKeyUp(Key::Escape));
    EXPECT_FALSE(input->GetKey(Key::Escape));
}

TEST_F(InputTest, KeyNamesReadBackBothWays) {
    const std::pair<const char*, Key> cases[] = {
        {"A", Key::A}, {"space", Key::Space}, {"Escape", Key::Escape}, {"7", Key::Num7}, {"F3", Key::F3}};
    for (auto [name, key] : cases) {
        EXPECT_EQ(KeyFromName(name), key) << name;
        // Reads the name that KeyName gives back into a key instead of comparing it with the
        // table, because the table's spelling, such as "space", need not be the one KeyName uses.
        EXPECT_EQ(KeyFromName(KeyName(key)), key);
    }
    EXPECT_FALSE(KeyFromName("Jump").has_value());
}

TEST_F(InputTest, WindowPointerCoordinatesAreFlippedToTheBottomLeft) {
    // The window counts y from the top and the last argument is the screen height, so y becomes
    // 1920 - 300 = 1620 while x stays as it is.
    input->QueuePointerTopLeft(PointerPhase::Down, 0, {100, 300}, 1920);
    Frames(1);
    EXPECT_TRUE(input->GetPointerDown());
    EXPECT_EQ(input->PointerPosition(), Vector2(100, 1620));
}

TEST_F(InputTest, ArrowKeysSteerTheStick) {
    // Two keys at once would push the stick to (1, 1), outside the unit disc. Scaled to length 1,
    // each part is 1 / sqrt(2) = 0.7071, so going diagonally is no faster.
    input->QueueKey(Key::Up, true);
    input->QueueKey(Key::Right, true);
    Frames(1);
    EXPECT_NEAR(input->JoystickValue().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(input->JoystickValue().y, 0.7071f, 1e-3f);
    input->QueueKey(Key::Up, false);
    input->QueueKey(Key::Right, false);
    Frames(1);
    EXPECT_EQ(input->JoystickValue(), Vector2(0));
}

TEST_F(InputTest, BadScriptLinesAreNamedAndSkippedWhileGoodOnesStay) {
    const char* text =
        "# a comment\n"
        "0.0 hold W\n"
        "0.5 jump\n"
        "0.6 press Banana\n"
        "0.7 stick 1\n"
        "1.0 tap \"Play Button\"\n"
        "0.4 release W\n"
        "1.5 pointer down 10 20 # trailing comment\n";
    InputScriptResult result = ParseInputScript(text, "run.txt");
    ASSERT_EQ(result.errors.size(), 4u);
    EXPECT_EQ(result.errors[0], "run.txt:3: unknown action 'jump'");
    EXPECT_EQ(result.errors[1], "run.txt:4: unknown key 'Banana'");
    EXPECT_EQ(result.errors[2], "run.txt:5: 'stick' takes two numbers, x and y");
    // The line before it is the tap at 1.0. The refused 0.4 does not upset the order of what
    // follows, and the step at 1.5 is kept.
    EXPECT_EQ(result.errors[3], "run.txt:7: time 0.4 is earlier than the line before");
    ASSERT_EQ(result.script.steps.size(), 3u);
    // Quotes let a control's name contain a space.
    EXPECT_EQ(result.script.steps[1].control, "Play Button");
    EXPECT_EQ(result.script.steps[2].value, Vector2(10, 20));
}

TEST_F(InputTest, AMissingScriptFileOrAFolderIsReportedAndNothingPlays) {
    TempDir folder;
    // A folder is tried as well because on Linux opening one for reading can succeed and only the
    // reading fails, so a check on opening alone would miss it.
    for (const std::string& path : {std::string("/nonexistent/run.txt"), folder.Path().string()}) {
        SCOPED_TRACE(path);
        std::vector<std::string> errors = input->PlayScriptFile(path);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], path + ": cannot read the input script");
        EXPECT_TRUE(PlatformLog::Contains("cannot read the input script"));
        Frames(2);
        EXPECT_FALSE(input->IsScriptPlaying());
    }
}

TEST_F(InputTest, ScriptedKeysHappenAtTheirTimes) {
    input->PlayScript(ParseInputScript("0.5 press Space\n1.0 hold W\n2.0 release W\n").script);
    // A frame is 1/60 s here, so the step at 0.5 s belongs to the 30th frame and must not show in
    // the 29th.
    Frames(29);
    EXPECT_FALSE(input->GetKey(Key::Space));
    Frames(1);  // 0.5 s
    EXPECT_TRUE(input->GetKeyDown(Key::Space));
    Frames(1);
    EXPECT_FALSE(input->GetKey(Key::Space));  // a press lasts one frame
    // 30 + 1 + 29 frames make 60, which is 1.0 s. Both counts have to change together if a frame
    // is added above.
    Frames(29);                               // 1.0 s
    EXPECT_TRUE(input->GetKeyDown(Key::W));
    Frames(60);  // 2.0 s
    EXPECT_TRUE(input->GetKeyUp(Key::W));
    // The release at 2.0 s is the last step, and the script counts as finished in the same frame
    // that plays it.
    EXPECT_TRUE(input->ScriptFinished());
}

TEST_F(InputTest, ScriptedStickDrivesTheOnScreenJoystick) {
    auto* joystick = Element("JoyStick", {600, 600})->gameObject->AddComponent<Joystick>();
    std::vector<Vector2> seen;
    joystick->onValueChanged.AddListener([&](Vector2 v) { seen.push_back(v); });
    input->PlayScript(ParseInputScript("0 stick 0 2\n0.5 stick 0 0\n").script);
    Frames(1);
    EXPECT_EQ(joystick->Value(), Vector2(0, 1));  // clamped to the unit disc
    EXPECT_EQ(input->JoystickValue(), Vector2(0, 1));
    // The first stick value holds through these frames until the step at 0.5 s. Listeners hear
    // only of changes, so the list has two entries and not one for each frame.
    Frames(30);
    EXPECT_EQ(seen, (std::vector<Vector2>{{0, 1}, {0, 0}}));
}

TEST_F(InputTest, AScriptStickOrTimeThatIsNotAFiniteNumberIsABadLine) {
    // 1e39 looks like an ordinary number but is beyond the largest float, about 3.4e38, so it is
    // refused like inf. 1e30 fits and is a good line.
    const char* text =
        "0 stick inf 0\n"
        "0 stick 0 -inf\n"
        "0 stick nan 1\n"
        "0 stick 1e39 0\n"
        "inf press W\n"
        "0 pointer down infinity 3\n"
        "0 stick 1e30 0\n";
    InputScriptResult result = ParseInputScript(text, "run.txt");
    ASSERT_EQ(result.errors.size(), 6u) << ::testing::PrintToString(result.errors);
    EXPECT_EQ(result.errors[0], "run.txt:1: 'stick' takes two numbers, x and y");
    // The time is held to the same rule as the stick's numbers, and its error quotes the word that
    // was found.
    EXPECT_EQ(result.errors[4], "run.txt:5: expected a time in seconds, not 'inf'");
    ASSERT_EQ(result.script.steps.size(), 1u) << "a huge finite value is a good line";
    input->PlayScript(std::move(result.script));
    Frames(1);
    EXPECT_EQ(input->JoystickValue(), Vector2(1, 0)) << "clamped, direction kept";
}

// However large or broken a value the stick is given, it reads finite and inside the unit
// disc, pointing the way it was pushed.
TEST_F(InputTest, StickValuesAreClampedIntoTheUnitDiscOrRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float diagonal = 0.70710678f;
    // An infinite axis outweighs a finite one, so (0.3, -inf) points straight down, and two
    // infinite axes count as equal and give the diagonal. 1e30 is finite, but its square overflows
    // a float, so dividing by a plainly computed length would give 0 and lose the direction. (0.3,
    // 0.4) has length 0.5 and stays untouched.
    struct Case {
        Vector2 given;
        Vector2 expected;
    } cases[] = {{{inf, 0}, {1, 0}},
                 {{-inf, 0}, {-1, 0}},
                 {{0.3f, -inf}, {0, -1}},
                 {{inf, inf}, {diagonal, diagonal}},
                 {{1e30f, 0}, {1, 0}},
                 {{1e30f, -1e30f}, {diagonal, -diagonal}},
                 {{-3.4e38f, 3.4e38f}, {-diagonal, diagonal}},
                 {{0, 2}, {0, 1}},
                 {{0.3f, 0.4f}, {0.3f, 0.4f}}};
    auto* joystick = Element("JoyStick", {600, 600})->gameObject->AddComponent<Joystick>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.given.x, c.given.y}));
        input->QueueStick(c.given);
        Frames(1);
        EXPECT_NEAR(input->JoystickValue().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(input->JoystickValue().y, c.expected.y, 1e-5f);
        // Moves the stick away to (0.1, 0.1), so that SetValue below has to bring about the
        // expected value itself and cannot find it left over from the queue.
        input->QueueStick(Vector2(0.1f));
        Frames(1);
        joystick->SetValue(c.given);
        EXPECT_NEAR(joystick->Value().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(joystick->Value().y, c.expected.y, 1e-5f);
        EXPECT_LE(glm::length(input->JoystickValue()), 1.0f + 1e-6f);
    }

    joystick->SetValue({0.5f, 0});
    // Refused three times over but logged once, so code that sets a bad value in each frame does
    // not flood the log.
    for (int i = 0; i < 3; ++i) joystick->SetValue({nan, 0});
    EXPECT_EQ(joystick->Value(), Vector2(0.5f, 0)) << "a value that is not a number is refused";
    EXPECT_EQ(PlatformLog::Count("JoyStick"), 1u) << "in one line";
    // The good value is queued first and has to survive the two refused ones after it. The second
    // of these is bad in both parts, the first in y only, and that is enough to refuse it whole.
    input->QueueStick({0.2f, 0});
    input->QueueStick({0, nan});
    input->QueueStick({nan, nan});
    Frames(1);
    EXPECT_EQ(input->JoystickValue(), Vector2(0.2f, 0));
    EXPECT_EQ(PlatformLog::Count("stick value"), 2u) << "one line for the queue, one for the stick";
}

TEST_F(InputTest, ScriptedTapClicksTheNamedControlLikeAFinger) {
    Button* play = MakeButton("Play", {300, 120}, {0, -400});
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    input->PlayScript(ParseInputScript("0.1 tap \"Play\"\n0.2 tap Missing\n").script);
    // Five frames of 1/60 s stop just short of the tap at 0.1 s; the sixth one plays it.
    Frames(5);
    EXPECT_EQ(clicks, 0);
    Frames(1);  // 0.1 s
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(input->WasControlPressed("Play"));
    // Twelve frames in all reach 0.2 s. A tap on a name that no active control has is logged and
    // does nothing else.
    Frames(6);
    EXPECT_TRUE(PlatformLog::Contains("tap \"Missing\": no active control of that name"));
}

TEST_F(InputTest, ATapOnACoveredControlReachesTheCoverInstead) {
    Button* play = MakeButton("Play", {300, 120});
    // Made after the button and as large as the whole screen, so it lies over the button and takes
    // the touch.
    RectTransform* cover = Element("LoadingCover", {1080, 1920});
    cover->gameObject->AddComponent<Image>();
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    // The result tells whether the named control got the tap, so a script cannot press what a
    // player could not reach.
    EXPECT_FALSE(ui->Tap("Play"));
    EXPECT_EQ(clicks, 0);
}

// What a recording keeps of a frame: the inputs as they took effect, in order, without what the
// input derives itself (the stick steered by held keys).
TEST_F(InputTest, TheFrameListsWhatTookEffectInOrderWithoutTheKeySteeredStick) {
    Button* play = MakeButton("Play", {300, 120}, {0, -400});
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    // Only asks and does not press: the one click counted at the end comes from the queued tap.
    EXPECT_TRUE(ui->CanTap("Play"));
    EXPECT_FALSE(ui->CanTap("Missing"));
    input->QueueKey(Key::W, true);
    input->QueueStick({0.5f, 0});
    input->QueueTap("Play");
    input->QueuePointer(PointerPhase::Down, 1, {10, 20});
    input->QueuePauseRequest();
    Frames(1);
    using K = AppliedInput::Kind;
    const std::vector<AppliedInput>& applied = input->AppliedThisFrame();
    // Five inputs are queued and five are listed. A sixth would be the stick value that the held W
    // brings about.
    ASSERT_EQ(applied.size(), 5u);
    EXPECT_EQ(applied[0].kind, K::Key);
    EXPECT_EQ(applied[0].key, Key::W);
    EXPECT_TRUE(applied[0].down);
    EXPECT_EQ(applied[1].kind, K::Stick);
    EXPECT_EQ(applied[1].stick, Vector2(0.5f, 0));
    EXPECT_EQ(applied[2].kind, K::Tap);
    EXPECT_EQ(applied[2].control, "Play");
    EXPECT_EQ(applied[3].kind, K::Pointer);
    EXPECT_EQ(applied[3].pointer.pointerId, 1);
    EXPECT_EQ(applied[4].kind, K::Pause);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input->JoystickValue(), Vector2(0, 1)) << "the held key steers after the queued stick";
    // W is still held in this frame and goes on steering, but the list holds changes only, so it
    // is empty.
    Frames(1);
    EXPECT_TRUE(input->AppliedThisFrame().empty());
}

// A scripted press lets go by itself a frame later; the release is listed in that frame.
TEST_F(InputTest, AScriptedPressListsItsReleaseInTheNextFrame) {
    input->PlayScript(ParseInputScript("0 press Space\n").script);
    Frames(1);
    // Ends the test here if the list is empty, because the next line reads its first entry.
    ASSERT_EQ(input->AppliedThisFrame().size(), 1u);
    EXPECT_TRUE(input->AppliedThisFrame()[0].down);
    Frames(1);
    ASSERT_EQ(input->AppliedThisFrame().size(), 1u);
    EXPECT_FALSE(input->AppliedThisFrame()[0].down);
}

TEST_F(InputTest, ScriptFilesPlayFromDisk) {
    TempDir dir;
    // The stream is a temporary and closes at the end of this statement, so the whole text is on
    // disk before the script is read.
    std::ofstream(dir / "run.txt") << "0 hold D\n";
    EXPECT_TRUE(input->PlayScriptFile(dir / "run.txt").empty());
    Frames(1);
    EXPECT_TRUE(input->GetKey(Key::D));
    // A key held by a script steers the stick just as one from the keyboard does, here fully to
    // the right.
    EXPECT_EQ(input->JoystickValue(), Vector2(1, 0));
}

}  // namespace
}  // namespace qf::testing
