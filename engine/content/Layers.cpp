// Layer names: the engine's own few, and those the game defines.
#include <array>

#include "engine/content/Content.h"

namespace qf {

namespace {
// A local static is filled on the first call, so the table is ready even when static
// initialisation elsewhere asks for a layer.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::Define(std::string_view name, int index) {
    if (index < 0 || index >= kCount || name.empty()) return;
    // The name leaves its old slot before it takes the new one, so it leads to one index: defining
    // "Water" at 7 empties slot 4.
    for (std::string& n : Names())
        if (n == name) n.clear();
    Names()[static_cast<size_t>(index)] = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
    // Undefined slots hold empty strings, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int index) {
    if (index < 0 || index >= kCount) return {};
    return Names()[static_cast<size_t>(index)];
}

}  // namespace qf
