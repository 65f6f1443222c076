// The UI's components in templates: canvases, rectangles, images, texts and the controls, with
// their fields by the names templates use.
#include "engine/content/Content.h"
#include "engine/ui/Ui.h"

namespace qf {

static_assert(QfEnumNames(static_cast<Image::Type*>(nullptr)).size() == size_t(Image::Type::Filled) + 1);
static_assert(QfEnumNames(static_cast<Image::FillMethod*>(nullptr)).size() == size_t(Image::FillMethod::Radial360) + 1);
static_assert(QfEnumNames(static_cast<Text::Alignment*>(nullptr)).size() == size_t(Text::Alignment::LowerRight) + 1);

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("expand", &Canvas::expand)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("keepInSafeArea", &RectTransform::keepInSafeArea);
}

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount);
}

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor);
}

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Field("interactable", &Selectable::interactable);
}

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Base<Selectable>().Field("onClick", &Button::onClick);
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

void Joystick::Reflect(TypeBuilder<Joystick>& type) {
    type.Base<Selectable>()
        .Field("onValueChanged", &Joystick::onValueChanged)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Field("hideWhenReleased", &Joystick::hideWhenReleased);
}

void RegisterUiTypes() {
    ComponentTypes::Register<Canvas>();
    ComponentTypes::Register<RectTransform>();
    ComponentTypes::Register<Image>();
    ComponentTypes::Register<Text>();
    ComponentTypes::Register<Button>();
    ComponentTypes::Register<Slider>();
    ComponentTypes::Register<Joystick>();
}

}  // namespace qf
