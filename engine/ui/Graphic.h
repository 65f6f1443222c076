// What a screen element shows: the common part of images and texts (colour, whether it takes
// presses).
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qf {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // A graphic that takes presses stops them from reaching elements below it, even when it
    // has no button of its own (a panel's backdrop blocks the HUD under it).
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const { return rect; }
    // Images and texts are the only graphics; the renderer tells them apart by this.
    bool IsText() const { return isText; }

    // color and raycastTarget, taken over by Image and Text.
    static void Reflect(TypeBuilder<Graphic>& type);

    // Adds a RectTransform to the object when it has none.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    RectTransform* rect = nullptr;
    bool isText = false;
};

}  // namespace qf
