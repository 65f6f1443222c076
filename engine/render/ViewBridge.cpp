// The screen size and the main camera handed to the UI.
#include "engine/render/ViewBridge.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace qf {

void ConnectViewToUi(Engine& engine) {
    // One listener for the process: it follows whichever engine is running.
    static const ListenerId listener = Screen::AddChangeListener([](int w, int h) {
        if (!Engine::Exists()) return;
        if (UiSystem* ui = Engine::Current().GetSystem<UiSystem>()) ui->SetScreenSize({float(w), float(h)});
    });
    (void)listener;
    UiSystem& ui = UiSystem::Install(engine);
    ui.SetScreenSize({float(Screen::Width()), float(Screen::Height())});
    ui.SetWorldToScreen([](Vector3 world) {
        if (Camera* camera = Camera::Main()) return camera->WorldToScreenPoint(world);
        return Vector3(world.x, world.y, 0);
    });
}

}  // namespace qf
