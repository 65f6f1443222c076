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
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    Text() {
        raycastTarget = false;
        isText = true;
    }

    std::string text;
    // Canvas units (the renderer multiplies by the element's screen scale).
    float fontSize = 36;
    Alignment alignment = Alignment::MiddleCenter;
    // A dark rim round every letter so the text reads over a bright floor or sky: its width as
    // a share of the font size (0 none; 0.06 a clear rim; at most about 0.11), and its colour
    // (faded along with the text's own).
    float outlineWidth = 0;
    Color outlineColor{0.04f, 0.04f, 0.08f, 0.9f};

    static void Reflect(TypeBuilder<Text>& type);
};

constexpr std::array<std::string_view, 9> QfEnumNames(Text::Alignment*) {
    return {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
            "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}

}  // namespace qf
