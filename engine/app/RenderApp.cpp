// The window's main loop (input to the engine, frame pacing, the debug panel) and the
// off-screen screenshot.
#include "engine/app/RenderApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/DebugPanel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace qf {

namespace {
using Clock = std::chrono::steady_clock;

// Window events in the engine's terms.
class InputBridge final : public WindowListener {
public:
    InputBridge(RenderSystem& r, const WindowRunOptions& o, DebugPanel* p) : render(r), options(o), panel(p) {}

    void OnKey(std::string_view name, bool down) override {
        if (down && name == "F1" && panel) panel->Toggle();
        if (down && name == "F9") AppEvents::RaiseLowMemory("debug key F9");
        Input& input = Input::Get();
        if (auto key = KeyFromName(name)) input.QueueKey(*key, down);
        if (name == "Escape") input.QueueKey(Key::Back, down);  // the phone's back button
        if (down && (name == "Escape" || name == "Back")) TapPause();
    }
    void OnPointer(PointerAction action, int id, float x, float y) override {
        PointerPhase phase = action == PointerAction::Down ? PointerPhase::Down
                             : action == PointerAction::Up ? PointerPhase::Up
                                                           : PointerPhase::Move;
        Input::Get().QueuePointerTopLeft(phase, id, {x, y}, float(Screen::Height()));
    }
    void OnStick(float x, float y) override { Input::Get().QueueStick({x, y}); }
    void OnGamepadButton(std::string_view name, bool down) override {
        if (down && name == "Start") {
            Input::Get().QueuePauseRequest();
            TapPause();
        }
    }
    void OnResize(int w, int h) override { render.SetWindowSize(w, h); }
    // Pause, focus and quit go through the platform's app events, which tell the engine.
    void OnFocus(bool focused) override { AppEvents::NotifyFocus(focused); }
    void OnPause(bool p) override {
        paused = p;
        AppEvents::NotifyPause(p);
    }
    void OnQuitRequested() override { quit = true; }

    bool paused = false;
    bool quit = false;

private:
    // Tapped in the next frame, like the window's other input, so a recording of the run has it.
    void TapPause() {
        UiSystem& ui = UiSystem::Get();
        for (const std::string& name : options.pauseControls)
            if (Selectable* control = ui.FindControl(name); control && control->IsInteractable()) {
                Input::Get().QueueTap(name);
                return;
            }
    }
    RenderSystem& render;
    const WindowRunOptions& options;
    DebugPanel* panel;
};

// A box collider as its own turned box: the twelve edges of its corners in world space.
void DrawBox(const BoxCollider& box, Color color) {
    Matrix4 m = box.transform->LocalToWorld();
    Vector3 half = box.GetSize() * 0.5f;
    auto corner = [&](int i) {
        Vector3 local =
            box.GetCenter() + Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        return Vector3(m * Vector4(local, 1));
    };
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) DebugDraw::Line(corner(i), corner(i | bit), color);
}

void DrawColliders() {
    if (!Engine::Exists()) return;
    for (const Collider* c : Engine::Current().FindObjectsOfType<Collider>()) {
        if (!c->IsInWorld()) continue;
        Color color = c->IsTrigger() ? Color{1, 0.55f, 0.1f, 1} : Color{0.2f, 1, 0.3f, 1};
        if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
            DrawBox(*box, color);
        } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
            Vector3 s = glm::abs(sphere->transform->GetLossyScale());
            DebugDraw::Sphere(sphere->transform->TransformPoint(sphere->GetCenter()),
                              sphere->GetRadius() * std::max({s.x, s.y, s.z}), color);
        } else {
            DebugDraw::Box(c->GetBounds(), color);
        }
    }
}

// The baked navigation mesh as the outlines of its triangles, lifted a little so the floor
// does not hide them. The vertex list is kept between frames so drawing allocates nothing.
void DrawNavigationMesh() {
    if (!Engine::Exists()) return;
    const NavigationWorld* navigation = Engine::Current().GetService<NavigationWorld>();
    if (!navigation) return;  // a scene without navigation: nothing to show, and nothing made for it
    static std::vector<Vector3> triangles;
    navigation->DebugTriangles(triangles);
    const Color color{0.8f, 0.35f, 1, 1};
    const Vector3 lift(0, 0.03f, 0);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vector3 a = triangles[i] + lift, b = triangles[i + 1] + lift, c = triangles[i + 2] + lift;
        DebugDraw::Line(a, b, color);
        DebugDraw::Line(b, c, color);
        DebugDraw::Line(c, a, color);
    }
}

