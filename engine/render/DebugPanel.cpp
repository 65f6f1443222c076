// The debug panel's contents and its ImGui plumbing.
#include "engine/render/DebugPanel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/window/Window.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/internal/Gl.h"

namespace qf {

// Runs a Dear ImGui window over the frame and decides which input it keeps. Init creates the
// context and both backends and then sets the flag that the destructor, HandleEvent and the
// drawing part of Frame check first. HandleEvent feeds SDL events to ImGui while the panel shows;
// Frame logs the frame time, then builds the widgets and renders them. Sliders and checkboxes
// write straight back into the engine's time scale, overlays and tuning values.
bool DebugPanel::Init(Window& window, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel's layout is not worth a file in the working folder
    ImGui::StyleColorsDark();
    // Sizes and font grow together on dense displays: a pixel scale of 2 doubles both, while 0.5
    // counts as 1 so nothing shrinks.
    ImGui::GetStyle().ScaleAllSizes(std::max(window.PixelScale(), 1.0f));
    io.FontGlobalScale = std::max(window.PixelScale(), 1.0f);
    if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.NativeWindow()), window.NativeContext()) ||
        !ImGui_ImplOpenGL3_Init(gl::IsEs() ? "#version 300 es" : "#version 330 core")) {
        error = "the debug panel cannot start its ImGui backends";
        ImGui::DestroyContext();
        return false;
    }
    // Set only once both backends run, so the destructor never shuts down something that did not
    // start.
    started = true;
    return true;
}

DebugPanel::~DebugPanel() {
    if (!started) return;
    // The backends keep their state in the ImGui context, so the context must go last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugPanel::HandleEvent(const void* sdlEvent) {
    if (!started || !visible) return false;
    const auto* e = static_cast<const SDL_Event*>(sdlEvent);
    // ImGui sees the event even when the result below is false and the game handles it too.
    ImGui_ImplSDL2_ProcessEvent(e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e->type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // F1 must still reach the window so the panel can be closed.
            return io.WantCaptureKeyboard && e->key.keysym.scancode != SDL_SCANCODE_F1;
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DebugPanel::Frame(Engine& engine, const RenderStats& stats, float frameMilliseconds, int targetFrameRate,
                       int vsync) {
    // Recorded before the visibility check, so the graph already has its history when the panel
    // opens. The cursor wraps from 119 to 0 and then points at the oldest sample.
    frameTimes[frameCursor] = frameMilliseconds;
    frameCursor = (frameCursor + 1) % frameTimes.size();
    if (!started || !visible) return;
    // Both backends must prepare their frame data before ImGui::NewFrame reads it.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("Quiverfall debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);

    float average = 0;
    for (float t : frameTimes) average += t / float(frameTimes.size());
    // The milliseconds are this frame's, the fps come from the average: 120 samples of 20 ms give
    // 50 fps.
    ImGui::Text("frame %.2f ms (%.0f fps)", frameMilliseconds, average > 0 ? 1000.0f / average : 0.0f);
    // Passing the cursor as the offset draws the samples from oldest to newest.
    ImGui::PlotLines("##frames", frameTimes.data(), int(frameTimes.size()), int(frameCursor), nullptr, 0, 40,
                     ImVec2(260, 50));
    ImGui::Text("target %d fps, vsync %d", targetFrameRate, vsync);
    ImGui::Text("draw calls %d, instances %d (+%d shadow)", stats.drawCalls, stats.instances, stats.shadowInstances);
    ImGui::Text("triangles %d, ui quads %d, culled %d", stats.triangles, stats.uiQuads, stats.culled);
    ImGui::Text("submit %.3f ms", stats.cpuMilliseconds);
    ImGui::Text("scene %s, %zu objects", engine.Scenes().ActiveSceneName().c_str(), engine.ObjectCount());

    float timeScale = Time::TimeScale();
    if (ImGui::SliderFloat("time scale", &timeScale, 0, 3, "%.2f")) Time::SetTimeScale(timeScale);

    if (!DebugDraw::Overlays().empty() && ImGui::CollapsingHeader("Overlays", ImGuiTreeNodeFlags_DefaultOpen))
        for (auto& overlay : DebugDraw::Overlays()) ImGui::Checkbox(overlay.name.c_str(), &overlay.on);

    if (!DebugTuning::Values().empty() && ImGui::CollapsingHeader("Tuning", ImGuiTreeNodeFlags_DefaultOpen))
        for (TuningValue& v : DebugTuning::Values()) {
            if (!v.get || !v.set) continue;
            float value = v.get();
            if (v.wholeNumbers) {
                // The cast drops the fraction, so 2.9 shows as 2, but it is written back only when
                // the slider moves.
                int i = int(value);
                if (ImGui::SliderInt(v.name.c_str(), &i, int(v.min), int(v.max))) v.set(float(i));
            } else if (ImGui::SliderFloat(v.name.c_str(), &value, v.min, v.max)) {
                v.set(value);
            }
        }
    ImGui::End();
    ImGui::Render();
    // ImGui draws into whichever framebuffer is bound, so the window's own is bound first.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace qf
