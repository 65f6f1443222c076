// What the renderer's scene objects promise without drawing anything: material sharing and
// per-object copies, renderer bounds for the visibility test, the primitive shapes, textures,
// sprites and the debug line collection.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/camera/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Builds primitives, materials, textures, sprites and debug lines and checks their state directly,
// with no window or drawn frame. Tests on this fixture use the engine to make and copy objects,
// while the shape tests run one body for each entry of a table of primitives. The texture, sprite
// and debug line tests run without the fixture. Sprites and debug lines live in process-wide
// state, so those tests compare versions relative to a starting value, or switch collecting off
// again when done.
class SceneObjectsTest : public EngineTest {};

TEST_F(SceneObjectsTest, SharedMaterialChangeShowsOnEveryRendererUsingIt) {
    auto floor = std::make_shared<Material>("Floor");
    MeshRenderer* a = CreatePrimitive(PrimitiveType::Box, floor, nullptr, "A");
    MeshRenderer* b = CreatePrimitive(PrimitiveType::Box, floor, nullptr, "B");
    auto stone = Texture::Checker(8, 2, Color::White(), Color::Black());
    // Set after both renderers were given the material, so seeing it on both shows that they read
    // the shared object and not a copy taken at creation.
    floor->SetTexture(Material::PropertyToID("_MainTex"), stone);
    EXPECT_EQ(a->DrawnMaterial()->mainTexture, stone);
    EXPECT_EQ(b->DrawnMaterial()->mainTexture, stone);
}

TEST_F(SceneObjectsTest, OwnMaterialChangesOneObjectOnly) {
    auto fire = std::make_shared<Material>("Fire");
    MeshRenderer* a = CreatePrimitive(PrimitiveType::Plane, fire, nullptr, "A");
    MeshRenderer* b = CreatePrimitive(PrimitiveType::Plane, fire, nullptr, "B");
    const int cutoff = Material::PropertyToID("_Cutoff");
    // The fixed id and the one looked up by name must agree, or a value set through one would be
    // missed through the other.
    EXPECT_EQ(cutoff, Material::CutoffId());
    // GetMaterial gives this renderer a material of its own, and the write lands there. The shared
    // "Fire" and renderer B keep reading 0.
    a->GetMaterial().SetFloat(cutoff, 0.6f);
    EXPECT_TRUE(a->HasOwnMaterial());
    EXPECT_FLOAT_EQ(a->DrawnMaterial()->GetFloat(cutoff), 0.6f);
    EXPECT_FLOAT_EQ(a->DrawnMaterial()->Cutoff(), 0.6f);
    EXPECT_FLOAT_EQ(b->DrawnMaterial()->GetFloat(cutoff), 0.0f);
    EXPECT_FLOAT_EQ(fire->GetFloat(cutoff), 0.0f);
    // The copy is made once: later calls change the same copy.
    Material* copy = &a->GetMaterial();
    // Compares addresses: a second copy here would lose the cutoff set above.
    EXPECT_EQ(&a->GetMaterial(), copy);
}

TEST_F(SceneObjectsTest, CopiedObjectSharesTheSharedMaterialButNotAnOwnOne) {
    auto paint = std::make_shared<Material>("Paint");
    MeshRenderer* original = CreatePrimitive(PrimitiveType::Sphere, paint, nullptr, "Original");
    // Copied while the original still has only the shared material; the second copy below is made
    // after it has its own.
    GameObject* plainCopy = engine->Instantiate(*original->gameObject);
    EXPECT_EQ(plainCopy->GetComponent<MeshRenderer>()->SharedMaterial(), paint);

    // Asking for the material is what splits the original from "Paint"; the colour then goes to
    // its own copy.
    original->GetMaterial().color = {1, 0, 0, 1};
    GameObject* ownCopy = engine->Instantiate(*original->gameObject);
    MeshRenderer* r = ownCopy->GetComponent<MeshRenderer>();
    EXPECT_NE(r->DrawnMaterial(), original->DrawnMaterial());
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(r->DrawnMaterial()->color, (Color{1, 0, 0, 1}));
    // Written after copying, to show that the two own materials are separate and not one object
    // reached through both renderers.
    r->GetMaterial().color = {0, 1, 0, 1};
    EXPECT_EQ(original->DrawnMaterial()->color, (Color{1, 0, 0, 1}));
}

