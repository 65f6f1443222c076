// An image element: a sprite (by name) tinted with a colour, drawn whole or filled in part (a
// progress bar, a health bar, a countdown ring).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace qf {

class Image final : public Graphic {
    QF_COMPONENT(Image)
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // The sprite's name as the renderer knows it; empty draws a plain coloured rectangle.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 bottom, 1 top.
    // Radial: 0 starts at the bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    // Radial fills run clockwise when set.
    bool fillClockwise = true;

    // The filled share, always within 0..1 (values outside are clamped, also when authored).
    float FillAmount() const;
    void SetFillAmount(float amount);

    // Templates write `type` as "imageType" ("type" names the component in a template) and
    // also set the fill share as "fillAmount".
    static void Reflect(TypeBuilder<Image>& type);

private:
    float fillAmount = 1;
};

constexpr std::array<std::string_view, 2> QfEnumNames(Image::Type*) {
    return {"Simple", "Filled"};
}
constexpr std::array<std::string_view, 3> QfEnumNames(Image::FillMethod*) {
    return {"Horizontal", "Vertical", "Radial360"};
}

}  // namespace qf
