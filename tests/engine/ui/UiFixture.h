// A canvas on a fresh engine and one-line builders for screen elements, for the UI tests.
#pragma once

#include <string>

#include "engine/ui/Ui.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {

class UiTest : public EngineTest {
protected:
    UiTest() {
        ui = &UiSystem::Install(*engine);
        input = &ui->GetInput();
        canvasObject = Make("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // A fixed-size element centred on its parent, offset by `position` (canvas units).
    RectTransform* Element(const std::string& name, Vector2 size, Vector2 position = {0, 0},
                           GameObject* parent = nullptr) {
        GameObject* o = Make(name, (parent ? parent : canvasObject)->transform);
        auto* rect = o->AddComponent<RectTransform>();
        rect->sizeDelta = size;
        rect->SetAnchoredPosition(position);
        return rect;
    }
    Button* MakeButton(const std::string& name, Vector2 size, Vector2 position = {0, 0}, GameObject* parent = nullptr) {
        RectTransform* rect = Element(name, size, position, parent);
        rect->gameObject->AddComponent<Image>();
        return rect->gameObject->AddComponent<Button>();
    }
    // Screen pixels of a point given in canvas units from the screen's centre.
    Vector2 Pixel(Vector2 fromCentre) const { return ui->ScreenSize() * 0.5f + fromCentre * canvas->ScaleFactor(); }
    void Tap(Vector2 pixel, int pointer = 0) {
        input->QueuePointer(PointerPhase::Down, pointer, pixel);
        input->QueuePointer(PointerPhase::Up, pointer, pixel);
        Frames(1);
    }

    UiSystem* ui = nullptr;
    Input* input = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace qf::testing
