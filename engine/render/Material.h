// Materials: how a surface looks (colour, main texture, emission, alpha cutoff and any other
// named float). A material is shared by every renderer that uses it, so a texture swapped on it
// shows on all of them; a renderer can take its own copy to change one object alone.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Math.h"

namespace qf {

class Texture;
class Material;

// Templates write a material as an object of its fields, each new material shared by every
// copy of the template: {"color": "#8A5A33", "emission": [0.2, 0, 0], "mainTexture": ...,
// "mainTextureScale": [4, 4], "unlit": false, "floats": {"_Cutoff": 0.5}}. Null is none.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static bool Read(const ContentValue& value, std::shared_ptr<Material>& out, FieldReader& reader);
};

class Material {
public:
    explicit Material(std::string name = "Material", Color color = Color::White());

    std::string name;
    // Multiplies the texture; an alpha below 1 makes the surface see-through (blended).
    Color color = Color::White();
    // Null draws the plain colour.
    std::shared_ptr<Texture> mainTexture;
    // Texture repeats across the surface and its shift, in texture units.
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    // Light the surface gives off by itself, added after lighting.
    Color emission = Color::Black();
    // Drawn without light or shadow (beams, rings, effects).
    bool unlit = false;

    // The id of a property name; compute it once and keep it. Known names: "_Color",
    // "_EmissionColor", "_MainTex", "_Cutoff" (texels with alpha below it are not drawn).
    static int PropertyToID(std::string_view name);
    static int CutoffId();

    // Named floats. Reading one never set gives 0.
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    bool HasFloat(int id) const;
    // "_Color" and "_EmissionColor".
    void SetColor(int id, Color value);
    Color GetColor(int id) const;
    // "_MainTex"; other names are ignored.
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(int id) const;

    // Alpha cutoff ("_Cutoff"): 0 draws every texel.
    float Cutoff() const { return cutoff; }
    bool IsTransparent() const { return color.a < 0.999f; }

    // The fields above by their names, and the named floats as "floats".
    static void Reflect(TypeBuilder<Material>& type);

private:
    std::vector<std::pair<int, float>> floats;
    float cutoff = 0;  // "_Cutoff", read every draw
};

}  // namespace qf
