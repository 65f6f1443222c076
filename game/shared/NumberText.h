// A tuning panel's reading: a number shown in a text in its shortest form ("0.5", "12", "-3").
#pragma once

namespace qf {
class Text;
}

namespace quiverfall {

// Does nothing when the panel has no text for it.
void ShowNumber(qf::Text* text, float value);

}  // namespace quiverfall
