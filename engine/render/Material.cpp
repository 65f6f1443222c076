// Material properties by id, so per-frame code never looks names up.
#include "engine/render/Material.h"

#include <map>
#include <mutex>

#include "engine/render/Texture.h"

namespace qf {

namespace {
// Turns property names into small integer ids and stores material values under them. The name
// table is shared by all materials and guarded by a mutex. Colour, emission and main texture live
// in plain fields picked by known ids, while floats go into a short list searched in order.
struct PropertyNames {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
};
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}
// The known ids, fixed at first use (safe from any static initialiser).
struct KnownIds {
    int color = Material::PropertyToID("_Color");
    int emission = Material::PropertyToID("_EmissionColor");
    int mainTex = Material::PropertyToID("_MainTex");
    int cutoff = Material::PropertyToID("_Cutoff");
};
const KnownIds& Known() {
    // Built on the first call, so the name table is ready whichever static initialiser asks first.
    static const KnownIds ids;
    return ids;
}
}  // namespace

Material::Material(std::string name_, Color color_) : name(std::move(name_)), color(color_) {}

int Material::PropertyToID(std::string_view name) {
    PropertyNames& n = Names();
    std::lock_guard lock(n.mutex);
    // The transparent comparator finds a string_view without building a string; only a new name
    // allocates one.
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    // Names are never removed, so size plus one is always unused: the first name gets 1, the
    // second 2, and 0 is never an id.
    int id = static_cast<int>(n.ids.size()) + 1;
    n.ids.emplace(std::string(name), id);
    return id;
}

int Material::CutoffId() {
    return Known().cutoff;
}

void Material::SetFloat(int id, float value) {
    // The cutoff is mirrored in its own field for drawing and still goes into the list, so
    // GetFloat and HasFloat find it.
    if (id == Known().cutoff) cutoff = value;
    for (auto& [key, v] : floats)
        if (key == id) {
            v = value;
            return;
        }
    floats.emplace_back(id, value);
}

float Material::GetFloat(int id) const {
    for (const auto& [key, v] : floats)
        if (key == id) return v;
    return 0;
}

bool Material::HasFloat(int id) const {
    for (const auto& entry : floats)
        if (entry.first == id) return true;
    return false;
}

void Material::SetColor(int id, Color value) {
    if (id == Known().color)
        color = value;
    else if (id == Known().emission)
        emission = value;
}

Color Material::GetColor(int id) const {
    if (id == Known().color) return color;
    if (id == Known().emission) return emission;
    // SetColor drops other ids, so they read back as black.
    return Color::Black();
}

void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    if (id == Known().mainTex) mainTexture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    return id == Known().mainTex ? mainTexture : nullptr;
}

}  // namespace qf
