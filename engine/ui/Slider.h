// A slider: a value between a minimum and a maximum, optionally whole numbers, shown by a fill
// rectangle (a health bar) and draggable when interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace qf {

class RectTransform;

class Slider final : public Selectable {
    QF_COMPONENT(Slider)
public:
    // Called with the new value whenever a change actually moves it.
    Event<float> onValueChanged;
    // The fill element: its right anchor follows the value (left to right), so it stretches
    // over the slider's rectangle in proportion. Optional.
    Handle<RectTransform> fillRect;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    // Changing a bound keeps the value inside the new range (and notifies if it moved).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float Value() const { return value; }
    // Clamped to [min, max] and rounded when whole numbers are on.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    // Templates set minValue, maxValue, wholeNumbers and value as well; an authored value
    // outside the range is brought inside it when the slider is enabled.
    static void Reflect(TypeBuilder<Slider>& type);
    void OnPointerDown(Vector2 screenPoint) override;
    void OnPointerMove(Vector2 screenPoint) override;
    bool FollowsOneFinger() const override { return true; }
    void OnEnable() override;

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void DragTo(Vector2 screenPoint);
    void UpdateFill();
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
};

}  // namespace qf
