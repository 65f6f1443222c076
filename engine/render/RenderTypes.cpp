// Mesh renderers, the light and pose drivers in templates: their fields by the names templates
// use, meshes by primitive name, materials and generated textures written inline.
#include <string>

#include "engine/content/Content.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Pose.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"

namespace qf {

// Turns template values into render objects. Reflect methods bind template keys to members, and
// FieldCodec readers handle the values that need more than a plain field: shapes by name, textures
// by sprite or pattern, materials, named floats and motion lists. These readers build their result
// aside and assign it only on success, so a rejected value leaves the target as it was. A null
// clears a mesh, texture or material and counts as success. RegisterRenderTypes makes the three
// component types available.
static_assert(QfEnumNames(static_cast<PrimitiveType*>(nullptr)).size() == size_t(PrimitiveType::Plane) + 1);
// An enumerator appended after the last one named here is not noticed, but a name missing from or
// added to the table stops the build: Release has the value 3, so exactly 4 names are needed.
static_assert(QfEnumNames(static_cast<PoseCurve*>(nullptr)).size() == size_t(PoseCurve::Release) + 1);
static_assert(QfEnumNames(static_cast<TexturePattern*>(nullptr)).size() == size_t(TexturePattern::Stones) + 1);

namespace {

// A generated texture as a template describes it.
struct PatternFields {
    // These values stand for keys the template leaves out; Read starts from a default
    // PatternFields.
    TexturePattern pattern = TexturePattern::Solid;
    int size = 256;
    int cells = 8;
    Color color = Color::White();
    Color secondColor{0.5f, 0.5f, 0.5f, 1};
    uint32_t seed = 1;
    bool smooth = true;
    bool repeat = true;

    static void Reflect(TypeBuilder<PatternFields>& type) {
        type.Field("pattern", &PatternFields::pattern)
            .Field("size", &PatternFields::size)
            .Field("cells", &PatternFields::cells)
            .Field("color", &PatternFields::color)
            .Field("secondColor", &PatternFields::secondColor)
            .Field("seed", &PatternFields::seed)
            .Field("smooth", &PatternFields::smooth)
            .Field("repeat", &PatternFields::repeat);
    }

    // Not every field matters to every pattern: Solid uses only the colour, Noise ignores cells
    // and the second colour, and the seed counts only for Stones and Noise. Each pattern needs a
    // case here, since the pointer is used right after the switch and starts out null.
    std::shared_ptr<Texture> Make() const {
        std::shared_ptr<Texture> texture;
        switch (pattern) {
            case TexturePattern::Solid:
                texture = Texture::Solid(color);
                break;
            case TexturePattern::Checker:
                texture = Texture::Checker(size, cells, color, secondColor);
                break;
            case TexturePattern::Tiles:
                texture = Texture::Tiles(size, cells, color, secondColor);
                break;
            case TexturePattern::Stones:
                texture = Texture::Stones(size, cells, color, secondColor, seed);
                break;
            case TexturePattern::Noise:
                texture = Texture::Noise(size, color, seed);
                break;
        }
        // Setting the flags here affects this object alone, because the generators hand out a
        // separate texture on each call, even for a repeated request.
        texture->smooth = smooth;
        texture->repeat = repeat;
        return texture;
    }
};

// At this limit a texture takes 4096 * 4096 * 4 bytes, which is 64 MiB.
constexpr int kMaxTextureSize = 4096;

}  // namespace

// Named floats ({"_Cutoff": 0.5}) as the material keeps them, by property id.
template <>
struct FieldCodec<std::vector<std::pair<int, float>>> {
    // Replaces the whole list rather than merging into it: names that are absent from the new
    // object are lost. A bad member does not end the loop, so the remaining ones are still
    // checked, but then nothing is stored.
    static bool Read(const ContentValue& value, std::vector<std::pair<int, float>>& out, FieldReader& reader) {
        if (!value.IsObject()) {
            reader.Problem("expected an object of named floats ({\"_Cutoff\": 0.5})");
            return false;
        }
        bool ok = true;
        std::vector<std::pair<int, float>> floats;
        value.ForEachMember([&](std::string_view name, ContentValue number) {
            FieldReader::Scope scope(reader, name);
            float f = 0;
            if (!FieldCodec<float>::Read(number, f, reader)) {
                ok = false;
                return;
            }
            // The name is turned into its id once here, so {"_Cutoff": 0.5} is kept as one pair of
            // that id and 0.5.
            floats.emplace_back(Material::PropertyToID(name), f);
        });
        if (ok) out = std::move(floats);
        return ok;
    }
};

bool FieldCodec<std::shared_ptr<Mesh>>::Read(const ContentValue& value, std::shared_ptr<Mesh>& out,
                                             FieldReader& reader) {
    if (value.IsNull()) {
        out.reset();
        return true;
    }
    PrimitiveType type = PrimitiveType::Box;
    // Tested before the enum reader runs, so that a value of the wrong kind gets a message listing
    // the shapes.
    if (!value.IsString()) {
        reader.Problem("expected the name of a primitive shape (Box, Sphere, Capsule, Cylinder, Cone, Plane)");
        return false;
    }
    if (!FieldCodec<PrimitiveType>::Read(value, type, reader)) return false;
    out = Mesh::Primitive(type);
    return true;
}

// A sprite's name yields the very texture the sprite holds, so changes to its pixels show in both
// places. A pattern object yields a new texture of its own.
bool FieldCodec<std::shared_ptr<Texture>>::Read(const ContentValue& value, std::shared_ptr<Texture>& out,
                                                FieldReader& reader) {
    if (value.IsNull()) {
        out.reset();
        return true;
    }
    if (value.IsString()) {
        const Sprite* sprite = Sprites::Find(value.AsString());
        if (!sprite) {
            reader.Problem("no sprite named '" + std::string(value.AsString()) + "'");
            return false;
        }
        out = sprite->texture;
        return true;
    }
    if (!value.IsObject()) {
        reader.Problem("expected a sprite's name or a pattern ({\"pattern\": \"Checker\", ...})");
        return false;
    }
    PatternFields fields;
    if (!FieldCodec<PatternFields>::Read(value, fields, reader)) return false;
    // Checked before Make, so an oversized request allocates nothing: 4096 passes, 4097 and 0 are
    // refused. The check applies to Solid too, although that pattern does not use the size.
    if (fields.size < 1 || fields.size > kMaxTextureSize) {
        FieldReader::Scope scope(reader, "size");
        reader.Problem("a texture is 1 to " + std::to_string(kMaxTextureSize) + " texels across, not " +
                       std::to_string(fields.size));
        return false;
    }
    out = fields.Make();
    return true;
}

void Material::Reflect(TypeBuilder<Material>& type) {
    type.Field("name", &Material::name)
        .Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("mainTextureScale", &Material::mainTextureScale)
        .Field("mainTextureOffset", &Material::mainTextureOffset)
        .Field("emission", &Material::emission)
        .Field("unlit", &Material::unlit)
        .Field("floats", &Material::floats);
}

// On failure the half-filled copy is dropped and the caller keeps the material it had. Without an
// earlier material, reading starts from the defaults of Material.
bool FieldCodec<std::shared_ptr<Material>>::Read(const ContentValue& value, std::shared_ptr<Material>& out,
                                                 FieldReader& reader) {
    if (value.IsNull()) {
        out.reset();
        return true;
    }
    // Read into a copy of the material already there, so a material written in part (an
    // instance setting one member of its piece's) keeps the others, and the piece keeps its own.
    auto material = out ? std::make_shared<Material>(*out) : std::make_shared<Material>();
    if (!FieldCodec<Material>::Read(value, *material, reader)) return false;
    // The cutoff is read every draw from its own slot, which only SetFloat fills.
    if (material->HasFloat(Material::CutoffId()))
        material->SetFloat(Material::CutoffId(), material->GetFloat(Material::CutoffId()));
    out = std::move(material);
    return true;
}

// The template key is "material" while the member behind it is the shared one, so renderers given
// the same pointer show the same material.
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::shared)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

