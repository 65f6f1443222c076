// Renderers, the light and pose drivers written in templates: primitive meshes, inline materials
// shared by every copy, generated textures, and problems that name the broken field.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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
#include "tests/support/EngineTest.h"
#include "tests/support/FieldProblems.h"

namespace qf::testing {
namespace {

// Loads templates from JSON text and checks the components that come out, either on the template
// itself or on copies made by the engine. The crate template serves two tests: one writes it to a
// file so that another template can refer to it, the other loads it from text and copies it twice.
// Each load is asserted before its Get() is used, so a broken template ends the test with the
// loader's message. The last test turns this round and feeds fields that must be refused.
class RenderTemplateTest : public EngineTest {
protected:
    // Runs for each test before SetUp and the body, so the render types are registered before a
    // template names one. Tests sharing a process repeat the call, so registering again must do no
    // harm.
    RenderTemplateTest() { RegisterRenderTypes(); }
    // Find's result is dereferenced at once, so the path must name a child that exists under root.
    GameObject* Part(GameObject* root, const char* path) { return root->transform->Find(path)->gameObject; }
};

// The tests below repeat these numbers, so change both together. A checker of size 16 with 2 cells
// has squares 8 texels wide.
constexpr const char* kCrate = R"({"name": "Crate", "components": [
    {"type": "MeshRenderer", "mesh": "Box", "castShadows": false, "material": {
        "name": "Wood", "color": "#8A5A33", "emission": [0.2, 0, 0], "mainTextureScale": [4, 2],
        "floats": {"_Cutoff": 0.25, "_Dissolve": 0.5},
        "mainTexture": {"pattern": "Checker", "size": 16, "cells": 2, "color": [1, 1, 1],
                        "secondColor": [0, 0, 0], "smooth": false}}}],
    "children": [
    {"name": "Lid", "components": [{"type": "MeshRenderer", "mesh": "Plane", "enabled": false,
        "receiveShadows": false, "material": {"mainTexture": "Circle", "unlit": true}}]},
    {"name": "Sun", "components": [{"type": "Light", "color": [1, 0.5, 0.5], "intensity": 1.5,
        "shadows": false, "shadowStrength": 0.3}]}]})";

// An instance that sets one member of a piece's material keeps the rest of it, and leaves the
// piece's own material as it was.
TEST_F(RenderTemplateTest, AnInstanceSettingPartOfAMaterialKeepsTheRestAndThePieceItsOwn) {
    TempDir assets;
    std::filesystem::create_directories(assets.Path() / "pieces");
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // whole file is on disk before the loads below read it.
    std::ofstream(assets / "pieces/Crate.json") << kCrate;
    // The root is shared by the whole process, and "pieces/Crate" is looked up under it.
    Resources::SetAssetsRoot(assets.Path());
    TemplateResult yard = Resources::LoadFromText(
        R"({"children": [{"instance": "pieces/Crate", "set": {"MeshRenderer.material.mainTextureScale": [8, 8]}}]})",
        "yard.json");
    // Loaded after the yard on purpose: had the instance written into the piece's material, the
    // scale read below would be (8, 8) and not (4, 2).
    TemplateResult crate = Resources::Load("pieces/Crate");
    // Put back before the first ASSERT, since a failing ASSERT returns from the test at once and
    // would leave later tests with this temporary root.
    Resources::SetAssetsRoot(Resources::DefaultAssetsRoot());
    ASSERT_TRUE(yard) << yard.Error();
    ASSERT_TRUE(crate) << crate.Error();
    const Material* set =
        yard.Get()->transform->Find("Crate")->gameObject->GetComponent<MeshRenderer>()->SharedMaterial().get();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->mainTextureScale, Vector2(8, 8));
    EXPECT_EQ(set->name, "Wood");
    EXPECT_TRUE(set->mainTexture) << "the texture stays";
    const Material* piece = crate.Get()->GetComponent<MeshRenderer>()->SharedMaterial().get();
    EXPECT_EQ(piece->mainTextureScale, Vector2(4, 2));
}

