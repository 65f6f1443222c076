// Drawing costs: a full level (30 characters, 40 projectiles, level geometry) with a full HUD,
// drawn off-screen: draw calls per frame and the CPU time to submit a frame (the GPU's own
// work is finished outside the measured time). Goals: at most 40 draw calls, under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/window/Window.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Pose.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/Gl.h"
#include "engine/ui/Ui.h"

namespace qf::bench {
namespace {

// Builds a crowded scene, draws it into an off-screen target and reports what a frame costs the
// CPU; a second benchmark times camera visibility tests without a window. The small helpers add
// objects to whichever engine is current, so an Engine must exist before they are called. Fixture
// brings up the window, the engine and the renderer in that order, fills the scene through
// BuildLevel and Character, and takes it down in reverse. The drawing benchmark then calls the
// renderer itself and reads its statistics after a frame.
std::shared_ptr<Material> Mat(Color c) {
    return std::make_shared<Material>("Bench", c);
}

GameObject* UiBox(Transform* parent, Vector2 anchor, Vector2 size, Vector2 position) {
    GameObject* o = Engine::Current().CreateGameObject("Element", parent);
    auto* r = o->AddComponent<RectTransform>();
    // Both anchors are the same point of the parent, such as {0.5, 1} for the middle of the top
    // edge. The box is placed from that point and is not stretched between two.
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    r->SetAnchoredPosition(position);
    return o;
}

// Adds seven meshes and two UI images. The body and skin materials are shared between callers, but
// the weapon gets a new material per call, so the 30 characters bring 30 weapon materials of one
// colour.
void Character(Vector3 at, const std::shared_ptr<Material>& body, const std::shared_ptr<Material>& skin,
               Transform* hud) {
    GameObject* root = Engine::Current().CreateGameObject("Character");
    root->transform->SetPosition(at);
    Transform* t = root->transform;
    CreatePrimitive(PrimitiveType::Capsule, body, t, "Body", {0, 1.05f, 0}, {0.62f, 0.42f, 0.5f});
    CreatePrimitive(PrimitiveType::Sphere, skin, t, "Head", {0, 1.78f, 0}, Vector3(0.48f));
    for (const char* limb : {"ArmL", "ArmR", "LegL", "LegR"}) {
        // The mesh hangs 0.3 below an empty joint object, so turning the joint swings the limb
        // from its upper end and not about its middle. The first letter of the name selects skin
        // for arms and the body material for legs.
        GameObject* joint = Engine::Current().CreateGameObject(limb, t);
        CreatePrimitive(PrimitiveType::Capsule, limb[0] == 'A' ? skin : body, joint->transform, "Mesh", {0, -0.3f, 0},
                        {0.18f, 0.3f, 0.18f});
    }
    CreatePrimitive(PrimitiveType::Box, Mat({0.5f, 0.3f, 0.15f}), t, "Weapon", {0.5f, 1.2f, 0.3f}, {0.1f, 1.2f, 0.1f});
    root->AddComponentWith<PoseDriver>([](PoseDriver& p) { p.motions = PoseDriver::CharacterMotions(); })
        ->SetState("Run", 0.3f);
    // Its health bar: a backdrop and a filled bar.
    GameObject* bar = UiBox(hud, {0.5f, 0.5f}, {170, 26}, {at.x * 40, at.z * 40});
    bar->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.7f};
    auto* fill = UiBox(bar->transform, {0.5f, 0.5f}, {160, 16}, {0, 0})->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.7f);
    fill->color = {0.9f, 0.2f, 0.2f, 1};
}