TEST_F(SceneObjectsTest, UnknownPropertiesReadAsZeroAndColoursMapToFields) {
    Material m;
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    // Asked after the read above, so it also shows that reading a missing property does not add
    // it.
    EXPECT_FALSE(m.HasFloat(Material::PropertyToID("_Glossiness")));
    m.SetColor(Material::PropertyToID("_EmissionColor"), {0.5f, 0.5f, 0, 1});
    EXPECT_EQ(m.emission, (Color{0.5f, 0.5f, 0, 1}));
    EXPECT_EQ(Material::PropertyToID("_EmissionColor"), Material::PropertyToID("_EmissionColor"));
}

TEST_F(SceneObjectsTest, SwitchedOffRendererLeavesTheDrawList) {
    MeshRenderer* r = CreatePrimitive(PrimitiveType::Box, std::make_shared<Material>(), nullptr, "Crate");
    // Fetches the list anew on each call, so every check sees the current state.
    auto listed = [&] {
        const auto& all = MeshRenderer::All();
        return std::find(all.begin(), all.end(), r) != all.end();
    };
    EXPECT_TRUE(listed());
    r->SetEnabled(false);
    EXPECT_FALSE(listed());
    // Enabled again first, so that the inactive object alone can account for the renderer being
    // absent in the next check.
    r->SetEnabled(true);
    r->gameObject->SetActive(false);
    EXPECT_FALSE(listed());
    r->gameObject->SetActive(true);
    EXPECT_TRUE(listed());
}

TEST_F(SceneObjectsTest, RendererBoundsFollowThePoseAndFeedTheVisibilityTest) {
    GameObject* parent = Make("Parent");
    parent->transform->SetPosition({10, 0, 0});
    // The last two arguments are the local position and the scale. The unit box becomes 2 x 4 x 2,
    // so its half sizes are (1, 2, 1), and its centre is (10, 0, 0) + (0, 1, 0) = (10, 1, 0).
    MeshRenderer* r = CreatePrimitive(PrimitiveType::Box, std::make_shared<Material>(), parent->transform, "Crate",
                                      {0, 1, 0}, {2, 4, 2});
    Aabb b = r->GetBounds();
    EXPECT_NEAR(glm::distance(b.center, Vector3(10, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(b.extents, Vector3(1, 2, 1)), 0.0f, 1e-5f);
    r->transform->SetLocalEulerAngles({0, 45, 0});
    // The box must grow to hold the turned shape: with half sizes of 1 in x and z, the new x
    // extent is cos 45° + sin 45°, about 1.414.
    EXPECT_NEAR(r->GetBounds().extents.x, std::sqrt(2.0f), 1e-4f);

    GameObject* cam = Make("Camera");
    auto* camera = cam->AddComponent<Camera>();
    // An unturned camera looks along +z, so from z = -10 the crate lies straight ahead, 10 units
    // away.
    cam->transform->SetPosition({10, 1, -10});
    EXPECT_TRUE(camera->IsVisible(r->GetBounds()));
    cam->transform->SetEulerAngles({0, 180, 0});  // looking away
    EXPECT_FALSE(camera->IsVisible(r->GetBounds()));
}

// One row of the shape table. The size is the full width, height and depth of the mesh's bounds,
// not half of them.
struct ShapeCase {
    const char* name;
    PrimitiveType type;
    Vector3 size;
};

// Takes no engine: meshes can be asked for without one.
class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, HaveTheirSizeAndFacesClockwiseFromOutside) {
    const ShapeCase& c = GetParam();
    auto mesh = Mesh::Primitive(c.type);
    EXPECT_NEAR(glm::distance(mesh->GetBounds().Size(), c.size), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(mesh->GetBounds().center), 0.0f, 1e-4f);
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    // An empty mesh would skip the loop and pass without a single triangle being checked.
    ASSERT_FALSE(idx.empty());
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
        // The order of the corners decides the sign. With a = (0, 0, 0), b = (0, 0, 1) and d = (1,
        // 0, 0) the product is (0, 1, 0), which is the way the plane's triangles must face.
        Vector3 face = glm::cross(b - a, d - a);
        Vector3 centroid = (a + b + d) / 3.0f;
        // Every shape is convex around its centre (the plane faces up).
        Vector3 outward = c.type == PrimitiveType::Plane ? Vector3(0, 1, 0) : centroid;
        // Strictly greater than zero, so a triangle with no area fails too.
        ASSERT_GT(glm::dot(face, outward), 0.0f) << "triangle " << i / 3;
        // Looks at the first corner's normal only; the small negative limit lets a normal at right
        // angles to the outward direction pass despite rounding.
        ASSERT_GT(glm::dot(v[idx[i]].normal, outward), -1e-4f) << "normal of triangle " << i / 3;
    }
}

