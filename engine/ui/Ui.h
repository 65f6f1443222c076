// The UI toolkit in one include: canvases, rectangles, images, texts, buttons, sliders, the
// on-screen joystick, the input service and the UI system.
//
// Screen elements are ordinary scene objects: each carries a RectTransform beside its
// Transform and lives under an object with a Canvas; activating or deactivating them shows or
// hides them exactly like any other object. Screen coordinates are pixels with the origin at
// the bottom-left corner; layout works in canvas units of the 1080 x 1920 reference.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace qf {

// Makes the canvas, rectangles, images, texts, buttons, the slider and the joystick known to
// templates, with their fields. Called once by the program at start.
void RegisterUiTypes();

}  // namespace qf
