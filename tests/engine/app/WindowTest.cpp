// The window: a clear message when no display can be had, and a real window under Xvfb that
// takes mouse presses and keys, shows the debug panel and quits cleanly.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/app/RenderApp.h"
#include "engine/camera/Screen.h"
#include "engine/platform/AppEvents.h"
#include "engine/render/demo/DemoScene.h"
#include "engine/ui/Ui.h"
#include "tests/support/EngineTest.h"

extern char** environ;

namespace qf::testing {
namespace {

// Sets or clears an environment variable for the scope, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

// A private X server for the test, started and stopped by its process id.
class Xvfb {
public:
    Xvfb() {
        for (int n = 91; n < 120 && pid <= 0; ++n) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            display = ":" + std::to_string(n);
            const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp", nullptr};
            if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
                pid = -1;
                return;
            }
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!std::filesystem::exists(socket)) Stop();
        }
    }
    ~Xvfb() { Stop(); }
    bool Running() const { return pid > 0; }
    const std::string& Display() const { return display; }

private:
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    pid_t pid = -1;
    std::string display;
};

// Plays the part of the person at the window: pushes SDL events on chosen frames.
class ScriptedUser final : public Component {
    QF_COMPONENT(ScriptedUser)
public:
    Handle<RectTransform> target;  // pressed at its centre, wherever the window's layout put it
    int frame = 0;
    void Update() override {
        ++frame;
        int h = Screen::Height();
        Vector2 pressAt = target ? target->ScreenRect().Center() : Vector2(0);
        if (frame == 3) Mouse(SDL_MOUSEBUTTONDOWN, pressAt.x, float(h) - pressAt.y);
        if (frame == 5) Mouse(SDL_MOUSEBUTTONUP, pressAt.x, float(h) - pressAt.y);
        // The debug panel opens after the press: it would take presses made over it.
        if (frame == 8) Key(SDL_SCANCODE_F1, true);
        if (frame == 9) Key(SDL_SCANCODE_F1, false);
        if (frame == 12) Key(SDL_SCANCODE_D, true);
        if (frame == 20) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

private:
    static void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    static void Mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(x);
        e.button.y = int(y);
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
};

class WindowTest : public EngineTest {
protected:
    WindowTest() {
        Screen::Reset();
        AppEvents::ResetToDefaults();
    }
    ~WindowTest() override {
        Screen::Reset();
        AppEvents::ResetToDefaults();
    }
};

TEST_F(WindowTest, WithoutADisplayTheWindowExplainsWhatItFound) {
    if (std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "SDL_VIDEODRIVER picks the driver here";
    ScopedEnv noX("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr);
    std::string error;
    auto window = Window::Create(WindowOptions{}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;

    WindowRunOptions options;
    options.frames = 5;
    RunResult run = RunWindow(*engine, options);
    EXPECT_FALSE(run.ok);
    EXPECT_FALSE(run.error.empty());
    EXPECT_EQ(engine->GetTime().frameCount, 0u);
}

TEST_F(WindowTest, WindowOpensTakesInputAndQuitsCleanlyUnderXvfb) {
    std::optional<Xvfb> server;
    std::optional<ScopedEnv> display;
    if (!std::getenv("DISPLAY")) {
        server.emplace();
        if (!server->Running()) GTEST_SKIP() << "no display and no Xvfb to start";
        display.emplace("DISPLAY", server->Display().c_str());
    }
    demo::RegisterDemoScene(*engine, "Demo");
    engine->Scenes().LoadScene("Demo");
    engine->StepFrames(2);  // the scene is built and laid out

    Button* shoot = engine->Find("ShootButton")->GetComponent<Button>();
    int clicks = 0;
    shoot->onClick.AddListener([&] { ++clicks; });
    auto* user = engine->CreateGameObject("User")->AddComponent<ScriptedUser>();

    WindowRunOptions options;
    options.frames = 200;  // the scripted quit comes long before
    options.window.highDpi = false;
    options.window.resizable = true;
    bool quitHeard = false;
    AppEvents::OnQuit().AddListener([&] { quitHeard = true; });
    user->target = shoot->gameObject->GetComponent<RectTransform>();
    RunResult run = RunWindow(*engine, options);
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_LT(run.frames, 30u);
    EXPECT_TRUE(quitHeard);
    EXPECT_NE(run.context.find("OpenGL"), std::string::npos) << run.context;
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::Get().GetKey(Key::D));
}

}  // namespace
}  // namespace qf::testing
