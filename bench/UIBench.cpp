// UI costs per frame: the gameplay HUD with its panels, enemy health bars and joystick, laid
// out, hit-tested and collected for drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiBuilders.h"

namespace qf::bench {
namespace {

// The size is passed on unchanged, so it is the label's box and not its font size, which is left
// at the component's default.
Text* WithText(Engine& engine, RectTransform* parent, const char* text, Vector2 size) {
    auto* t = Element(engine, parent->transform, "Label", size)->gameObject->AddComponent<Text>();
    t->text = text;
    return t;
}

Button* MakeButton(Engine& engine, Transform* parent, const char* name, Vector2 size, Vector2 position) {
    RectTransform* rect = Element(engine, parent, name, size, position);
    WithImage(rect, "button");
    WithText(engine, rect, name, size * 0.8f);
    return rect->gameObject->AddComponent<Button>();
}

// An enemy's two-layer bar: a slider whose fill is the health, a lagging image behind it.
Slider* HealthBar(Engine& engine, Transform* parent, int i) {
    RectTransform* bar = Element(engine, parent, "EnemyHealthBar", {160, 22});
    WithImage(bar, "bar-back");
    auto* lag = WithImage(Stretch(engine, bar->transform, "Lerping"), "bar-lag");
    lag->type = Image::Type::Filled;
    RectTransform* fill = Stretch(engine, bar->transform, "Fill");
    WithImage(fill, "bar-fill");
    auto* slider = bar->gameObject->AddComponent<Slider>();
    slider->interactable = false;
    slider->fillRect = fill;
    slider->SetMaxValue(100);
    // Gives the bars different fill levels: with the 11 bars BuildHud makes, values run from 100
    // for i = 0 down to 50 for i = 10.
    slider->SetValue(100 - i * 5.0f);
    return slider;
}

// Returns the full-screen root and not the box, so that deactivating the result hides the
// backdrop, the box and the buttons together. Button rows step down by 150 from 200, so three
// buttons sit at 200, 50 and -100 with 40 between them.
RectTransform* Panel(Engine& engine, Transform* canvas, const char* name, int buttons) {
    RectTransform* panel = Stretch(engine, canvas, name);
    WithImage(panel, "backdrop");
    RectTransform* box = Element(engine, panel->transform, "Box", {800, 900});
    WithImage(box, "panel");
    WithText(engine, box, name, {700, 120});
    for (int b = 0; b < buttons; ++b)
        MakeButton(engine, box->transform, "PanelButton", {300, 110}, {0, 200.0f - 150 * b});
    return panel;
}

// Handles into the object tree that the benchmark drives each frame. The pointers own nothing; the
// components belong to the engine's objects and go with them.
struct Hud {
    std::vector<Slider*> bars;
    Joystick* joystick = nullptr;
    int clicks = 0;
};

Hud BuildHud(Engine& engine) {
    Hud hud;
    Transform* canvas = engine.CreateGameObject("HUD_Canvas")->transform;
    canvas->gameObject->AddComponent<Canvas>();

    RectTransform* hudPannel = Stretch(engine, canvas, "hudPannel");
    RectTransform* top = Element(engine, hudPannel->transform, "TopBar", {-40, 160});
    // Both anchors lie on the top edge, one at each corner, so the bar spans the canvas and the
    // width of -40 is an inset from that span.
    top->anchorMin = {0, 1};
    top->anchorMax = {1, 1};
    top->pivot = {0.5f, 1};
    RectTransform* coins = Element(engine, top->transform, "coinContaer", {260, 100}, {380, -20});
    WithImage(coins, "coin-box");
    WithImage(Element(engine, coins->transform, "coinImage", {80, 80}, {-80, 0}), "coin");
    WithText(engine, coins, "125", {140, 80});
    WithText(engine, top, "Stage No. 3", {400, 60});
    RectTransform* progress = Element(engine, top->transform, "levelProgression", {500, 30}, {0, -60});
    auto* fill = WithImage(progress, "progress");
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.5f);
    Button* pause = MakeButton(engine, top->transform, "pauseButton", {110, 110}, {-420, -20});
    pause->onClick.AddListener([&hud] { ++hud.clicks; });

    // The hero's bar and every enemy's bar, pinned over them each frame.
    for (int i = 0; i < 11; ++i) hud.bars.push_back(HealthBar(engine, hudPannel->transform, i));

