// The layer name table.
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace qf {

namespace {
// Keeps a process-wide table of 32 layer names, in which an empty string marks a free index.
// Lookups scan it from index 0, and both Define overloads keep a name on one index at most. The
// table fills with the engine's names on first use, leaving 7 as the first free index.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[Layers::Default] = "Default";
        n[Layers::IgnoreBullet] = "IgnoreBullet";
        n[Layers::Door] = "Door";
        n[Layers::Player] = "Player";
        n[Layers::Enemy] = "Enemy";
        n[Layers::Projectile] = "Projectile";
        n[Layers::UI] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first free slot.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

int Layers::Define(std::string_view name) {
    if (name.empty()) {
        PlatformLog::Error("Layers: a layer needs a name");
        return -1;
    }
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)].empty()) {
            Names()[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    PlatformLog::Error("Layers: no free layer left for '" + std::string(name) + "'");
    return -1;
}

void Layers::Define(std::string_view name, int index) {
    if (index < 0 || index >= kCount || name.empty()) return;
    // Clearing the name everywhere first keeps lookups unambiguous: moving "Door" from 2 to 9
    // frees index 2.
    for (std::string& n : Names())
        if (n == name) n.clear();
    Names()[static_cast<size_t>(index)] = std::string(name);
}

}  // namespace qf