// Where each path agent stands (its radius), and where it is heading.
void DrawAgents() {
    if (!Engine::Exists()) return;
    for (const NavMeshAgent* a : Engine::Current().FindObjectsOfType<NavMeshAgent>()) {
        Vector3 p = a->transform->GetPosition();
        Color color = a->IsOnNavMesh() ? Color{0.3f, 0.7f, 1, 1} : Color{1, 0.2f, 0.2f, 1};
        const int segments = 16;
        for (int s = 0; s < segments; ++s) {
            float a0 = 6.2831853f * float(s) / segments, a1 = 6.2831853f * float(s + 1) / segments;
            DebugDraw::Line(p + Vector3(std::cos(a0), 0.05f, std::sin(a0)) * a->GetRadius(),
                            p + Vector3(std::cos(a1), 0.05f, std::sin(a1)) * a->GetRadius(), color);
        }
        if (a->HasPath()) DebugDraw::Line(p + Vector3(0, 0.1f, 0), a->GetDestination() + Vector3(0, 0.1f, 0), color);
    }
}

}  // namespace

void AddDebugOverlays() {
    DebugDraw::AddOverlay("Physics colliders", DrawColliders);
    DebugDraw::AddOverlay("Navigation mesh", DrawNavigationMesh);
    DebugDraw::AddOverlay("Navigation agents", DrawAgents);
    DebugDraw::AddOverlay("Renderer bounds", [] {
        for (const MeshRenderer* r : MeshRenderer::All()) DebugDraw::Box(r->GetBounds(), {1, 0.85f, 0.2f, 1});
    });
}