    RectTransform* area = Element(engine, canvas, "JoyStick", {0, 0});
    // The stick listens over the lower 45 % of the canvas, which is why the finger in the frame
    // benchmark goes down at a height of 500.
    area->anchorMin = {0, 0};
    area->anchorMax = {1, 0.45f};
    hud.joystick = area->gameObject->AddComponent<Joystick>();
    RectTransform* ring = Element(engine, area->transform, "Background", {300, 300});
    WithImage(ring, "stick-ring");
    RectTransform* knob = Element(engine, ring->transform, "Handle", {120, 120});
    WithImage(knob, "stick-knob");
    hud.joystick->background = ring;
    hud.joystick->handle = knob;

    // The panels the HUD owns, hidden during play, and the white fade screen.
    for (const char* name : {"levelPausePannel", "levelFailedPannel", "revivePannel", "abilityCanvas"})
        Panel(engine, canvas, name, 3)->gameObject->SetActive(false);
    auto* white = WithImage(Stretch(engine, canvas, "whiteScreen"), "");
    white->color = Color(1, 1, 1, 0);
    // The image covers the whole screen even at zero alpha, so it must not be a target for
    // presses, or it could take them from the controls beneath.
    white->raycastTarget = false;
    return hud;
}

// One frame of play: a finger steering the stick, a tap on the pause button every so often,
// health bars following their enemies; then layout, press routing and the draw list.
void BM_UI_HudFrame(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    UiSystem& ui = UiSystem::Install(engine);
    Input& input = ui.GetInput();
    ui.SetScreenSize({1080, 2400});
    Hud hud = BuildHud(engine);
    // Lets the new components go through their first frames before any input arrives.
    engine.StepFrames(2);
    // The steering finger goes down once, outside the loop, and is never lifted. The Move events
    // that follow need this press to have been routed first, hence the BeginFrame straight after
    // it.
    input.QueuePointer(PointerPhase::Down, 0, {400, 500});
    ui.BeginFrame();

    uint64_t frame = 0;
    size_t drawn = 0;
    auto run = [&] {
        ++frame;
        // At 0.05 radians a frame the finger circles its starting point, at a radius of 120, about
        // once in 126 frames.
        float angle = static_cast<float>(frame) * 0.05f;
        input.QueuePointer(PointerPhase::Move, 0,
                           Vector2(400, 500) + 120.0f * Vector2(std::cos(angle), std::sin(angle)));
        if (frame % 30 == 0) {
            // The point is the pause button's centre: 540 - 420 across, and 2400 - 80 - 20 up.
            // Pointer 1 is used so that pointer 0 keeps holding the stick, and both phases are
            // queued in one frame.
            input.QueuePointer(PointerPhase::Down, 1, {120, 2300});
            input.QueuePointer(PointerPhase::Up, 1, {120, 2300});
        }
        for (size_t i = 0; i < hud.bars.size(); ++i) {
            float x = 200 + 60.0f * i + 30 * std::sin(angle + i), y = 1000 + 40.0f * i;
            hud.bars[i]->GetRectTransform()->PlaceAtScreenPoint({x, y});
        }
        ui.BeginFrame();
        // Eight hit tests along a diagonal, from (0, 0) to (945, 2100), so that they meet
        // different parts of the HUD. The results are unused, and DoNotOptimize keeps the calls
        // from being dropped.
        for (int probe = 0; probe < 8; ++probe)
            benchmark::DoNotOptimize(ui.SelectableAt({135.0f * probe, 300.0f * probe}));
        drawn = ui.CollectDrawList()[0].items.size();
    };
    // Warms up before the allocation count is read, so that first-time growth of buffers stays out
    // of the average. It includes taps, at frames 30, 60 and 90.
    for (int i = 0; i < 100; ++i) run();
    uint64_t before = AllocationCount();
    for (auto _ : state) run();
    state.counters["items_drawn"] = static_cast<double>(drawn);
    state.counters["pause_taps"] = hud.clicks;
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UI_HudFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// Layout alone, the part every frame pays even with no finger on the screen.
void BM_UI_HudLayout(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    UiSystem& ui = UiSystem::Install(engine);
    BuildHud(engine);
    engine.StepFrames(2);
    // Nothing moves between iterations, so this is the cost of laying out an unchanged HUD.
    for (auto _ : state) ui.Layout();
}
BENCHMARK(BM_UI_HudLayout)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

}  // namespace
}  // namespace qf::bench