// Places 331 meshes: the ground, 24 wall pieces, 16 tree parts, 210 character parts and 80 for the
// projectiles. The counts and positions are fixed, so draw calls and instances can be compared
// between runs.
void BuildLevel() {
    Engine& e = Engine::Current();
    GameObject* cam = e.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->fieldOfView = 40;
    cam->transform->SetPosition({0, 24, -14});
    cam->transform->SetEulerAngles({55, 0, 0});
    e.CreateGameObject("Sun")->AddComponent<Light>()->transform->SetEulerAngles({50, -30, 0});

    auto ground = Mat({0.8f, 0.72f, 0.56f});
    ground->mainTexture = Texture::Tiles(256, 8, Color::White(), {0.8f, 0.75f, 0.65f, 1});
    CreatePrimitive(PrimitiveType::Plane, ground, nullptr, "Ground", {0, 0, 0}, {2.4f, 1, 3});
    auto wall = Mat({0.62f, 0.66f, 0.74f});
    // The pieces are 2.5 long and 2.5 apart, so each side reads as one unbroken wall from z =
    // -15.25 to 14.75. They share one material, whereas the trees below create a new one per trunk
    // and crown.
    for (int i = 0; i < 12; ++i) {
        CreatePrimitive(PrimitiveType::Box, wall, nullptr, "Wall", {-12.5f, 0.75f, -14 + i * 2.5f}, {1, 1.5f, 2.5f});
        CreatePrimitive(PrimitiveType::Box, wall, nullptr, "Wall", {12.5f, 0.75f, -14 + i * 2.5f}, {1, 1.5f, 2.5f});
    }
    for (int i = 0; i < 8; ++i) {
        CreatePrimitive(PrimitiveType::Cylinder, Mat({0.45f, 0.3f, 0.18f}), nullptr, "Trunk", {-9.0f + i * 2.5f, 1, 13},
                        {0.4f, 1, 0.4f});
        CreatePrimitive(PrimitiveType::Cone, Mat({0.3f, 0.6f, 0.3f}), nullptr, "Crown", {-9.0f + i * 2.5f, 2.6f, 13},
                        Vector3(2));
    }

    GameObject* canvasObject = e.CreateGameObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* hud = canvasObject->transform;
    auto tunic = Mat({0.22f, 0.45f, 0.85f}), skin = Mat({0.96f, 0.8f, 0.66f}), goblin = Mat({0.4f, 0.62f, 0.25f});
    for (int i = 0; i < 30; ++i)
        Character({-9.0f + (i % 6) * 3.6f, 0, -8.0f + (i / 6) * 4.0f}, i == 0 ? tunic : goblin, skin, hud);
    auto rock = Mat({0.6f, 0.6f, 0.65f}), glow = Mat({1, 0.6f, 0.2f});
    glow->emission = {0.6f, 0.3f, 0.1f, 1};
    // The projectiles form a grid of 10 by 4 at three heights (1.5, 2 and 2.5). They do not move
    // by themselves; each is a parent with two spheres, one plain and one with emission.
    for (int i = 0; i < 40; ++i) {
        GameObject* p = e.CreateGameObject("Projectile");
        p->transform->SetPosition({-10.0f + (i % 10) * 2.2f, 1.5f + (i % 3) * 0.5f, -6.0f + (i / 10) * 4.5f});
        CreatePrimitive(PrimitiveType::Sphere, rock, p->transform, "Rock", {0, 0, 0}, Vector3(0.4f));
        CreatePrimitive(PrimitiveType::Sphere, glow, p->transform, "Trail", {0, 0, -0.4f}, Vector3(0.2f));
    }

    // The HUD: joystick, coin counter, level texts, progress bar, pause and ability buttons.
    auto* stick = UiBox(hud, {0.5f, 0}, {300, 300}, {0, 300});
    stick->AddComponent<Image>()->sprite = "Ring";
    UiBox(stick->transform, {0.5f, 0.5f}, {130, 130}, {0, 0})->AddComponent<Image>()->sprite = "Knob";
    const char* texts[] = {"Level 3 in this adventure", "Lv. 3", "Stage No. 1", "1250", "CamSize 20", "AttackSpeed2.5"};
    // The lines sit 75 apart from -80 down to -455, which leaves the progress bar at -560 clear of
    // the last one.
    for (int i = 0; i < 6; ++i) {
        auto* t = UiBox(hud, {0.5f, 1}, {700, 70}, {0, -80.0f - i * 75})->AddComponent<Text>();
        t->text = texts[i];
        t->fontSize = i == 0 ? 56 : 36;
    }
    auto* bar = UiBox(hud, {0.5f, 1}, {600, 40}, {0, -560})->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(0.5f);
    for (int i = 0; i < 4; ++i) {
        auto* b = UiBox(hud, {1, 0}, {150, 150}, {-100, 300.0f + i * 170})->AddComponent<Image>();
        b->sprite = "Panel";
        b->gameObject->AddComponent<Button>();
        auto* ring = UiBox(b->transform, {0.5f, 0.5f}, {170, 170}, {0, 0})->AddComponent<Image>();
        ring->sprite = "Ring";
        ring->type = Image::Type::Filled;
        ring->fillMethod = Image::FillMethod::Radial360;
        // The four rings are filled to 0.25, 0.5, 0.75 and 1, so partly filled and complete radial
        // shapes are both drawn.
        ring->SetFillAmount(0.25f * float(i + 1));
    }
}

// The window, the engine and the renderer for one benchmark run.
struct Fixture {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    // Borrowed from the engine. Null means that some step of the setup failed, with the reason in
    // error, so callers must check it before drawing.
    RenderSystem* render = nullptr;
    std::string error;