void Light::Reflect(TypeBuilder<Light>& type) {
    type.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

void PoseMotion::Reflect(TypeBuilder<PoseMotion>& type) {
    type.Field("state", &PoseMotion::state)
        .Field("part", &PoseMotion::part)
        .Field("rotation", &PoseMotion::rotation)
        .Field("offset", &PoseMotion::offset)
        .Field("curve", &PoseMotion::curve)
        .Field("cycles", &PoseMotion::cycles)
        .Field("phase", &PoseMotion::phase);
}

// An empty list is valid and clears the motions. Any string other than "Character" is refused, and
// a list with one bad entry is refused as a whole.
bool FieldCodec<std::vector<PoseMotion>>::Read(const ContentValue& value, std::vector<PoseMotion>& out,
                                               FieldReader& reader) {
    if (value.IsString()) {
        if (value.AsString() != "Character") {
            reader.Problem("'" + std::string(value.AsString()) + "' is no set of motions (\"Character\" is)");
            return false;
        }
        out = PoseDriver::CharacterMotions();
        return true;
    }
    if (!value.IsArray()) {
        reader.Problem("expected a list of motions or \"Character\"");
        return false;
    }
    // Sized in advance, so each entry is read over the defaults of PoseMotion: a motion that names
    // no curve swings once per loop.
    std::vector<PoseMotion> motions(value.Size());
    bool ok = true;
    for (size_t i = 0; i < value.Size(); ++i) {
        FieldReader::Scope scope(reader, i);
        // Read stands to the left of the && so that it runs even after a failure: with entries 0
        // and 2 wrong, both are reported.
        ok = FieldCodec<PoseMotion>::Read(value[i], motions[i], reader) && ok;
    }
    if (ok) out = std::move(motions);
    return ok;
}

// Only these two are set from templates; the bound parts, the animator handle and the current
// state belong to the running component.
void PoseDriver::Reflect(TypeBuilder<PoseDriver>& type) {
    type.Field("motions", &PoseDriver::motions).Field("blendSeconds", &PoseDriver::blendSeconds);
}

// Only components are registered. Material and PoseMotion are no components and are reached
// through the fields of these types.
void RegisterRenderTypes() {
    ComponentTypes::Register<MeshRenderer>();
    ComponentTypes::Register<Light>();
    ComponentTypes::Register<PoseDriver>();
}

}  // namespace qf
