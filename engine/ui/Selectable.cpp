// Pressable elements: buttons, the slider and the joystick, and their pointer handling.
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace qf {

// Exposes the controls' fields to templates and turns presses into clicks, slider values and stick
// positions. UiSystem finds a control through the pointer that enabling it stores on its
// RectTransform, then sends it the press, its moves and its end. The slider's setters and drags
// run through Set, which constrains the value, refreshes the fill and then notifies. Joystick
// input runs through SetValue, which moves the knob, reports to Input and then notifies. Disabling
// unlinks the control from its rectangle and makes UiSystem drop a press still held on it.
void Joystick::Reflect(TypeBuilder<Joystick>& type) {
    type.Base<Selectable>()
        .Field("onValueChanged", &Joystick::onValueChanged)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Field("hideWhenReleased", &Joystick::hideWhenReleased);
}

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Base<Selectable>()
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("fillRect", &Slider::fillRect)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Method("SetValue", &Slider::SetValue);
}

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Base<Selectable>().Field("onClick", &Button::onClick);
}

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Field("interactable", &Selectable::interactable);
}

// ---- Selectable -------------------------------------------------------------------------------

void Selectable::Awake() {
    rect = gameObject->GetOrAddComponent<RectTransform>();
}

void Selectable::OnEnable() {
    if (rect) rect->selectable = this;
}

void Selectable::OnDisable() {
    // Clears the link only if it still points here, so another selectable that has since claimed
    // the rectangle keeps it.
    if (rect && rect->selectable == this) rect->selectable = nullptr;
    UiSystem::Get().Forget(*this);
}

void Selectable::OnDestroy() {
    Selectable::OnDisable();
}

// ---- Button -----------------------------------------------------------------------------------

bool Button::Click() {
    // Click can be called without a pointer, so it does its own check; on false nothing was
    // recorded or invoked.
    if (!IsInteractable()) return false;
    Input::Get().RecordControlPress(gameObject->name);
    onClick.Invoke();
    return true;
}

void Button::OnPointerUp(Vector2, bool inside) {
    if (inside) Click();
}

// ---- Slider -----------------------------------------------------------------------------------

float Slider::Constrain(float v) const {
    // The bounds may be given in reverse order, and std::clamp is undefined when its low bound
    // exceeds its high one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Only NaN differs from itself; clamping would let it through, so it becomes the low bound.
    if (v != v) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Constrain(v);
    bool changed = v != value;
    value = v;
    // Runs even when the value stayed put, because a moved bound changes the filled share: 5 fills
    // half of 0..10 but a quarter of 0..20.
    UpdateFill();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    Set(value, true);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    return math::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * math::Clamp01(t));
}

void Slider::DragTo(Vector2 screenPoint) {
    Rect local = rect->LocalRect();
    if (local.Size().x <= 0) return;
    // With a local rectangle from -100 to 100, a finger at local x 50 gives (50 + 100) / 200 =
    // 0.75; on a 0..10 slider that is 7.5, or 8 with whole numbers.
    SetNormalizedValue((rect->ScreenToLocal(screenPoint).x - local.min.x) / local.Size().x);
}

void Slider::OnPointerDown(Vector2 screenPoint) {
    DragTo(screenPoint);
}
void Slider::OnPointerMove(Vector2 screenPoint) {
    // A press starts only on an interactable control, but this one may have been switched off
    // while the finger was down.
    if (IsInteractable()) DragTo(screenPoint);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // An authored value went into the field unchecked; this also places the fill.
    Set(value, false);
}

void Slider::UpdateFill() {
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = NormalizedValue();
    }
}

// ---- Joystick ---------------------------------------------------------------------------------

void Joystick::SetValue(Vector2 given) {
    std::optional<Vector2> inDisc = StickInUnitDisc(given);
    if (!inDisc) {
        // Warns once per joystick, so a source that keeps sending bad values does not flood the
        // log.
        if (!reportedBadValue)
            PlatformLog::Warning("Joystick '" + gameObject->name + "': refused a stick value that is not a number (" +
                                 std::to_string(given.x) + ", " + std::to_string(given.y) + ")");
        reportedBadValue = true;
        return;
    }
    Vector2 v = *inDisc;
    if (v == value) return;
    // Stored before the callbacks, so a handler that sets the same value again stops at the check
    // above.
    value = v;
    PlaceKnob();
    Input::Get().ReportJoystick(value);
    onValueChanged.Invoke(value);
}

void Joystick::OnPointerDown(Vector2 screenPoint) {
    // Must come before the OnPointerMove call below, which ignores moves while nothing is held.
    held = true;
    centre = RingCentreFor(screenPoint);
    if (RectTransform* ring = background.Get()) {
        ring->gameObject->SetActive(true);
        ring->PlaceAtScreenPoint(centre);
    }
    // Near a screen edge the stick may deflect at once: with a half size of 150 pixels, a finger
    // at x 50 gets a centre at 150 and so an offset of -100.
    OnPointerMove(screenPoint);
}

Vector2 Joystick::RingCentreFor(Vector2 finger) const {
    RectTransform* ring = background.Get();
    if (!ring) return finger;
    // The ring's half size on screen: its size in canvas units times the scales above it.
    Vector3 ringScale = ring->transform->GetLocalScale();
    Vector2 half = glm::abs(ring->sizeDelta * rect->ScreenScale() * Vector2(ringScale.x, ringScale.y)) * 0.5f;
    Rect safe = UiSystem::Get().SafeRect();
    Vector2 lo = safe.min + half, hi = safe.max - half;
    Vector2 centre = glm::clamp(finger, glm::min(lo, hi), glm::max(lo, hi));
    // A screen too small for the ring on an axis centres it on that axis.
    if (lo.x > hi.x) centre.x = safe.Center().x;
    if (lo.y > hi.y) centre.y = safe.Center().y;
    return centre;
}

void Joystick::OnPointerMove(Vector2 screenPoint) {
    if (!held) return;
    float pixelsPerUnit = std::max(std::abs(rect->ScreenScale().x), 1e-6f);
    // Both floors keep the division below away from zero. A handleRange of 100 at scale 0.5 gives
    // 50 pixels, so a 25 pixel drag reads 0.5 and an 80 pixel drag is cut from 1.6 to 1.
    float range = std::max(handleRange, 1e-3f) * pixelsPerUnit;
    Vector2 v = (screenPoint - centre) / range;
    float length = glm::length(v);
    if (length > 1) v /= length;
    if (length < deadZone) v = Vector2(0);
    SetValue(v);
}

void Joystick::OnPointerUp(Vector2, bool) {
    Release();
}
void Joystick::OnPointerCancel() {
    Release();
}

void Joystick::OnDisable() {
    Selectable::OnDisable();
    // If a press was held, the base call has already released it through OnPointerCancel; this
    // also zeroes a stick value that was set without a press.
    Release();
}

void Joystick::Release() {
    bool wasHeld = held;
    held = false;
    if (Engine::Exists()) SetValue(Vector2(0));
    // Only the end of a real press hides the ring; a release with nothing held leaves it as it is.
    if (wasHeld && hideWhenReleased)
        if (RectTransform* ring = background.Get()) ring->gameObject->SetActive(false);
}

void Joystick::PlaceKnob() {
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(value * handleRange);
}

}  // namespace qf