TEST_F(RenderTemplateTest, CopiesOfATemplateDrawItsMeshWithOneSharedMaterial) {
    TemplateResult crate = Resources::LoadFromText(kCrate, "crate.json");
    ASSERT_TRUE(crate) << crate.Error();
    GameObject* first = engine->Instantiate(*crate.Get());
    GameObject* second = engine->Instantiate(*crate.Get());

    auto* renderer = first->GetComponent<MeshRenderer>();
    // Compares handles, not vertices, so Primitive has to hand out the same mesh each time it is
    // asked for a shape.
    EXPECT_EQ(renderer->mesh, Mesh::Primitive(PrimitiveType::Box));
    EXPECT_FALSE(renderer->castShadows);
    // The crate's JSON leaves this field out, so this checks the default.
    EXPECT_TRUE(renderer->receiveShadows);
    const Material* wood = renderer->SharedMaterial().get();
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood, second->GetComponent<MeshRenderer>()->SharedMaterial().get())
        << "copies share the template's material";
    EXPECT_EQ(wood->name, "Wood");
    // 0x8A is 138, and 138 / 255 is about 0.541.
    EXPECT_NEAR(wood->color.r, 0x8A / 255.0f, 1e-4f);
    // The template gives three numbers; the missing alpha is filled in as 1.
    EXPECT_EQ(wood->emission, Color(0.2f, 0, 0, 1));
    EXPECT_EQ(wood->mainTextureScale, Vector2(4, 2));
    // "_Cutoff" comes from the same "floats" object as "_Dissolve", but is read here through its
    // own accessor.
    EXPECT_FLOAT_EQ(wood->Cutoff(), 0.25f);
    EXPECT_FLOAT_EQ(wood->GetFloat("_Dissolve"), 0.5f);
    ASSERT_NE(wood->mainTexture, nullptr);
    EXPECT_EQ(wood->mainTexture->Width(), 16);
    EXPECT_FALSE(wood->mainTexture->smooth);
    // Texels 0 to 7 of the row lie in the first square and 8 to 15 in the second, so x = 0 and x =
    // 8 must differ.
    EXPECT_NE(wood->mainTexture->GetPixel(0, 0), wood->mainTexture->GetPixel(8, 0)) << "a checker of two squares";

    auto* lid = Part(first, "Lid")->GetComponent<MeshRenderer>();
    EXPECT_FALSE(lid->IsEnabled());
    EXPECT_EQ(lid->mesh, Mesh::Primitive(PrimitiveType::Plane));
    EXPECT_TRUE(lid->SharedMaterial()->unlit);
    // A plain string as mainTexture picks the texture of the sprite with that name, while an
    // object, as on the crate, describes one to generate.
    EXPECT_EQ(lid->SharedMaterial()->mainTexture, Sprites::Find("Circle")->texture);
    EXPECT_EQ(std::count(MeshRenderer::All().begin(), MeshRenderer::All().end(), lid), 0)
        << "a hidden lid is not drawn";

    auto* sun = Part(first, "Sun")->GetComponent<Light>();
    EXPECT_EQ(sun->color, Color(1, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(sun->intensity, 1.5f);
    EXPECT_FALSE(sun->shadows);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.3f);
}

TEST_F(RenderTemplateTest, APoseDriverTakesTheCharacterMotionsOrItsOwnList) {
    TemplateResult hero = Resources::LoadFromText(R"({"components": [
        {"type": "PoseDriver", "motions": "Character", "blendSeconds": 0.2}]})",
                                                  "hero.json");
    ASSERT_TRUE(hero) << hero.Error();
    auto* character = engine->Instantiate(*hero.Get())->GetComponent<PoseDriver>();
    EXPECT_EQ(character->motions.size(), PoseDriver::CharacterMotions().size());
    EXPECT_FLOAT_EQ(character->blendSeconds, 0.2f);

    TemplateResult flag = Resources::LoadFromText(R"({"components": [{"type": "PoseDriver", "motions": [
        {"state": "*", "part": "Cloth", "rotation": [0, 0, 15], "curve": "Swing", "cycles": 2, "phase": 0.25}]}]})",
                                                  "flag.json");
    ASSERT_TRUE(flag) << flag.Error();
    auto* own = engine->Instantiate(*flag.Get())->GetComponent<PoseDriver>();
    // An ASSERT, because the lines below index motions[0].
    ASSERT_EQ(own->motions.size(), 1u);
    EXPECT_EQ(own->motions[0].part, "Cloth");
    EXPECT_EQ(own->motions[0].rotation, Vector3(0, 0, 15));
    EXPECT_EQ(own->motions[0].curve, PoseCurve::Swing);
    EXPECT_FLOAT_EQ(own->motions[0].cycles, 2);
}

TEST_F(RenderTemplateTest, ABrokenFieldIsAProblemNamingIt) {
    // Each row holds one component's JSON, the path of the field at fault and a piece of text
    // expected for the problem. Paths count array entries from 0, so a bad curve in the first
    // motion is found at /components/0/motions/0/curve. The rows cover unknown names, an unknown
    // key, a size out of range and values of the wrong kind.
    ExpectFieldProblems(
        {
            {R"({"type": "MeshRenderer", "mesh": "Pyramid"})", "/components/0/mesh", "'Pyramid'"},
            {R"({"type": "MeshRenderer", "material": {"colour": "#FFFFFF"}})", "/components/0/material/colour",
             "'colour'"},
            {R"({"type": "MeshRenderer", "material": {"mainTexture": "Moss"}})", "/components/0/material/mainTexture",
             "'Moss'"},
            {R"({"type": "MeshRenderer", "material": {"mainTexture": {"pattern": "Tiles", "size": 0}}})",
             "/components/0/material/mainTexture/size", "not 0"},
            {R"({"type": "MeshRenderer", "material": {"floats": {"_Cutoff": "half"}}})",
             "/components/0/material/floats/_Cutoff", "number"},
            {R"({"type": "Light", "intensity": [1]})", "/components/0/intensity", "number"},
            {R"({"type": "PoseDriver", "motions": [{"curve": "Wave"}]})", "/components/0/motions/0/curve", "'Wave'"},
            {R"({"type": "PoseDriver", "motions": "Dragon"})", "/components/0/motions", "'Dragon'"},
        },
        "prop.json");
}

}  // namespace
}  // namespace qf::testing