namespace {

// How long a frame should last at least: the target frame rate, or with none, the display's
// rate as a cap in case vertical sync does not block (a virtual display, a driver ignoring it).
Clock::duration FrameBudget(int refreshRate) {
    int target = QualitySettings::TargetFrameRate();
    int vsync = QualitySettings::VSyncCount();
    refreshRate = std::max(refreshRate, 1);
    double seconds = 0;
    if (vsync > 1) {
        // SDL waits for one vertical sync at most; a count of 2 or more is paced by the clock.
        int paced = refreshRate / vsync;
        seconds = 1.0 / (target > 0 ? std::min(target, paced) : paced);
    } else if (target > 0 && !(vsync == 1 && target >= refreshRate)) {
        seconds = 1.0 / target;
    } else if (vsync == 1) {
        seconds = 0.95 / refreshRate;  // slightly under, so a blocking swap is never delayed
    }
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void Shutdown(Engine& engine, RenderSystem* render) {
    if (!render) return;
    render->ReleaseContext();
    engine.RemoveSystem(render);
}

// One run in the window: what every frame needs, so the desktop's loop and the browser's frame
// callback run the same Frame(). It keeps its own copy of the options, since in the browser it
// outlives the call that made it.
class WindowRun {
public:
    WindowRun(Engine& e, const WindowRunOptions& o) : engine(e), options(o) {}

    // The window, its renderer and debug panel; false with `result.error` when there is none.
    bool Open() {
        window = Window::Create(options.window, result.error);
        if (!window) return false;
        render = RenderSystem::Install(engine, result.error);
        if (!render) return false;
        result.context = render->ContextDescription();
        render->SetWindowSize(window->DrawableWidth(), window->DrawableHeight());
        Screen::SetDpi(window->Dpi());
        if (options.debugPanel) {
            panel = std::make_unique<DebugPanel>();
            std::string panelError;
            if (!panel->Init(*window, panelError)) {
                PlatformLog::Warning(panelError);
                panel.reset();
            }
        }
        if (panel) window->SetRawEventHook([this](const void* e) { return panel->HandleEvent(e); });
        AddDebugOverlays();
        bridge = std::make_unique<InputBridge>(*render, options, panel.get());
        window->SetVsyncCount(QualitySettings::VSyncCount());
        qualityRevision = QualitySettings::Revision();
        refresh = window->RefreshRate();
        start = frameStart = Clock::now();
        result.ok = true;
        return true;
    }

    // Events, one engine frame and the swap; false once the run is over (the window closed, the
    // engine asked to quit, a limit reached).
    bool Frame() {
        if (engine.QuitRequested()) return false;
        if (!window->PollEvents(*bridge) || bridge->quit) {
            AppEvents::NotifyQuit();
            return false;
        }
        if (QualitySettings::Revision() != qualityRevision) {
            qualityRevision = QualitySettings::Revision();
            window->SetVsyncCount(QualitySettings::VSyncCount());
        }
        Clock::time_point now = Clock::now();
        float elapsed = std::chrono::duration<float>(now - frameStart).count();
        frameStart = now;
        float dt = options.fixedStep || result.frames == 0 ? 1.0f / 60.0f : std::min(elapsed, 0.25f);
        render->drawEveryFrame = !bridge->paused;  // nothing to show while minimised
        engine.RunFrame(dt);
        if (panel)
            panel->Frame(engine, render->Stats(), frameMilliseconds, QualitySettings::TargetFrameRate(),
                         QualitySettings::VSyncCount());
        window->SwapBuffers();
        ++result.frames;
        PersistentStorage::FlushIfWritten();
        return true;
    }

    // Waits out the rest of the frame's budget; false once a limit is reached.
    bool Pace() {
        Clock::duration budget = bridge->paused ? std::chrono::milliseconds(50) : FrameBudget(refresh);
        if (budget > Clock::duration::zero()) std::this_thread::sleep_until(frameStart + budget);
        frameMilliseconds = std::chrono::duration<float, std::milli>(Clock::now() - frameStart).count();
        if (options.frames > 0 && result.frames >= uint64_t(options.frames)) return false;
        if (options.seconds > 0 && std::chrono::duration<float>(Clock::now() - start).count() >= options.seconds)
            return false;
        return true;
    }

    void Close() {
        if (window) window->SetRawEventHook({});
        panel.reset();
        Shutdown(engine, render);
        render = nullptr;
    }

#ifdef __EMSCRIPTEN__
    // The browser calls this once per animation frame (none while the tab is hidden); a frame
    // takes as long as it takes.
    static void BrowserFrame(void* running) {
        auto& run = *static_cast<WindowRun*>(running);
        const Clock::time_point begun = Clock::now();
        if (!run.Frame()) {
            emscripten_cancel_main_loop();
            return;
        }
        run.frameMilliseconds = std::chrono::duration<float, std::milli>(Clock::now() - begun).count();
        // The page keeps the frame times while something measures them (the browser tests).
        EM_ASM(
            {
                if (Module.qfFrameTimes) Module.qfFrameTimes.push($0);
            },
            run.frameMilliseconds);
        if (run.result.frames == 1)
            EM_ASM({
                if (Module.qfFirstFrame) Module.qfFirstFrame();
            });  // the page's cover goes
    }
#endif

    RunResult result;

private:
    Engine& engine;
    const WindowRunOptions options;
    std::unique_ptr<Window> window;
    RenderSystem* render = nullptr;
    std::unique_ptr<DebugPanel> panel;
    std::unique_ptr<InputBridge> bridge;
    uint64_t qualityRevision = 0;
    int refresh = 60;
    Clock::time_point start, frameStart;
    float frameMilliseconds = 0;
};
}  // namespace

RunResult RunWindow(Engine& engine, const WindowRunOptions& options) {
    auto run = std::make_unique<WindowRun>(engine, options);
    if (!run->Open()) {
        run->Close();
        return run->result;
    }
#ifdef __EMSCRIPTEN__
    // The page runs the frames from here on, after this returns, for as long as it is open: the
    // run lives on with it.
    RunResult started = run->result;
    emscripten_set_main_loop_arg(WindowRun::BrowserFrame, run.release(), 0, false);
    return started;
#else
    while (run->Frame() && run->Pace()) {
    }
    run->Close();
    return run->result;
#endif
}

RunResult TakeScreenshot(Engine& engine, const ScreenshotOptions& options) {
    RunResult result;
    if (options.path.empty()) {
        result.error = "screenshot: no file named";
        return result;
    }
    WindowOptions w;
    w.offscreen = true;
    w.width = options.width;
    w.height = options.height;
    w.multisamples = 0;
    w.vsyncCount = 0;
    auto window = Window::Create(w, result.error);
    if (!window) {
        result.error = "screenshot: " + result.error;
        return result;
    }
    RenderSystem* render = RenderSystem::Install(engine, result.error);
    if (!render || !render->SetOffscreenTarget(options.width, options.height, result.error, options.multisamples)) {
        result.error = "screenshot: " + result.error;
        Shutdown(engine, render);
        return result;
    }
    result.context = render->ContextDescription();
    float step = options.frameSeconds > 0 ? options.frameSeconds : 1.0f / 60.0f;
    int frames = std::max(1, int(std::ceil(std::max(options.atSeconds, 0.0f) / step - 1e-4f)));
    // Only the last frame is drawn: the picture is the state at the asked time, no earlier.
    render->drawEveryFrame = false;
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        render->drawEveryFrame = i == frames - 1;
        engine.RunFrame(step);
        ++result.frames;
    }
    if (result.frames < uint64_t(frames)) render->RenderFrame();  // the game quit early: show where it stopped
    Image8 image = render->ReadPixels();
    result.ok = WritePng(options.path, image, result.error);
    if (!result.ok) result.error = "screenshot: " + result.error;
    Shutdown(engine, render);
    return result;
}

}  // namespace qf
