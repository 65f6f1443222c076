/*
 * Writes a number into a UI text with six significant digits: 1234567 reads 1.23457e+06.
 */
#include "game/shared/NumberText.h"

#include <cstdio>

#include "engine/ui/Text.h"

namespace quiverfall {

void ShowNumber(qf::Text* text, float value) {
    if (!text) return;
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    text->text = number;
}

}  // namespace quiverfall
