// Registers the UI's components (canvases, rectangles, images, texts and the controls), whose
// fields are declared beside their classes, and checks that their enumerations' names cover every value.
#include "engine/content/Content.h"
#include "engine/ui/Ui.h"

namespace qf {

static_assert(QfEnumNames(static_cast<Image::Type*>(nullptr)).size() == size_t(Image::Type::Filled) + 1);
static_assert(QfEnumNames(static_cast<Image::FillMethod*>(nullptr)).size() == size_t(Image::FillMethod::Radial360) + 1);
static_assert(QfEnumNames(static_cast<Text::Alignment*>(nullptr)).size() == size_t(Text::Alignment::LowerRight) + 1);

// Graphic and Selectable are left out because they serve here as bases of the registered
// components.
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
