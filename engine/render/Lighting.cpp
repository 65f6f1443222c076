// The directional light registry and the scene-wide render settings.
#include "engine/render/Lighting.h"

#include <algorithm>
#include <vector>

namespace qf {

namespace {
// Lists enabled lights in the order they were enabled, so the front one is the main light and the
// next takes over when it leaves, and holds one shared settings object.
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

Light* Light::Main() {
    return Lights().empty() ? nullptr : Lights().front();
}

void Light::OnEnable() {
    auto& l = Lights();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Light::OnDisable() {
    std::erase(Lights(), this);
}

Light::~Light() {
    // Leaves no dangling pointer behind; erasing an unlisted light does nothing.
    std::erase(Lights(), this);
}

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    Current() = RenderSettings{};
}

}  // namespace qf
