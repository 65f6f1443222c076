// A text element: a string in one font size, colour and alignment inside its rectangle.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace qf {

class Text final : public Graphic {
    QF_COMPONENT(Text)
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    Text() {
        raycastTarget = false;
        isText = true;
    }

    std::string text;
    // Canvas units (the renderer multiplies by the element's screen scale).
    float fontSize = 36;
    Alignment alignment = Alignment::MiddleCenter;

    static void Reflect(TypeBuilder<Text>& type);
};

constexpr std::array<std::string_view, 9> QfEnumNames(Text::Alignment*) {
    return {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
            "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

}  // namespace qf