// The empty first argument leaves the suite without a prefix, and the function at the end names
// each case after its shape. Those names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, PrimitiveShapes,
                         ::testing::Values(ShapeCase{"Box", PrimitiveType::Box, {1, 1, 1}},
                                           ShapeCase{"Sphere", PrimitiveType::Sphere, {1, 1, 1}},
                                           ShapeCase{"Capsule", PrimitiveType::Capsule, {1, 2, 1}},
                                           ShapeCase{"Cylinder", PrimitiveType::Cylinder, {1, 2, 1}},
                                           ShapeCase{"Cone", PrimitiveType::Cone, {1, 1, 1}},
                                           ShapeCase{"Plane", PrimitiveType::Plane, {10, 0, 10}}),
                         [](const auto& info) { return info.param.name; });

TEST(TextureTest, ResizingToHalfAveragesTexels) {
    // Columns 0 and 2 become white, 1 and 3 stay black. Each texel of the 2 x 1 result covers a 2
    // x 2 block with two white texels, so it averages to 0.5, give or take one byte step.
    Texture t("Stripes", 4, 2, Color::Black());
    for (int y = 0; y < 2; ++y) {
        t.SetPixel(0, y, Color::White());
        t.SetPixel(2, y, Color::White());
    }
    uint64_t before = t.Version();
    t.Resize(2, 1);
    EXPECT_EQ(t.Width(), 2);
    EXPECT_EQ(t.Height(), 1);
    EXPECT_NEAR(t.GetPixel(0, 0).r, 0.5f, 1.0f / 255);
    EXPECT_NEAR(t.GetPixel(1, 0).r, 0.5f, 1.0f / 255);
    EXPECT_GT(t.Version(), before);
    // Sizes below 1 are raised to 1, so a texture keeps at least one texel.
    t.Resize(0, -3);
    EXPECT_EQ(t.Width(), 1);
    EXPECT_EQ(t.Height(), 1);
}

// A channel is stored as its value times 255 rounded half away from zero, out-of-range values and
// NaN clamped first, so generated pixels keep the bytes they always had.
TEST(TextureTest, ChannelsRoundHalfAwayFromZeroWithinTheByte) {
    struct Case {
        float value;
        int byte;
    };
    // 0.5 gives 127.5, the one exact half here, and goes up to 128; 0.25 gives 63.75 and so 64,
    // and 0.75 gives 191.25 and so 191.
    const Case cases[] = {{0, 0},       {1, 255},   {0.5f, 128}, {0.25f, 64},
                          {0.75f, 191}, {-2.0f, 0}, {7, 255},    {std::nanf(""), 0}};
    for (const Case& c : cases) {
        Texture t("One", 1, 1);
        t.SetPixel(0, 0, Color{c.value, c.value, c.value, c.value});
        // Bytes 0 and 3 are the first texel's red and alpha, so alpha has to follow the same
        // rounding. The cast makes a failure print a number and not a character.
        EXPECT_EQ(int(t.Pixels()[0]), c.byte) << c.value;
        EXPECT_EQ(int(t.Pixels()[3]), c.byte) << c.value;
    }
}

// A recipe is generated once a process: asking again gives a texture of its own, with the same
// pixels, that can be changed without touching the first.
TEST(TextureTest, TheSameRecipeGivesSeparateTexturesWithTheSamePixels) {
    const Color tile{0.8f, 0.7f, 0.5f, 1}, seam{0.3f, 0.2f, 0.1f, 1};
    auto first = Texture::Tiles(64, 4, tile, seam);
    auto second = Texture::Tiles(64, 4, tile, seam);
    ASSERT_NE(first, second);
    EXPECT_NE(first->Id(), second->Id());
    EXPECT_EQ(first->Pixels(), second->Pixels());
    // Black differs from both tile and seam in red, so the comparison below works whichever of
    // them covers texel (1, 1).
    second->SetPixel(1, 1, Color::Black());
    EXPECT_NE(first->GetPixel(1, 1).r, second->GetPixel(1, 1).r);
    EXPECT_EQ(Texture::Tiles(64, 4, tile, seam)->Pixels(), first->Pixels()) << "the kept pixels are untouched";
    // Only the seam colour differs, so the colours must count as part of the recipe.
    EXPECT_NE(Texture::Tiles(64, 4, tile, Color::White())->Pixels(), first->Pixels()) << "another recipe";
}

