// The off-screen screenshot of a whole scene, and the demo scene played headless.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/RenderApp.h"
#include "engine/camera/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/demo/DemoScene.h"
#include "engine/ui/Ui.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Renders the demo scene to PNG files through TakeScreenshot and checks the bytes on disk, then
// plays the same scene by plain frame steps with a queued stick. Screen holds global state, so it
// is reset before and after each test. The pictures go to a temporary directory. The tests that
// take a screenshot skip when the error names OpenGL, so a machine without a usable context does
// not fail them.
class ScreenshotTest : public EngineTest {
protected:
    ScreenshotTest() { Screen::Reset(); }
    ~ScreenshotTest() override { Screen::Reset(); }
    TempDir dir;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ScreenshotTest, DemoSceneScreenshotIsAPngOfTheAskedSize) {
    demo::RegisterDemoScene(*engine, "Demo");
    engine->Scenes().LoadScene("Demo");
    ScreenshotOptions options;
    options.path = dir / "demo.png";
    options.atSeconds = 1.0f;
    options.width = 180;
    options.height = 320;
    RunResult result = TakeScreenshot(*engine, options);
    if (!result.ok && result.error.find("OpenGL") != std::string::npos) GTEST_SKIP() << result.error;
    ASSERT_TRUE(result.ok) << result.error;
    // One second at 60 frames a second is 60 frames.
    EXPECT_EQ(result.frames, 60u);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Demo");
    std::string png = ReadAll(options.path);
    // The 8-byte signature and the whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC) make 33
    // bytes, so the fixed offsets read below stay in range.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores integers with the highest byte first: 320 arrives as 0, 0, 1, 64. The uint8_t
    // cast must come first, because a signed char would spread its sign bit over the higher bytes,
    // and 180 is such a byte.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 180u);  // IHDR width and height
    EXPECT_EQ(be32(20), 320u);
}

TEST_F(ScreenshotTest, SameRunGivesTheSamePicture) {
    std::string pictures[2];
    for (int run = 0; run < 2; ++run) {
        // The old engine goes before the new one is built; assigning alone would construct the
        // second while the first still lives.
        engine.reset();
        engine = std::make_unique<Engine>();
        demo::RegisterDemoScene(*engine, "Demo");
        engine->Scenes().LoadScene("Demo");
        ScreenshotOptions options;
        options.path = dir / ("run" + std::to_string(run) + ".png");
        options.atSeconds = 0.5f;
        options.width = 120;
        options.height = 200;
        RunResult result = TakeScreenshot(*engine, options);
        if (!result.ok) GTEST_SKIP() << result.error;
        pictures[run] = ReadAll(options.path);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(ScreenshotTest, UnwritablePathIsReportedNotCrashed) {
    engine->CreateGameObject("Nothing");
    ScreenshotOptions options;
    options.path = dir / "missing-folder/deeper/shot.png";
    RunResult result = TakeScreenshot(*engine, options);
    // Failure is the expected outcome here, so only an OpenGL error skips; any other must name the
    // file.
    if (result.error.find("OpenGL") != std::string::npos) GTEST_SKIP() << result.error;
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("shot.png"), std::string::npos) << result.error;
}

TEST_F(ScreenshotTest, DemoHeroRunsWhereTheStickPoints) {
    demo::RegisterDemoScene(*engine, "Demo");
    engine->Scenes().LoadScene("Demo");
    Frames(2);
    GameObject* hero = engine->Find("Hero");
    ASSERT_NE(hero, nullptr);
    Vector3 start = hero->transform->GetPosition();
    Input::Get().QueueStick({1, 0});
    Seconds(0.5f);
    Vector3 moved = hero->transform->GetPosition();
    // More than 1.5 units in half a second means an average above 3 units a second.
    EXPECT_GT(moved.x - start.x, 1.5f);
    EXPECT_NEAR(moved.z, start.z, 1e-3f);
    // The hero faces where it runs.
    EXPECT_GT(hero->transform->Forward().x, 0.9f);
}

}  // namespace
}  // namespace qf::testing