    Fixture() {
        PlatformLog::SetEcho(false);
        // The screen state is reset before the window exists, so an earlier run in the same
        // process does not carry over.
        Screen::Reset();
        WindowOptions o;
        o.offscreen = true;
        o.multisamples = 0;
        window = Window::Create(o, error);
        if (!window) return;
        engine = std::make_unique<Engine>();
        render = RenderSystem::Install(*engine, error);
        if (!render || !render->SetOffscreenTarget(Screen::kDefaultWidth, Screen::kDefaultHeight, error)) {
            render = nullptr;
            return;
        }
        // The engine's frames no longer draw on their own, so a frame is drawn when the benchmark
        // calls RenderFrame and the statistics belong to that call.
        render->drawEveryFrame = false;
        BuildLevel();
        // A few engine frames let the new components start and the layout and poses take effect
        // before the first drawing.
        engine->StepFrames(3);
    }
    ~Fixture() {
        if (render) {
            // The renderer gives up its GL objects while the context is still there, and is
            // removed from the engine next. The window, which carries the context, goes last.
            // After a failed window creation both pointers are empty and the resets do nothing.
            render->ReleaseContext();
            engine->RemoveSystem(render);
        }
        engine.reset();
        window.reset();
        PlatformLog::SetEcho(true);
    }
};

void BM_Render_FullLevelWithHud(benchmark::State& state) {
    Fixture f;
    if (!f.render) {
        state.SkipWithError(("no GL context: " + f.error).c_str());
        return;
    }
    for (int i = 0; i < 5; ++i) f.render->RenderFrame();  // uploads and the atlas happen once
    // Waits for the warm-up frames to finish on the GPU, so their queued work cannot slow down the
    // first measured frame.
    glFinish();
    uint64_t allocations = 0;
    double engineMs = 0, drawMs = 0, prepareMs = 0;
    for (auto _ : state) {
        // The total is read closely around RenderFrame, so allocations made by the driver in
        // glFinish or by the benchmark library are left out.
        uint64_t before = AllocationCount();
        f.render->RenderFrame();
        allocations += AllocationCount() - before;
        // The benchmark uses manual time, so this value in seconds is the reported result, not the
        // loop's own clock. A frame of 1.5 ms with 0.6 ms in draw calls reports 0.0015 here and
        // adds 0.9 to engineMs.
        state.SetIterationTime(f.render->Stats().cpuMilliseconds / 1000.0);
        engineMs += f.render->Stats().cpuMilliseconds - f.render->Stats().drawCallMilliseconds;
        drawMs += f.render->Stats().drawCallMilliseconds;
        prepareMs += f.render->Stats().prepareMilliseconds;
        state.PauseTiming();
        glFinish();  // the GPU's work stays out of the submit time
        state.ResumeTiming();
    }
    // These counts describe the last frame drawn. The scene is not advanced between frames, so
    // they stand for the others too.
    const RenderStats& s = f.render->Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["shadow_instances"] = s.shadowInstances;
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    // The frame's time outside the draw calls (our work and the other GL calls), the driver's
    // time inside the draw calls (on a software driver: shading every vertex), and our own work
    // alone (culling, batching, instance data, the UI's quads).
    const double n = double(state.iterations());
    state.counters["outside_draw_calls_ms"] = engineMs / n;
    state.counters["in_draw_calls_ms"] = drawMs / n;
    state.counters["prepare_ms"] = prepareMs / n;
}
// The iteration count is fixed at 60, so the work outside the manual time cannot stretch the run.
BENCHMARK(BM_Render_FullLevelWithHud)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The visibility test ranged enemies make every physics step: 40 renderers against the camera.
void BM_Render_VisibilityTest40(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    GameObject* cam = engine.CreateGameObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    cam->transform->SetPosition({0, 24, -14});
    cam->transform->SetEulerAngles({55, 0, 0});
    std::vector<MeshRenderer*> renderers;
    auto m = Mat(Color::White());
    // Eight columns from x = -14 to 14 and five rows from z = -10 to 14 spread the capsules across
    // the view and towards its edges, so that the test can meet both outcomes.
    for (int i = 0; i < 40; ++i)
        renderers.push_back(CreatePrimitive(PrimitiveType::Capsule, m, nullptr, "Enemy",
                                            {float(i % 8) * 4 - 14, 1, float(i / 8) * 6 - 10}));
    int visible = 0;
    for (auto _ : state) {
        // Starting from zero on each pass makes the counter the result of one pass over the 40
        // renderers, not a sum over the iterations. Fetching the bounds is part of the timed work.
        visible = 0;
        for (MeshRenderer* r : renderers) visible += camera->IsVisible(r->GetBounds()) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = visible;
    PlatformLog::SetEcho(true);
}
BENCHMARK(BM_Render_VisibilityTest40)->Unit(benchmark::kMicrosecond)->MinTime(0.1);

}  // namespace
}  // namespace qf::bench
