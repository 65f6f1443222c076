// The screen size, its safe area and the main camera handed to the UI.
#include "engine/render/ViewBridge.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace qf {

namespace {
UiInsets SafeInsetsOfScreen() {
    ScreenInsets s = Screen::SafeArea();
    return {float(s.top), float(s.bottom), float(s.left), float(s.right)};
}
}  // namespace

void ConnectViewToUi(Engine& engine) {
    // One listener for the process: it follows whichever engine is running.
    static const ListenerId listener = Screen::AddChangeListener([](int w, int h) {
        if (!Engine::Exists()) return;
        if (UiSystem* ui = Engine::Current().GetSystem<UiSystem>()) {
            ui->SetScreenSize({float(w), float(h)});
            ui->SetSafeInsets(SafeInsetsOfScreen());
        }
    });
    (void)listener;
    UiSystem& ui = UiSystem::Install(engine);
    ui.SetScreenSize({float(Screen::Width()), float(Screen::Height())});
    ui.SetSafeInsets(SafeInsetsOfScreen());
    ui.SetWorldToScreen([](Vector3 world) {
        if (Camera* camera = Camera::Main()) return camera->WorldToScreenPoint(world);
        return Vector3(world.x, world.y, 0);
    });
}

}  // namespace qf
