// A button: a press released over it calls its click listeners and records a press of the
// control by its object's name for game code and scripts.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace qf {

class Button final : public Selectable {
    QF_COMPONENT(Button)
public:
    // Authored bindings run first, then listeners in the order added.
    Event<> onClick;

    // What a tap does: calls onClick when interactable, else nothing. Returns whether it did.
    bool Click();

    // Templates write onClick as a list of bindings (a method of a component to call).
    static void Reflect(TypeBuilder<Button>& type);
    void OnPointerUp(Vector2 screenPoint, bool inside) override;
};

}  // namespace qf