TEST(TextureTest, StonesAreCoursesOfUnevenStonesWithMortarBetween) {
    const Color stone{0.8f, 0.8f, 0.8f, 1}, mortar{0.2f, 0.2f, 0.2f, 1};
    // 256 texels over 4 courses make each course 64 texels high, hence the rows looked at near the
    // end.
    auto t = Texture::Stones(256, 4, stone, mortar);
    ASSERT_EQ(t->Width(), 256);
    int mortarTexels = 0;
    std::set<int> shades;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            Color c = t->GetPixel(x, y);
            // 0.2 * 255 is a whole 51, so the mortar colour loses nothing when stored in bytes and
            // can be matched with ==.
            if (c == mortar)
                ++mortarTexels;
            else
                shades.insert(int(c.r * 255));
            // Tinting must stay between the two colours; the margin of 0.001 is less than one byte
            // step, about 0.004.
            EXPECT_GT(c.r, mortar.r - 1e-3f);
            EXPECT_LT(c.r, stone.r + 1e-3f);
        }
    // Of 65536 texels, more than 1310 and fewer than 16384 must be mortar.
    EXPECT_GT(mortarTexels, 256 * 256 / 50);  // joints between the stones...
    EXPECT_LT(mortarTexels, 256 * 256 / 4);   // ...but mostly stone
    EXPECT_GT(shades.size(), 20u);            // tinted and grained, not flat
    // Each course is bounded by mortar, which also runs along the wrap at the top and bottom.
    for (int y : {0, 64, 128, 192, 255}) EXPECT_EQ(t->GetPixel(100, y), mortar) << y;
}

TEST(SpriteTest, BuiltInShapesExistAndRegisteringReplacesByName) {
    for (const char* name :
         {"Circle", "Ring", "RoundedRect", "Panel", "Knob", "Heart", "Coin", "Star", "Arrow", "Glow"})
        EXPECT_TRUE(Sprites::Has(name)) << name;
    // Read just before registering, since other tests in the process may have raised it already.
    uint64_t version = Sprites::Version();
    Sprites::Register("TestBadge", Texture::Solid({1, 0, 0, 1}));
    Sprites::Register("TestBadge", Texture::Solid({0, 1, 0, 1}), Vector4(0), 2);
    ASSERT_NE(Sprites::Find("TestBadge"), nullptr);
    EXPECT_FLOAT_EQ(Sprites::Find("TestBadge")->pixelsPerUnit, 2);
    // Green shows that the second registration took the place of the red one.
    EXPECT_EQ(Sprites::Find("TestBadge")->texture->GetPixel(0, 0).g, 1.0f);
    // Replacing a sprite counts as a change just as adding one does, hence two steps.
    EXPECT_EQ(Sprites::Version(), version + 2);
    EXPECT_FALSE(Sprites::Has("NoSuchSprite"));
}

TEST(DebugDrawTest, LinesGatherOnlyWhileARendererDrawsAndOverlaysEmitOnlyWhenOn) {
    // Set explicitly, so the test does not depend on what ran before it.
    DebugDraw::SetCollecting(false);
    DebugDraw::Line({0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(DebugDraw::Lines().empty());

    DebugDraw::SetCollecting(true);
    int emitted = 0;
    // The function holds a reference to the local counter, so the overlay has to be removed before
    // this test returns.
    DebugDraw::AddOverlay("Test colliders", [&] {
        ++emitted;
        DebugDraw::Box({{0, 0, 0}, {1, 1, 1}});
    });
    DebugDraw::EmitOverlays();
    // A newly added overlay starts switched off, so the call above must not run it.
    EXPECT_EQ(emitted, 0);
    DebugDraw::SetOverlayOn("Test colliders", true);
    DebugDraw::EmitOverlays();
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(DebugDraw::Lines().size(), 12u);  // a box's edges
    DebugDraw::RemoveOverlay("Test colliders");
    DebugDraw::SetCollecting(false);
    // The 12 lines gathered above must be gone too, not merely closed to additions.
    EXPECT_TRUE(DebugDraw::Lines().empty());
}

}  // namespace
}  // namespace qf::testing
